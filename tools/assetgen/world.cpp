// The arena: fourteen stage frames whose opaque pixels are the ledges the
// riders stand on (collision is pixel-exact), and the water overlay.
//
// The game puts things at fixed spots: riders rise out of pads and enemies
// materialise at entry points, growing upwards from the spot, so the ledge
// surface is the row just below it; the egg wave lays eggs on ledges;
// icicles hang under ledges; flames burn the two bottom bridges. The ledge
// list below is built around those spots and CheckWorld proves it.
#include <algorithm>
#include <cmath>

#include "assetgen.h"

namespace gen {
namespace {

struct Ledge {
  int x0, x1;              // inclusive columns
  int top;                 // surface row
  int rows;                // thickness
  bool flatBottom = true;  // icicles hang under it: no ragged underside
};

// Rider spots (logical top-left of a rider that rose out of them): the
// three player pads and the fourth enemy entry point.
const int kPads[4][2] = {{20, 120}, {204, 112}, {108, 188}, {92, 72}};
// Eggs of an egg wave (logical, as the game places them).
const double kEggs[7][2] = {{16.5, 57.5}, {88, 65.5},  {136, 65.5}, {120.5, 129.5},
                            {233, 113.5}, {64, 181.5}, {144, 181.5}};
// Icicle spots in window pixels: x from, x to, y.
const int kIcicles[4][3] = {{1, 79, 256}, {438, 494, 240}, {529, 568, 256}, {216, 315, 288}};
// The bottom bridges (frame 0 only) and the main floor between them.
constexpr int kBridgeTop = 189, kBridgeRows = 5;
constexpr int kLeftBridgeEnd = 39, kRightBridgeStart = 217;
// Lava pools drawn by the game under the arena: keep them clear.
constexpr int kLeftPoolEnd = 54, kRightPoolStart = 201, kPoolTop = 196;

// The most light a ledge shows below its surface row (relative luminance):
// dark enough that the palest rank colour stands 3:1 from it.
constexpr double kLedgeBodyLight = 0.10;

int StageSet(int frame) {
  return frame < 2 ? 0 : frame < 6 ? 1 : frame < 10 ? 2 : 3;
}

std::vector<Ledge> LedgesOf(int frame) {
  std::vector<Ledge> l = {
      {0, 36, 65, 6, false},     // top left, wraps to the top right
      {220, 255, 65, 6, false},  // top right
      {78, 160, 73, 6, false},   // top middle, with the upper entry point
      {0, 44, 121, 7},           // left, pad 1; wraps to the lower right
      {186, 227, 113, 7},        // right upper step, pad 2
      {224, 255, 121, 7},        // right lower step
      {90, 150, 137, 7},         // centre
  };
  int v = frame < 2 ? 0 : (frame - 2) % 4;  // variant within a stage set
  if (frame >= 6 && frame < 10 && v == 1) l[6] = {84, 156, 137, 7};
  if (v == 1 || v == 3) l.push_back({52, 72, 100, 5, false});
  if (v == 2 || v == 3) l.push_back({166, 188, 160, 5, false});
  if (frame >= 10 && v == 3) {
    l[0].x1 = 30;
    l[1].x0 = 226;
  }
  return l;
}

// Pixel kinds of the ledge mask, painted in a second pass.
enum Cell : uint8_t { kNone, kSolid, kPad, kBridge };

struct Mask {
  std::vector<uint8_t> c = std::vector<uint8_t>(kScreenW * kScreenH, kNone);
  uint8_t& at(int x, int y) { return c[size_t(y) * kScreenW + x]; }
  uint8_t get(int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return kNone;
    return c[size_t(y) * kScreenW + x];
  }
  void rect(int x0, int y0, int x1, int y1, uint8_t v) {
    for (int y = std::max(0, y0); y <= std::min(kScreenH - 1, y1); ++y)
      for (int x = std::max(0, x0); x <= std::min(kScreenW - 1, x1); ++x) at(x, y) = v;
  }
};

Mask BuildMask(int frame) {
  Mask m;
  for (const Ledge& l : LedgesOf(frame)) {
    m.rect(l.x0, l.top, l.x1, l.top + l.rows - 1, kSolid);
    // Round the lower corners of free ends; a ragged underside where no
    // icicle hangs.
    bool leftFree = l.x0 > 0, rightFree = l.x1 < kScreenW - 1;
    int bottom = l.top + l.rows - 1;
    if (leftFree) m.at(l.x0, bottom) = kNone;
    if (rightFree) m.at(l.x1, bottom) = kNone;
    if (!l.flatBottom)
      for (int x = l.x0 + 3; x < l.x1 - 3; x += 5)
        if ((x / 5) % 2 == 0) m.rect(x, bottom + 1, x + 2, bottom + 1, kSolid);
  }
  // The right step: join the upper and lower parts into one block.
  m.rect(224, 120, 227, 120, kSolid);
  // Main floor: a lip from the bridge ends, over a pedestal between the pools.
  m.rect(kLeftBridgeEnd + 1, kBridgeTop, kRightBridgeStart - 1, kPoolTop - 1, kSolid);
  m.rect(kLeftPoolEnd + 2, kPoolTop, kRightPoolStart - 2, kScreenH - 1, kSolid);
  if (frame == 0) {
    m.rect(0, kBridgeTop, kLeftBridgeEnd, kBridgeTop + kBridgeRows - 1, kBridge);
    m.rect(kRightBridgeStart, kBridgeTop, kScreenW - 1, kBridgeTop + kBridgeRows - 1, kBridge);
  }
  // Pads: marked on the surface row and the one below.
  for (auto& p : kPads) m.rect(p[0], p[1] + 1, p[0] + 15, p[1] + 2, kPad);
  return m;
}

// Smooth value noise in 0..1, blobs about `cell` pixels wide.
float Noise(int x, int y, int cell, uint32_t seed) {
  auto hash = [&](int i, int j) {
    uint32_t h = uint32_t(i) * 374761393u + uint32_t(j) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
  };
  float fx = float(x) / cell, fy = float(y) / cell;
  int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * tx;
  float b = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

// Each stage of a set in a material of its own. Only colours change: the
// ledges' shape is what riders collide with, and it stays the layout's.
struct Material {
  uint32_t tint;  // mixed into the set's colours
  float amount;
  int pattern;  // the set's texture for this stage, 0..3
};
Material MaterialOf(int set, int variant, bool alt) {
  // [set][variant]: ice, water, space (lava has one stage).
  static const Material kDefault[3][4] = {
      {{0, 0, 0},
       {Rgb(24, 120, 176), 0.45f, 1},
       {Rgb(176, 144, 240), 0.4f, 2},
       {Rgb(132, 148, 160), 0.5f, 3}},
      {{0, 0, 0},
       {Rgb(196, 132, 88), 0.55f, 1},
       {Rgb(36, 60, 64), 0.5f, 2},
       {Rgb(160, 64, 48), 0.5f, 3}},
      {{0, 0, 0},
       {Rgb(184, 132, 64), 0.55f, 1},
       {Rgb(64, 104, 184), 0.5f, 2},
       {Rgb(56, 48, 64), 0.55f, 3}},
  };
  static const Material kAlt[3][4] = {
      {{0, 0, 0},
       {Rgb(96, 176, 200), 0.45f, 1},
       {Rgb(240, 168, 200), 0.4f, 2},
       {Rgb(168, 152, 128), 0.5f, 3}},
      {{0, 0, 0},
       {Rgb(120, 148, 80), 0.5f, 1},
       {Rgb(40, 56, 80), 0.5f, 2},
       {Rgb(184, 96, 56), 0.5f, 3}},
      {{0, 0, 0},
       {Rgb(112, 140, 160), 0.5f, 1},
       {Rgb(168, 72, 56), 0.45f, 2},
       {Rgb(48, 40, 40), 0.55f, 3}},
  };
  if (set == 0) return {0, 0, 0};
  return (alt ? kAlt : kDefault)[set - 1][variant];
}

Look::Stage Tinted(const Look::Stage& s, const Material& m) {
  if (m.amount <= 0) return s;
  auto t = [&](uint32_t c, float k) { return Mix(c, m.tint, m.amount * k); };
  // Surfaces take less of the tint than the body, so the lit tops stay lit.
  return {t(s.top, 0.6f), t(s.topLight, 0.35f), t(s.body, 1), t(s.bodyDark, 0.8f), s.accent, s.pad};
}

// Where a solid pixel sits in its ledge: rows below the surface (depth) and
// above the underside (height), and whether it is on an open edge.
struct Spot {
  int x, y, depth, height;
  bool underside;
};

// The colour of one solid pixel, by stage set and material.
// `lit` is set for the few points of light in a ledge (an ember, a glint, a
// rivet, a running light), which keep their brightness below the surface.
uint32_t LedgeColour(const Look::Stage& s, int set, int pattern, const Spot& p, Rng& rng,
                     bool* lit) {
  int x = p.x, y = p.y, depth = p.depth;
  uint32_t c;
  switch (set) {
    case 0:  // scorched rock with a glowing crust
      if (depth == 0)
        c = (x % 7 == 3) ? s.topLight : s.top;
      else if (depth == 1)
        c = Mix(s.top, s.body, 0.6f);
      else {
        float n = Noise(x, y, 4, 7) * 0.7f + Noise(x, y, 2, 8) * 0.3f;
        c = n > 0.72f ? s.accent : n < 0.35f ? s.bodyDark : s.body;
        if (rng.Range(0, 150) == 0) c = s.topLight, *lit = true;  // a glowing ember
      }
      break;
    case 1:  // ice under snow: fresh, cracked glacier, crystal, old layered
      if (depth <= 1)
        c = (depth == 0 || (x * 7 + y) % 5) ? s.topLight : s.top;
      else if (depth == 2)
        c = s.top;
      else if (pattern == 1) {
        // Long cracks through clear blue ice.
        float n = Noise(x, y, 6, 11);
        c = std::fabs(n - 0.5f) < 0.04f ? s.bodyDark : n > 0.7f ? Mix(s.body, s.top, 0.3f) : s.body;
      } else if (pattern == 2) {
        // Facets: bands on the diagonal, lit and shaded in turn.
        int band = ((x + y * 2) / 4) % 3;
        c = band == 0 ? Mix(s.body, s.topLight, 0.35f) : band == 1 ? s.body : s.bodyDark;
        if ((x * 5 + y * 3) % 41 == 0) c = s.topLight, *lit = true;  // a glint
      } else if (pattern == 3) {
        // Old ice laid down in layers, grit between them.
        int layer = (depth + int(Noise(x, 0, 9, 4) * 3)) % 4;
        c = layer == 0 ? s.bodyDark : layer == 2 ? Mix(s.body, s.top, 0.2f) : s.body;
      } else {
        float n = Noise(x + y, y, 5, 3);
        c = ((x + 2 * y) % 13 == 0) ? s.accent : n < 0.3f ? s.bodyDark : s.body;
      }
      break;
    case 2:  // stone under moss: blocks, cobbles, slate, brick
      if (depth == 0)
        c = (x % 5 == 0) ? s.topLight : s.top;
      else if (depth == 1)
        c = (x % 3 == 0) ? s.top : s.body;
      else if (pattern == 1) {
        // Rounded cobbles, dark in the gaps.
        float n = Noise(x, y, 3, 21);
        c = n < 0.28f ? s.bodyDark : n > 0.7f ? Mix(s.body, s.topLight, 0.3f) : s.body;
      } else if (pattern == 2) {
        // Slate in thin beds, weed trailing down from the moss.
        bool weed = depth < 2 + int(Noise(x, 0, 2, 17) * 5) && Noise(x, 0, 2, 17) > 0.55f;
        c = weed ? s.top : (depth % 2 ? s.body : Mix(s.body, s.bodyDark, 0.5f));
      } else if (pattern == 3) {
        // Small bricks in a running bond.
        int row = (depth - 2) / 2, col = (x + (row % 2) * 3) % 6;
        c = (depth - 2) % 2 == 1 || col == 0 ? s.bodyDark : s.body;
        if (c == s.body && Noise(x, y, 2, 9) > 0.8f) c = s.accent;
      } else if ((depth - 2) % 3 == 2 || (x + ((depth - 2) / 3) * 4) % 8 == 0)
        c = s.bodyDark;
      else
        c = Noise(x, y, 3, 5) > 0.75f ? s.accent : s.body;
      break;
    default: {
      // Metal girders in panels, each bevelled: lit along its top and left
      // edge, shaded along its right and bottom, a rivet in each upper
      // corner with its shadow; lights along the lower edge.
      static const int kPanel[4] = {12, 16, 10, 14};
      int w = kPanel[pattern], px = x % w;
      int rows = depth + p.height + 1;
      float fall = rows > 1 ? float(depth) / float(rows - 1) : 0;  // 0 top, 1 bottom
      if (depth == 0) {
        // A dark deck with a row of lamps along its edge.
        c = x % 4 == 1 ? s.topLight : DimTo(s.top, kLedgeBodyLight);
        *lit = x % 4 == 1;
      } else if (depth == 1)
        c = pattern == 1 && ((x + 1) / 2) % 3 == 0 ? Mix(s.accent, s.bodyDark, 0.2f) : s.top;
      else {
        // Tall blocks are stacked panels of twelve rows.
        int r = (depth - 2) % 12;
        c = Mix(Mix(s.top, s.body, 0.55f), s.bodyDark, fall * 0.7f);
        if (px == 0 || r == 0) c = Mix(c, s.topLight, 0.45f);
        if (px == w - 1 || r == 11) c = Mix(c, s.bodyDark, 0.6f);
        if (r == 1 && (px == 2 || px == w - 3)) c = s.topLight, *lit = true;  // rivets
        if (r == 2 && (px == 3 || px == w - 2)) c = s.bodyDark;               // their shadows
        if (p.height == 1 && px == w / 2) c = s.accent, *lit = true;          // running lights
        if (pattern == 2 && depth == 4 && px > 3 && px < w - 3) c = Mix(c, s.accent, 0.5f);
      }
      break;
    }
  }
  if (p.underside && set != 3) c = Shade(c, 0.65f);
  if (p.underside && set == 3) c = Mix(c, s.bodyDark, 0.6f);
  return c;
}

Canvas PaintFrame(const Look& look, int frame) {
  Mask m = BuildMask(frame);
  int set = StageSet(frame);
  Material mat = MaterialOf(set, frame < 2 ? 0 : (frame - 2) % 4, look.alt);
  const Look::Stage s = Tinted(look.stage[set], mat);
  Rng rng(1234u + uint32_t(frame) * 77u + (look.alt ? 999u : 0u));
  Canvas c(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      uint8_t k = m.get(x, y);
      if (k == kNone) continue;
      int depth = 0;
      while (y - depth - 1 >= 0 && m.get(x, y - depth - 1) != kNone) ++depth;
      int height = 0;
      while (y + height + 1 < kScreenH && m.get(x, y + height + 1) != kNone) ++height;
      bool underside =
          (m.get(x, y + 1) == kNone || m.get(x - 1, y) == kNone || m.get(x + 1, y) == kNone) &&
          depth > 1;
      uint32_t col;
      if (k == kPad) {
        // Pads glow in the surface and have a bright rim at both ends.
        bool rim = m.get(x - 1, y) != kPad || m.get(x + 1, y) != kPad;
        col = depth == 0 ? s.pad : (x % 2 ? s.pad : s.bodyDark);
        if (rim) col = depth == 0 ? 0xffffffff : s.bodyDark;
      } else if (k == kBridge) {
        if (set == 0 && depth == 0)
          col = Mix(s.top, s.body, 0.3f);
        else if (depth == kBridgeRows - 1)
          col = s.bodyDark;
        else
          col = DimTo((x % 6 == 0) ? s.bodyDark : Mix(s.body, s.top, 0.2f), kLedgeBodyLight);
      } else {
        bool lit = false;
        col = LedgeColour(s, set, mat.pattern, {x, y, depth, height, underside}, rng, &lit);
        // Below its lit edge a ledge stays dark, so every rank reads
        // against it as it does against the sky.
        if (depth > 0 && !lit) col = DimTo(col, kLedgeBodyLight);
      }
      c.Set(x, y, col);
    }
  // Supports of the bridges: short posts standing in the pools are not
  // wanted (they would catch falling riders), so only braces under the deck.
  if (frame == 0) {
    for (int x : {6, 20, 34, 222, 236, 250}) c.Set(x, kBridgeTop + kBridgeRows - 1, s.accent);
  }
  return c;
}

int Trunc(double v) {
  return int(v);
}

}  // namespace

Sheet WorldSheet(const Look& look) {
  std::vector<Canvas> frames;
  for (int f = 0; f < 14; ++f) frames.push_back(PaintFrame(look, f));
  // Frame 1 is frame 0 after the flames: the same picture without bridges.
  frames[1] = frames[0];
  frames[1].Rect(0, kBridgeTop, kLeftBridgeEnd + 1, kBridgeRows, kClear);
  frames[1].Rect(kRightBridgeStart, kBridgeTop, kScreenW - kRightBridgeStart, kBridgeRows, kClear);
  return MakeSheet(frames, 1);
}

Sheet WaterSheet() {
  // Drawn additively over the water stages: the pools in the bottom corners
  // with moving crests, and a few drips under the ledges.
  std::vector<Canvas> frames;
  for (int f = 0; f < 3; ++f) {
    Canvas c(kScreenW, kScreenH);
    for (int y = 217; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        if (x > kLeftPoolEnd && x < kRightPoolStart) continue;
        float wave = std::sin((x + f * 4) * 0.45f) + std::sin((x - f * 3) * 0.21f);
        int depth = y - 217;
        uint32_t col = depth == 0 ? (wave > 0.8f ? Rgb(200, 240, 255) : Rgb(80, 150, 230))
                                  : Mix(Rgb(40, 100, 200), Rgb(10, 30, 110), depth / 7.0f);
        if (depth == 1 && wave > 1.2f) col = Rgb(140, 200, 255);
        c.Set(x, y, col);
      }
    // Drips fall from the ledge undersides, a little further each frame.
    const int drips[][2] = {{10, 128},  {30, 128},  {100, 144}, {131, 144},
                            {200, 120}, {240, 128}, {120, 80},  {150, 80}};
    for (int i = 0; i < 8; ++i) {
      int y = drips[i][1] + (f * 5 + i * 3) % 14;
      c.Set(drips[i][0], y, Rgb(90, 160, 255));
      c.Set(drips[i][0], y + 1, Rgb(50, 100, 200));
    }
    frames.push_back(c);
  }
  return MakeSheet(frames, 1);
}

std::vector<std::string> CheckWorld(const Sheet& world) {
  std::vector<std::string> bad;
  auto say = [&](int frame, const std::string& what) {
    bad.push_back("world frame " + std::to_string(frame) + ": " + what);
  };
  for (int f = 0; f < world.frames; ++f) {
    Canvas c = world.Frame(f);
    auto solid = [&](int x, int y) { return AlphaOf(c.Get(x, y)) != 0; };
    auto clear = [&](int x0, int y0, int x1, int y1) {
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (solid(x, y)) return false;
      return true;
    };
    auto floor = [&](int x0, int x1, int y) {
      for (int x = x0; x <= x1; ++x)
        if (!solid(x, y)) return false;
      return true;
    };
    // Pads and entry points: a rider grown up out of the spot stands with
    // its feet on the row below it, and the 16 x 24 space it fills is free.
    for (auto& p : kPads) {
      std::string at = "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + ")";
      if (!floor(p[0] + 3, p[0] + 12, p[1] + 1)) say(f, "no ledge under rider spot " + at);
      if (!clear(p[0], p[1] - 23, p[0] + 15, p[1])) say(f, "rider spot " + at + " is blocked");
    }
    // Eggs rest on the row their floor test reaches, 7 rows below the egg.
    for (auto& e : kEggs) {
      int wx = Trunc(e[0] * kScaleX), wy = Trunc(e[1] * kScaleY);
      int fx = Trunc((Trunc(2 * kScaleX) + wx) / kScaleX);
      int surface = (Trunc(7 * kScaleY) + wy + 1) / 2;
      std::string at = "(" + std::to_string(e[0]) + "," + std::to_string(e[1]) + ")";
      if (!floor(fx, fx + 2, surface)) say(f, "egg " + at + " has no ledge");
      int ex = Trunc(wx / kScaleX);
      if (!clear(ex, surface - 8, ex + 7, surface - 1)) say(f, "egg " + at + " is blocked");
    }
    // Icicles hang from a ledge underside along the whole span of the spot.
    for (auto& s : kIcicles) {
      int x0 = Trunc(s[0] / kScaleX), x1 = Trunc(s[1] / kScaleX) + 5, y = s[2] / 2;
      std::string at = "window (" + std::to_string(s[0]) + ".." + std::to_string(s[1]) + "," +
                       std::to_string(s[2]) + ")";
      if (!floor(x0, x1, y - 1)) say(f, "icicle spot " + at + " is not under a ledge");
      if (!clear(x0, y, x1, y + 11)) say(f, "icicle spot " + at + " is not free below");
    }
    // Bridges in frame 0 only; the pools below them stay clear for the lava.
    bool bridges = floor(0, kLeftBridgeEnd, kBridgeTop) &&
                   floor(kRightBridgeStart, kScreenW - 1, kBridgeTop) &&
                   floor(0, kLeftBridgeEnd, kBridgeTop + kBridgeRows - 1);
    bool gone = clear(0, kBridgeTop, kLeftBridgeEnd, kBridgeTop + kBridgeRows - 1) &&
                clear(kRightBridgeStart, kBridgeTop, kScreenW - 1, kBridgeTop + kBridgeRows - 1);
    if (f == 0 && !bridges) say(f, "bottom bridges missing");
    if (f != 0 && !gone) say(f, "bottom bridges should be gone");
    if (!clear(0, kPoolTop, kLeftPoolEnd, kScreenH - 1) ||
        !clear(kRightPoolStart, kPoolTop, kScreenW - 1, kScreenH - 1))
      say(f, "something stands in a pool");
    // Riders burn below row 189: the main floor must hold them above it.
    if (!floor(kLeftBridgeEnd + 1, kRightBridgeStart - 1, kBridgeTop)) say(f, "main floor broken");
    if (!clear(0, 0, kScreenW - 1, 40)) say(f, "the sky over the top ledges is not clear");
  }
  if (world.frames >= 2) {
    // Frame 1 is frame 0 without its bridges.
    Canvas a = world.Frame(0), b = world.Frame(1);
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        bool bridge = y >= kBridgeTop && y < kBridgeTop + kBridgeRows &&
                      (x <= kLeftBridgeEnd || x >= kRightBridgeStart);
        if (!bridge && a.Get(x, y) != b.Get(x, y)) {
          say(1, "differs from frame 0 away from the bridges");
          return bad;
        }
      }
  }
  return bad;
}

}  // namespace gen
