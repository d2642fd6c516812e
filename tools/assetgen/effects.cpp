// Hazards and particles: bridge flames, fire sparks, icicles, rocks,
// comets, the glowing particle, bursts, the warp flash, score pop-ups, rain.
// Most are drawn additively by the game, so they are bright on clear.
#include <algorithm>
#include <cmath>

#include "assetgen.h"

namespace gen {
namespace {

constexpr float kPi = 3.14159265f;

// Colour ramp for glowing things: t = 1 hottest.
uint32_t Heat(uint32_t edge, uint32_t mid, uint32_t hot, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t < 0.5f ? Mix(edge, mid, t * 2) : Mix(mid, hot, (t - 0.5f) * 2);
}

}  // namespace

Sheet FlameSheet(const Look& look) {
  std::vector<Canvas> f;
  for (int k = 0; k < 3; ++k) {
    Canvas c(8, 16);
    for (int y = 0; y < 16; ++y) {
      float up = (15 - y) / 15.0f;  // 0 at the base, 1 at the tip
      float sway = std::sin(y * 0.7f + k * 2.1f) * 1.2f * up;
      float half = 3.8f * std::sqrt(std::max(0.0f, 1 - up)) * (0.8f + 0.2f * std::sin(k + y));
      for (int x = 0; x < 8; ++x) {
        float d = std::fabs(x + 0.5f - (4 + sway)) / std::max(half, 0.01f);
        if (d > 1) continue;
        float t = (1 - d) * (1.1f - up * 0.6f);
        c.Set(x, y, Heat(look.flameEdge, look.flameMid, look.flameHot, t));
      }
    }
    // A loose tongue of fire above the flame, a different place each frame.
    c.Set(2 + k * 2, 1 + k, look.flameMid);
    f.push_back(c);
  }
  return MakeSheet(f);
}

Sheet SparkSheet() {
  // Three colour rows of nine: 0..4 the spark igniting (growing), 5..8 the
  // flicker while it sweeps. Every row has the same shape.
  const uint32_t rows[3][3] = {
      {Rgb(40, 160, 90), Rgb(120, 240, 170), Rgb(235, 255, 240)},
      {Rgb(216, 40, 0), Rgb(252, 152, 56), Rgb(255, 244, 190)},
      {Rgb(30, 80, 200), Rgb(122, 213, 241), Rgb(235, 250, 255)},
  };
  std::vector<Canvas> f;
  for (auto& row : rows) {
    for (int i = 0; i < 9; ++i) {
      Canvas c(8, 8);
      float r = i < 5 ? 0.8f + i * 0.75f : 3.8f;
      float spin = i < 5 ? 0 : (i - 5) * kPi / 8;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          float dx = x + 0.5f - 4, dy = y + 0.5f - 4, d = std::hypot(dx, dy);
          float a = std::atan2(dy, dx) + spin;
          float rays = 0.55f + 0.45f * std::pow(std::fabs(std::cos(a * 2)), 6.0f);
          float t = 1 - d / (r * (i < 5 ? 1.0f : rays));
          if (t <= 0) continue;
          c.Set(x, y, Heat(row[0], row[1], row[2], t * 1.6f));
        }
      f.push_back(c);
    }
  }
  return MakeSheet(f, 9);
}

Sheet IcicleSheet() {
  // Growing from the ledge above: a third, two thirds, full length.
  std::vector<Canvas> f;
  for (int k = 0; k < 3; ++k) {
    Canvas c(6, 12);
    int len = 4 * (k + 1);
    for (int y = 0; y < len; ++y) {
      float half = 3.0f * (1 - float(y) / len);
      for (int x = 0; x < 6; ++x) {
        float d = std::fabs(x + 0.5f - 3.0f);
        if (d > half + 0.25f) continue;
        uint32_t col = x <= 2 ? Rgb(200, 240, 255) : Rgb(110, 180, 240);
        if (x == 2 && y < len - 1) col = Rgb(255, 255, 255);
        c.Set(x, y, col);
      }
    }
    f.push_back(c);
  }
  return MakeSheet(f);
}

Sheet RockSheet() {
  // A boulder turning a quarter of a spot pattern per frame.
  std::vector<Canvas> f;
  for (int k = 0; k < 4; ++k) {
    Canvas c(16, 16);
    c.Disc(8, 8, 7.2f, Rgb(56, 44, 40));
    c.Disc(8, 8, 6.4f, Rgb(132, 112, 92));
    c.Disc(6.5f, 6.5f, 3.5f, Rgb(164, 144, 120));
    float turn = k * kPi / 2 / 2;  // an eighth of a turn per frame
    const float spots[4][3] = {
        {4.0f, 0.3f, 1.6f}, {3.5f, 2.2f, 1.2f}, {4.2f, 3.9f, 1.4f}, {2.0f, 5.2f, 1.0f}};
    for (auto& s : spots) {
      float a = s[1] + turn;
      c.Disc(8 + std::cos(a) * s[0], 8 + std::sin(a) * s[0], s[2], Rgb(84, 68, 56));
    }
    // A crack across the face, turning with the spots.
    float a = 0.8f + turn;
    c.Line(int(8 - std::cos(a) * 5), int(8 - std::sin(a) * 5), int(8 + std::cos(a) * 2),
           int(8 + std::sin(a) * 2), Rgb(60, 48, 40));
    f.push_back(c);
  }
  return MakeSheet(f);
}

