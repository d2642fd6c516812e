// A tiny RGBA canvas with the few drawing tools the pictures need, and the
// sheet type that lays animation frames out the way the game cuts them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gen {

// Colours are 0xAARRGGBB words, the same layout the game reads back.
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t Rgb(int r, int g, int b) {
  return 0xff000000u | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
}
constexpr uint32_t Argb(int a, int r, int g, int b) {
  return (uint32_t(a & 255) << 24) | (Rgb(r, g, b) & 0xffffff);
}
inline int AlphaOf(uint32_t c) {
  return int(c >> 24);
}
inline int RedOf(uint32_t c) {
  return int((c >> 16) & 255);
}
inline int GreenOf(uint32_t c) {
  return int((c >> 8) & 255);
}
inline int BlueOf(uint32_t c) {
  return int(c & 255);
}
// Mixes two colours, t = 0 gives a, t = 1 gives b (alpha mixed too).
uint32_t Mix(uint32_t a, uint32_t b, float t);
// Scales the colour channels, keeping alpha: f < 1 darkens, f > 1 brightens.
uint32_t Shade(uint32_t c, float f);
uint32_t WithAlpha(uint32_t c, int alpha);

// Letter -> colour for pictures written as text grids. '.' and ' ' are
// always transparent.
using Pal = std::map<char, uint32_t>;
using Grid = std::vector<std::string>;

// Small deterministic generator: the same numbers on every machine and
// library, so the files never change between builds.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  uint32_t Next();
  int Range(int lo, int hi);  // inclusive
  float Unit();               // [0, 1)
  float Span(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint32_t s_;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h, uint32_t fill = kClear);

  int W() const { return w_; }
  int H() const { return h_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  uint32_t Get(int x, int y) const { return Inside(x, y) ? px_[size_t(y) * w_ + x] : kClear; }
  void Set(int x, int y, uint32_t c) {
    if (Inside(x, y)) px_[size_t(y) * w_ + x] = c;
  }
  // Paints c over the pixel by its alpha (source-over).
  void Blend(int x, int y, uint32_t c);
  // Adds light: channels are added scaled by c's alpha, alpha takes the max.
  void AddLight(int x, int y, uint32_t c);
  const std::vector<uint32_t>& Pixels() const { return px_; }

  void Fill(uint32_t c);
  void Rect(int x, int y, int w, int h, uint32_t c);
  void RectOutline(int x, int y, int w, int h, uint32_t c);
  void Line(int x0, int y0, int x1, int y1, uint32_t c);
  // Filled ellipse centred on (cx, cy); pixel centres inside are painted.
  void Ellipse(float cx, float cy, float rx, float ry, uint32_t c);
  void Disc(float cx, float cy, float r, uint32_t c) { Ellipse(cx, cy, r, r, c); }
  // Filled polygon (even-odd over pixel centres).
  void Polygon(const std::vector<float>& xy, uint32_t c);
  // Soft round glow added as light, strongest in the middle.
  void Glow(float cx, float cy, float r, uint32_t c, float power = 2.0f);
  // Paints a text grid with its top-left at (x, y); mirror flips it left-right.
  void Draw(int x, int y, const Grid& rows, const Pal& pal, bool mirror = false);
  // Pastes another canvas over this one (source-over).
  void Paste(const Canvas& src, int x, int y);
  // Replaces every exact colour `from` by `to`.
  void Replace(uint32_t from, uint32_t to);
  // Adds a one-pixel outline of colour c around the opaque pixels.
  void Outline(uint32_t c);

  Canvas Mirrored() const;
  Canvas Crop(int x, int y, int w, int h) const;
  // Nearest-neighbour resize to w x h.
  Canvas Resized(int w, int h) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> px_;
};

// An animation strip or grid: frames of cellW x cellH laid left to right,
// `cols` per row, top to bottom, as the game cuts them.
struct Sheet {
  Canvas image;
  int cellW = 0, cellH = 0, frames = 0;
  Canvas Frame(int i) const;
};
Sheet MakeSheet(const std::vector<Canvas>& frames, int cols = 0);
Sheet Whole(const Canvas& c);

bool WritePng(const Canvas& c, const std::string& path);
// Makes the folder and its parents; false when that fails.
bool MakeDirs(const std::string& path);

}  // namespace gen
