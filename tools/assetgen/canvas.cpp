/*
 * Pixel canvas for the asset generator: colour arithmetic on packed 32-bit ARGB (alpha in the top
 * byte), a seeded xorshift generator, and drawing primitives that either overwrite pixels through
 * Set or composite through Blend and AddLight. Shapes such as Rect, Line, Ellipse and Polygon
 * write opaque pixels, while Draw, Paste and Glow go through the compositing paths. MakeSheet
 * packs equal-sized frames into one image row by row, Sheet::Frame crops them back out with the
 * same layout, and WritePng stores a canvas as 8-bit RGBA after MakeDirs has made its folders.
 */
#include "canvas.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace gen {

// Interpolates all four channels, alpha included, then rounds and clamps; for example a channel
// going from 100 to 200 at t = 0.25 gives 125, and a t outside 0..1 extrapolates until the clamp
// stops it.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
  auto ch = [&](int shift) {
    float va = float((a >> shift) & 255), vb = float((b >> shift) & 255);
    return uint32_t(std::clamp(int(std::lround(va + (vb - va) * t)), 0, 255)) << shift;
  };
  return ch(24) | ch(16) | ch(8) | ch(0);
}

// Scales red, green and blue but keeps alpha; 200 scaled by 1.5 gives 300, which clamps to 255.
uint32_t Shade(uint32_t c, float f) {
  auto ch = [&](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
  return Argb(AlphaOf(c), ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
}

// Only the low 8 bits of `alpha` are kept, so 256 becomes 0.
uint32_t WithAlpha(uint32_t c, int alpha) {
  return (c & 0xffffff) | (uint32_t(alpha & 255) << 24);
}

// Deterministic for a given seed, so the assets come out the same on every run; a state of zero
// would stay zero.
uint32_t Rng::Next() {
  // xorshift32: small, fast and the same everywhere.
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}

int Rng::Range(int lo, int hi) {
  // Both ends are inclusive: Range(1, 6) adds Next() % 6 to 1, giving 1 to 6.
  return lo + int(Next() % uint32_t(hi - lo + 1));
}

float Rng::Unit() {
  // The top 24 bits over 2^24 give a value in [0, 1), every step exactly representable in a float.
  return float(Next() >> 8) / 16777216.0f;
}

// Pixels are stored row-major, w x h of them, each starting as `fill`.
Canvas::Canvas(int w, int h, uint32_t fill) : w_(w), h_(h), px_(size_t(w) * h, fill) {}

// Source-over compositing on non-premultiplied colour; for example half-alpha red (128, 0, 0) over
// opaque black gives a = 0.5, da = 1, oa = 1 and red lround(63.75...) = 64, alpha 255.
void Canvas::Blend(int x, int y, uint32_t c) {
  if (!Inside(x, y)) return;
  int sa = AlphaOf(c);
  if (sa == 255) {
    Set(x, y, c);
    return;
  }
  // Here sa is 1 to 254, so the output alpha oa is never zero and the division below is sound.
  if (sa == 0) return;
  uint32_t d = Get(x, y);
  float a = sa / 255.0f, da = AlphaOf(d) / 255.0f;
  float oa = a + da * (1 - a);
  auto ch = [&](int s, int dv) { return int(std::lround((s * a + dv * da * (1 - a)) / oa)); };
  Set(x, y,
      Argb(int(std::lround(oa * 255)), ch(RedOf(c), RedOf(d)), ch(GreenOf(c), GreenOf(d)),
           ch(BlueOf(c), BlueOf(d))));
}

// Additive light: each channel gains the source scaled by its alpha and saturates at 255, while
// the alpha becomes the larger of the two.
void Canvas::AddLight(int x, int y, uint32_t c) {
  if (!Inside(x, y)) return;
  uint32_t d = Get(x, y);
  float a = AlphaOf(c) / 255.0f;
  auto ch = [&](int s, int dv) { return std::min(255, int(dv + s * a)); };
  Set(x, y,
      Argb(std::max(AlphaOf(c), AlphaOf(d)), ch(RedOf(c), RedOf(d)), ch(GreenOf(c), GreenOf(d)),
           ch(BlueOf(c), BlueOf(d))));
}

void Canvas::Fill(uint32_t c) {
  std::fill(px_.begin(), px_.end(), c);
}

// Covers x to x + w - 1 and y to y + h - 1; a zero or negative size draws nothing.
void Canvas::Rect(int x, int y, int w, int h, uint32_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

// Four one-pixel bands; the corners are written twice, harmlessly as they are opaque writes.
void Canvas::RectOutline(int x, int y, int w, int h, uint32_t c) {
  Rect(x, y, w, 1, c);
  Rect(x, y + h - 1, w, 1, c);
  Rect(x, y, 1, h, c);
  Rect(x + w - 1, y, 1, h, c);
}

// Integer Bresenham over all octants, with both endpoints drawn; a zero-length line sets one
// pixel.
void Canvas::Line(int x0, int y0, int x1, int y1, uint32_t c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// A pixel is filled when its centre lies inside the ellipse, tested in coordinates normalised by
// the radii.
void Canvas::Ellipse(float cx, float cy, float rx, float ry, uint32_t c) {
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) Set(x, y, c);
    }
}

// Points are x, y pairs; every pixel centre of the whole canvas gets an even-odd crossing test, so
// the cost is width x height x vertices.
void Canvas::Polygon(const std::vector<float>& xy, uint32_t c) {
  size_t n = xy.size() / 2;
  for (int y = 0; y < h_; ++y) {
    float py = y + 0.5f;
    for (int x = 0; x < w_; ++x) {
      float px = x + 0.5f;
      bool in = false;
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        // The first condition keeps only edges that straddle py, so yj differs from yi and the
        // division never meets zero.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
      }
      if (in) Set(x, y, c);
    }
  }
}

// Light falls off as (1 - d)^power from the centre to zero at radius r and is added with AddLight;
// the box reaches a pixel past r so no edge pixel is missed.
void Canvas::Glow(float cx, float cy, float r, uint32_t c, float power) {
  for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
    for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      if (d >= 1) continue;
      float k = std::pow(1 - d, power);
      AddLight(x, y, WithAlpha(c, int(AlphaOf(c) * k)));
    }
}