Sheet CometSheet() {
  // Head low at the front, tail streaming up behind; 0 and 1 fly down to
  // the left, 2 and 3 down to the right.
  std::vector<Canvas> left;
  for (int k = 0; k < 2; ++k) {
    Canvas c(16, 16);
    for (int i = 0; i < 40; ++i) {
      float t = i / 39.0f;
      float x = 4 + t * 11, y = 11 - t * 11 + std::sin(t * 9 + k * 2) * 0.6f;
      c.Glow(x, y, 3.2f * (1 - t) + 0.8f, Argb(int(150 * (1 - t)) + 40, 255, 140 + int(80 * t), 60),
             1.5f);
    }
    c.Glow(4, 11.5f, 4.0f, Argb(255, 255, 240, 200), 1.2f);
    c.Disc(4, 11.5f, 1.6f, Rgb(255, 255, 255));
    // The game adds the comet scaled by its alpha, so colours that already
    // carry the alpha came out twice as faint: a dim olive smear. Each pixel
    // gets the full colour of its heat instead, white at the head through
    // yellow to a red-orange tail, and the faint tail more alpha; but no
    // pixel crosses the half-alpha line the collision tests, so the comet
    // hits ledges and riders with the same shape as ever.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        uint32_t p = c.Get(x, y);
        int a = AlphaOf(p);
        if (a == 0) continue;
        float head = std::max(0.0f, 1 - std::hypot(x + 0.5f - 4, y + 0.5f - 11.5f) / 6);
        float t = std::sqrt(a / 255.0f) * 0.75f + head * 0.6f;
        int lit = a < 128 ? std::min(127, a * 5 / 2) : std::min(255, a + 40);
        c.Set(x, y,
              WithAlpha(Heat(Rgb(255, 64, 16), Rgb(255, 180, 48), Rgb(255, 255, 232), t), lit));
      }
    left.push_back(c);
  }
  std::vector<Canvas> f = left;
  for (auto& c : left) f.push_back(c.Mirrored());
  return MakeSheet(f);
}

Canvas ParticlePicture() {
  // A four-pointed glint; the game spins it, so the points show the spin.
  Canvas c(16, 16);
  c.Glow(8, 8, 7.5f, Argb(255, 255, 200, 90), 2.2f);
  for (int i = 0; i < 16; ++i) {
    float t = 1 - std::fabs(i - 7.5f) / 8;
    c.AddLight(i, 7, Argb(int(255 * t), 255, 240, 180));
    c.AddLight(i, 8, Argb(int(255 * t), 255, 240, 180));
    c.AddLight(7, i, Argb(int(255 * t), 255, 240, 180));
    c.AddLight(8, i, Argb(int(255 * t), 255, 240, 180));
  }
  return c;
}

Sheet BurstSheet(bool burning) {
  std::vector<Canvas> f;
  uint32_t hot = burning ? Rgb(255, 220, 120) : Rgb(255, 255, 255);
  uint32_t mid = burning ? Rgb(252, 120, 24) : Rgb(255, 232, 96);
  uint32_t edge = burning ? Rgb(200, 32, 0) : Rgb(240, 120, 40);
  for (int k = 0; k < 3; ++k) {
    Canvas c(13, 13);
    float ring = 2.0f + k * 2.0f;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) {
        float dx = x - 6.0f, dy = y - 6.0f, d = std::hypot(dx, dy);
        float a = std::atan2(dy, dx);
        float spikes = std::pow(std::fabs(std::cos(a * (burning ? 3.0f : 4.0f))), 4.0f);
        float reach = ring + spikes * (2.5f - k * 0.5f);
        if (d > reach) continue;
        float t = 1 - d / reach;
        if (k == 2 && d < ring - 1.5f) continue;  // the last frame is a hollow ring
        c.Set(x, y, Heat(edge, mid, hot, t * 1.5f + (k == 0 ? 0.3f : 0)));
      }
    f.push_back(c);
  }
  return MakeSheet(f);
}

Canvas WarpPicture() {
  // A column of light standing on the spot, 24 x 34; its foot (row 33) is
  // the pad surface, where the rising dots start.
  Canvas c(24, 34);
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 24; ++x) {
      float d = std::fabs(x + 0.5f - 12) / 12;
      float h = y / 33.0f;
      float t = std::pow(std::max(0.0f, 1 - d), 1.5f) * (0.25f + 0.75f * h);
      if (t <= 0.02f) continue;
      c.Set(x, y, Argb(int(255 * std::min(1.0f, t * 1.3f)), 160 + int(95 * t), 220, 255));
    }
  for (int y = 4; y < 34; y += 6) {  // rings climbing the beam
    for (int x = 3; x < 21; ++x) c.AddLight(x, y, Argb(160, 200, 255, 255));
  }
  c.Rect(0, 32, 24, 2, Argb(255, 230, 250, 255));
  return c;
}

Sheet PointsSheet() {
  // 3 x 5 digits, white; the game tints them.
  static const char* digits[10][5] = {
      {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
      {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
      {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
      {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
      {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
  };
  std::vector<Canvas> f;
  for (int value : {250, 500, 750, 1000, 1250}) {
    std::string text = std::to_string(value);
    Canvas c(15, 6);
    int w = int(text.size()) * 4 - 1;
    int x0 = (15 - w) / 2;
    for (size_t i = 0; i < text.size(); ++i)
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
          if (digits[text[i] - '0'][y][x] == '#') c.Set(x0 + int(i) * 4 + x, y, 0xffffffff);
    f.push_back(c);
  }
  return MakeSheet(f);
}

Canvas RainPicture() {
  // One drop; the game stretches it by its speed.
  Canvas c(1, 4);
  c.Set(0, 0, Argb(150, 170, 210, 255));
  c.Set(0, 1, Argb(190, 190, 225, 255));
  c.Set(0, 2, Argb(230, 210, 235, 255));
  c.Set(0, 3, Argb(255, 235, 245, 255));
  return c;
}

}  // namespace gen
