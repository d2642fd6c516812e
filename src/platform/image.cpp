// Images: pictures and animation strips cut into frames, the mask colour,
// empty images and frame access. The drawing side lives in gfx.cpp.
#include <algorithm>
#include <memory>
#include <string>

#include "gfx_internal.h"

namespace plat {

namespace {

// The mask colour as 0xRRGGBB. ApplyMask reads it at load time, so a change affects only pictures
// loaded afterwards.
uint32_t maskRgb = 0x000000;

// Pictures without an alpha channel of their own lose their mask-colour
// pixels: fully clear, so they neither show nor collide.
void ApplyMask(Pixmap& p) {
  for (uint32_t& px : p.pixels) {
    // Only the low 24 bits are compared, so whatever the top byte holds, a pixel with matching RGB
    // becomes 0.
    if ((px & 0xFFFFFF) == maskRgb) px = 0;
  }
  p.hasAlpha = true;
}

bool LoadPicture(const std::string& path, int flags, Pixmap& out) {
  // LoadPixmap's third argument is true unless the caller set UNCHECKED.
  if (!LoadPixmap(path, out, (flags & UNCHECKED) == 0)) return false;
  if ((flags & MASKED) && !out.hasAlpha) ApplyMask(out);
  return true;
}

ImagePtr NewImage(int w, int h, int frames, int flags) {
  auto image = std::make_shared<Image>();
  image->width = w;
  image->height = h;
  // UNCHECKED is stripped from the stored flags; all other flags are kept as given.
  image->flags = flags & ~UNCHECKED;
  image->frames.resize(frames);
  return image;
}

int Clamp255(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace

void SetMaskColor(int r, int g, int b) {
  // Each channel is clamped before packing, e.g. (300, -5, 128) gives 0xFF0080.
  maskRgb = static_cast<uint32_t>(Clamp255(r)) << 16 | static_cast<uint32_t>(Clamp255(g)) << 8 |
            static_cast<uint32_t>(Clamp255(b));
}

ImagePtr LoadImage(const std::string& path, int flags) {
  Pixmap picture;
  if (!LoadPicture(path, flags, picture)) return nullptr;
  ImagePtr image = NewImage(picture.width, picture.height, 1, flags);
  image->frames[0] = std::move(picture);
  return image;
}

ImagePtr LoadAnimImage(const std::string& path, int cellW, int cellH, int first, int count,
                       int flags) {
  if (cellW <= 0 || cellH <= 0 || first < 0 || count <= 0) return nullptr;
  Pixmap picture;
  if (!LoadPicture(path, flags, picture)) return nullptr;
  int columns = picture.width / cellW;
  long cells = static_cast<long>(columns) * (picture.height / cellH);
  // Only whole cells count, read row-major. For example, a 100x40 picture with 32x32 cells has 3
  // columns and 1 row, so 3 cells, and first 1 with count 3 is refused. A picture narrower than
  // one cell has 0 cells, so it fails here before the modulo by columns below.
  if (static_cast<long>(first) + count > cells) return nullptr;
  ImagePtr image = NewImage(cellW, cellH, count, flags);
  for (int f = 0; f < count; ++f) {
    // Frame f is cell first+f. With 3 columns, cell 4 starts at (1*cellW, 1*cellH).
    int cx = (first + f) % columns * cellW;
    int cy = (first + f) / columns * cellH;
    Pixmap& frame = image->frames[f];
    frame.Resize(cellW, cellH);
    frame.hasAlpha = picture.hasAlpha;
    for (int y = 0; y < cellH; ++y) {
      const uint32_t* row = &picture.pixels[static_cast<size_t>(cy + y) * picture.width + cx];
      std::copy(row, row + cellW, &frame.pixels[static_cast<size_t>(y) * cellW]);
    }
  }
  return image;
}

ImagePtr CreateImage(int width, int height, int frames, int flags) {
  if (width <= 0 || height <= 0 || frames <= 0) return nullptr;
  ImagePtr image = NewImage(width, height, frames, flags);
  for (Pixmap& frame : image->frames) frame.Resize(width, height);
  return image;
}

void MidHandleImage(Image& image) {
  // Integer halves keep a centred picture on whole pixels.
  image.handleX = static_cast<float>(image.width / 2);
  // Odd sizes round down, e.g. width 33 gives handleX 16.
  image.handleY = static_cast<float>(image.height / 2);
}

Pixmap* LockImage(Image& image, int frame) {
  if (frame < 0 || frame >= image.FrameCount()) return nullptr;
  // Unlike ImagePixels, this calls gfx::MarkDirty on the frame before handing out a writable
  // pointer.
  gfx::MarkDirty(image, frame);
  return &image.frames[frame];
}

const Pixmap* ImagePixels(const Image& image, int frame) {
  if (frame < 0 || frame >= image.FrameCount()) return nullptr;
  return &image.frames[frame];
}

}  // namespace plat