// Each character picks its colour from `pal`; '.', ' ' and characters without an entry are
// skipped, and mirroring flips each row by its own length.
void Canvas::Draw(int x, int y, const Grid& rows, const Pal& pal, bool mirror) {
  for (size_t j = 0; j < rows.size(); ++j) {
    const std::string& row = rows[j];
    for (size_t i = 0; i < row.size(); ++i) {
      char ch = row[i];
      if (ch == '.' || ch == ' ') continue;
      auto it = pal.find(ch);
      if (it == pal.end()) continue;
      int px = mirror ? x + int(row.size()) - 1 - int(i) : x + int(i);
      Blend(px, y + int(j), it->second);
    }
  }
}

// Blends rather than copies, so transparent source pixels leave the destination as it was.
void Canvas::Paste(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.h_; ++j)
    for (int i = 0; i < src.w_; ++i) Blend(x + i, y + j, src.Get(i, j));
}

// Matches the whole 32-bit value, alpha included.
void Canvas::Replace(uint32_t from, uint32_t to) {
  for (auto& p : px_)
    if (p == from) p = to;
}

// Reads from a copy so that new outline pixels do not seed further outline; a fully transparent
// pixel is coloured when any of its four neighbours has alpha above 127.
void Canvas::Outline(uint32_t c) {
  Canvas copy = *this;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (AlphaOf(copy.Get(x, y)) != 0) continue;
      bool near = AlphaOf(copy.Get(x - 1, y)) > 127 || AlphaOf(copy.Get(x + 1, y)) > 127 ||
                  AlphaOf(copy.Get(x, y - 1)) > 127 || AlphaOf(copy.Get(x, y + 1)) > 127;
      if (near) Set(x, y, c);
    }
}

Canvas Canvas::Mirrored() const {
  Canvas out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.Set(w_ - 1 - x, y, Get(x, y));
  return out;
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, Get(x + i, y + j));
  return out;
}

// Nearest-neighbour sampling: each output pixel reads source pixel i x w_ / w, so growing 16 wide
// to 32, output 5 reads source 2.
Canvas Canvas::Resized(int w, int h) const {
  Canvas out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, Get(i * w_ / w, j * h_ / h));
  return out;
}

// The column count comes from the image width, matching the row-major layout MakeSheet writes.
Canvas Sheet::Frame(int i) const {
  int cols = image.W() / cellW;
  return image.Crop((i % cols) * cellW, (i / cols) * cellH, cellW, cellH);
}

// Cell size comes from the first frame, so every frame must share it; cols of zero or less puts
// all frames on one row, and rows round up, so 5 frames in 2 columns take 3 rows.
Sheet MakeSheet(const std::vector<Canvas>& frames, int cols) {
  Sheet s;
  s.frames = int(frames.size());
  s.cellW = frames.at(0).W();
  s.cellH = frames.at(0).H();
  if (cols <= 0) cols = s.frames;
  int rows = (s.frames + cols - 1) / cols;
  s.image = Canvas(s.cellW * cols, s.cellH * rows);
  for (int i = 0; i < s.frames; ++i) {
    const Canvas& f = frames[i];
    for (int y = 0; y < s.cellH; ++y)
      for (int x = 0; x < s.cellW; ++x)
        s.image.Set((i % cols) * s.cellW + x, (i / cols) * s.cellH + y, f.Get(x, y));
  }
  return s;
}

Sheet Whole(const Canvas& c) {
  return Sheet{c, c.W(), c.H(), 1};
}

// Returns false when the file cannot be opened or libpng fails; libpng's errors jump back to the
// setjmp, which frees its structs and closes the file.
bool WritePng(const Canvas& c, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 6);
  // Unfiltered rows: flat pixel art packs about as well, and the game reads
  // them at start-up without undoing a filter on every row.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, c.W(), c.H(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(c.W()) * 4);
  for (int y = 0; y < c.H(); ++y) {
    for (int x = 0; x < c.W(); ++x) {
      uint32_t p = c.Get(x, y);
      // Fully transparent pixels are stored as 0 so no stray colour shows
      // when a filtered texture samples between pixels.
      if (AlphaOf(p) == 0) p = 0;
      row[x * 4 + 0] = uint8_t(RedOf(p));
      row[x * 4 + 1] = uint8_t(GreenOf(p));
      row[x * 4 + 2] = uint8_t(BlueOf(p));
      row[x * 4 + 3] = uint8_t(AlphaOf(p));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The result of fclose counts, so a failed final flush still reports failure.
  return std::fclose(f) == 0;
}

// Makes every prefix ending at a '/' and then the whole path, so "out/gfx/jpn" makes "out",
// "out/gfx" and "out/gfx/jpn"; folders that already exist are accepted, and the empty part before
// a leading '/' is skipped.
bool MakeDirs(const std::string& path) {
  std::string part;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (i < path.size()) part += path[i];
  }
  return true;
}

}  // namespace gen
