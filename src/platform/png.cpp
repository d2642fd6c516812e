// Pixel stores and PNG files (libpng).
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gfx.h"
#include "internal.h"
#include "system.h"

namespace plat {

// ---- Pixmap ------------------------------------------------------------------------

void Pixmap::Resize(int w, int h) {
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  pitch = width * 4;
  // Cleared first so the new words are zeroed in one pass rather than copied
  // over the old ones.
  pixels.clear();
  pixels.resize(static_cast<size_t>(width) * height);
}

namespace {

// Index of (x, y) in the words, or -1 outside the store.
long PixelIndex(const Pixmap& p, int x, int y) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return -1;
  long stride = p.pitch >= p.width * 4 ? p.pitch / 4 : p.width;
  long i = static_cast<long>(y) * stride + x;
  return i < static_cast<long>(p.pixels.size()) ? i : -1;
}

}  // namespace

uint32_t Pixmap::Read(int x, int y) const {
  long i = PixelIndex(*this, x, y);
  return i < 0 ? 0 : pixels[i];
}

void Pixmap::Write(int x, int y, uint32_t argb) {
  long i = PixelIndex(*this, x, y);
  if (i >= 0) pixels[i] = argb;
}

// ---- PNG ---------------------------------------------------------------------------

namespace {

int decodedCount = 0;

// Pictures beyond this are not ours; refusing them keeps a bad file from
// asking for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 16u << 20;

void PngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

struct ReadState {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  ~ReadState() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) fclose(file);
  }
};

// Decodes straight into `out`'s ARGB words; false on any error. Kept apart
// from the caller so that nothing with a destructor lives between setjmp and
// a longjmp.
bool DecodeArgb(ReadState& s, Pixmap& out) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_init_io(s.png, s.file);
  png_set_user_limits(s.png, kMaxSide, kMaxSide);
  png_read_info(s.png, s.info);
  png_uint_32 w = png_get_image_width(s.png, s.info);
  png_uint_32 h = png_get_image_height(s.png, s.info);
  if (w == 0 || h == 0 || static_cast<uint64_t>(w) * h > kMaxPixels) return false;
  int colorType = png_get_color_type(s.png, s.info);
  bool trns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
  bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || trns;
  // Whatever the file holds becomes 8-bit samples laid out as the bytes of
  // an ARGB word in memory, so rows decode in place with no second pass.
  png_set_expand(s.png);
  png_set_scale_16(s.png);
  png_set_gray_to_rgb(s.png);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  if (!hasAlpha) png_set_filler(s.png, 0xFF, PNG_FILLER_BEFORE);
  png_set_swap_alpha(s.png);
#else
  png_set_bgr(s.png);
  if (!hasAlpha) png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
#endif
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  if (png_get_rowbytes(s.png, s.info) != static_cast<size_t>(w) * 4) return false;
  out.Resize(static_cast<int>(w), static_cast<int>(h));
  out.hasAlpha = hasAlpha;
  s.rows.resize(h);
  auto* bytes = reinterpret_cast<png_bytep>(out.pixels.data());
  for (png_uint_32 y = 0; y < h; ++y) s.rows[y] = bytes + static_cast<size_t>(y) * w * 4;
  png_read_image(s.png, s.rows.data());
  png_read_end(s.png, nullptr);
  return true;
}

struct WriteState {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_byte> row;
  ~WriteState() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) fclose(file);
  }
};

// RGBA, or RGB for a store without alpha, so that a picture saved from one
// loads back the same way (the mask colour applies again).
bool EncodePixels(WriteState& s, const Pixmap& p, int level) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_init_io(s.png, s.file);
  png_set_compression_level(s.png, level);
  int channels = p.hasAlpha ? 4 : 3;
  png_set_IHDR(s.png, s.info, p.width, p.height, 8,
               p.hasAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s.png, s.info);
  s.row.resize(static_cast<size_t>(p.width) * channels);
  for (int y = 0; y < p.height; ++y) {
    png_byte* o = s.row.data();
    for (int x = 0; x < p.width; ++x) {
      uint32_t c = p.Read(x, y);
      *o++ = (c >> 16) & 0xFF;
      *o++ = (c >> 8) & 0xFF;
      *o++ = c & 0xFF;
      if (channels == 4) *o++ = (c >> 24) & 0xFF;
    }
    png_write_row(s.png, s.row.data());
  }
  png_write_end(s.png, s.info);
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool LoadPixmap(const std::string& path, Pixmap& out, bool checked) {
  ReadState s;
  s.file = detail::OpenToRead(path);
  if (!s.file) return false;
  png_byte sig[8];
  if (fread(sig, 1, 8, s.file) != 8 || png_sig_cmp(sig, 0, 8) != 0) return false;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!s.png) return false;
  s.info = png_create_info_struct(s.png);
  if (!s.info) return false;
  png_set_sig_bytes(s.png, 8);
  if (!checked) {
    png_set_crc_action(s.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(s.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  }
  // A file that fails half-way leaves `out` as it was.
  Pixmap picture;
  if (!DecodeArgb(s, picture)) return false;
  out = std::move(picture);
  ++decodedCount;
  return true;
}

int PicturesDecoded() {
  return decodedCount;
}

bool SavePixmap(const Pixmap& pixmap, const std::string& path, int level) {
  if (pixmap.width <= 0 || pixmap.height <= 0 || path.empty()) {
    NoteFileError(EINVAL);
    return false;
  }
  if (!WritableFolderOf(path)) return false;
  if (level < 0) level = 0;
  if (level > 9) level = 9;
  // A temporary file beside the target, renamed over it only once complete,
  // so a crash or a full disk never leaves a half-written picture
  // (RemoveUnfinishedWrites knows this name).
  std::string temp = path + ".tmp" + std::to_string(getpid());
  bool ok = false;
  {
    WriteState s;
    // Made new, never through a link planted under its name; whatever stands
    // there (a leftover of ours or such a link) goes first, itself alone.
    auto create = [&] {
      return open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    };
    int fd = create();
    if (fd < 0 && errno == EEXIST && unlink(temp.c_str()) == 0) fd = create();
    if (fd >= 0 && !(s.file = fdopen(fd, "wb"))) {
      int error = errno;
      close(fd);
      unlink(temp.c_str());
      errno = error;
    }
    if (!s.file) {
      NoteFileError(errno);
      return false;
    }
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    errno = 0;
    ok = s.info && EncodePixels(s, pixmap, level) && fflush(s.file) == 0 &&
         fsync(fileno(s.file)) == 0;
    if (s.file) {
      ok = fclose(s.file) == 0 && ok;
      s.file = nullptr;
    }
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    NoteFileError(errno != 0 ? errno : EIO);
    remove(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace plat
