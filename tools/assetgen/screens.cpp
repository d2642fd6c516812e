// Lettering and the front end's pictures: the bitmap font, the title, the
// table labels, the champion banners, the colour palette and the CRT mask.
#include <cmath>

#include "../../src/present/font_table.h"
#include "assetgen.h"

namespace gen {
namespace {

// Glyphs are 7 x 7 in an 8 x 8 cell; the free column and row space them.
struct Glyph {
  int frame;
  Grid rows;
};

const std::vector<Glyph>& Glyphs() {
  static const std::vector<Glyph> g = {
      {1, {".#####.", "##...##", "##..###", "##.#.##", "###..##", "##...##", ".#####."}},
      {2, {"...##..", "..###..", "...##..", "...##..", "...##..", "...##..", ".######"}},
      {3, {".#####.", "##...##", ".....##", "..####.", ".##....", "##.....", "#######"}},
      {4, {".#####.", "##...##", ".....##", "..####.", ".....##", "##...##", ".#####."}},
      {5, {"...###.", "..####.", ".##.##.", "##..##.", "#######", "....##.", "....##."}},
      {6, {"#######", "##.....", "######.", ".....##", ".....##", "##...##", ".#####."}},
      {7, {"..####.", ".##....", "##.....", "######.", "##...##", "##...##", ".#####."}},
      {8, {"#######", "##...##", "....##.", "...##..", "..##...", "..##...", "..##..."}},
      {9, {".#####.", "##...##", "##...##", ".#####.", "##...##", "##...##", ".#####."}},
      {10, {".#####.", "##...##", "##...##", ".######", ".....##", "....##.", ".####.."}},
      {11, {"..###..", ".##.##.", "##...##", "##...##", "#######", "##...##", "##...##"}},
      {12, {"######.", "##...##", "##...##", "######.", "##...##", "##...##", "######."}},
      {13, {"..####.", ".##..##", "##.....", "##.....", "##.....", ".##..##", "..####."}},
      {14, {"#####..", "##..##.", "##...##", "##...##", "##...##", "##..##.", "#####.."}},
      {15, {"#######", "##.....", "##.....", "######.", "##.....", "##.....", "#######"}},
      {16, {"#######", "##.....", "##.....", "######.", "##.....", "##.....", "##....."}},
      {17, {"..#####", ".##....", "##.....", "##..###", "##...##", ".##..##", "..#####"}},
      {18, {"##...##", "##...##", "##...##", "#######", "##...##", "##...##", "##...##"}},
      {19, {".######", "...##..", "...##..", "...##..", "...##..", "...##..", ".######"}},
      {20, {"....###", ".....##", ".....##", ".....##", "##...##", "##...##", ".#####."}},
      {21, {"##...##", "##..##.", "##.##..", "####...", "#####..", "##..##.", "##...##"}},
      {22, {".##....", ".##....", ".##....", ".##....", ".##....", ".##....", ".######"}},
      {23, {"##...##", "###.###", "#######", "#######", "##.#.##", "##...##", "##...##"}},
      {24, {"##...##", "###..##", "####.##", "#######", "##.####", "##..###", "##...##"}},
      {25, {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."}},
      {26, {"######.", "##...##", "##...##", "##...##", "######.", "##.....", "##....."}},
      {27, {".#####.", "##...##", "##...##", "##...##", "##.####", "##..##.", ".####.#"}},
      {28, {"######.", "##...##", "##...##", "##..###", "#####..", "##.###.", "##..###"}},
      {29, {".####..", "##..##.", "##.....", ".#####.", ".....##", "##...##", ".#####."}},
      {30, {".######", "...##..", "...##..", "...##..", "...##..", "...##..", "...##.."}},
      {31, {"##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."}},
      {32, {"##...##", "##...##", "##...##", "###.###", ".#####.", "..###..", "...#..."}},
      {33, {"##...##", "##...##", "##.#.##", "#######", "#######", "###.###", "##...##"}},
      {34, {"##...##", "###.###", ".#####.", "..###..", ".#####.", "###.###", "##...##"}},
      {35, {".##..##", ".##..##", ".##..##", "..####.", "...##..", "...##..", "...##.."}},
      {36, {"#######", "....###", "...###.", "..###..", ".###...", "###....", "#######"}},
      {38, {".......", ".......", ".......", ".#####.", ".......", ".......", "......."}},
      {39, {".......", ".......", ".......", ".......", ".......", ".##....", ".##...."}},
      {40, {".......", ".......", ".......", ".......", ".##....", ".##....", "##....."}},
      {41, {".......", ".##....", ".##....", ".......", ".##....", ".##....", "......."}},
      {42, {".......", ".......", "#######", ".......", "#######", ".......", "......."}},
      {45, {"..##...", "..##...", "..##...", "..##...", "..##...", ".......", "..##..."}},
      // The apostrophe, '?', ';' and '(' of the lines the game writes.
      {37, {"...##..", "...##..", "..##...", ".......", ".......", ".......", "......."}},
      {46, {".#####.", "##...##", ".....##", "...###.", "...##..", ".......", "...##.."}},
      {47, {".##.##.", ".##.##.", "#######", ".##.##.", "#######", ".##.##.", ".##.##."}},
      {48, {".......", ".##....", ".##....", ".......", ".##....", ".##....", "##....."}},
      {49, {"....##.", "...##..", "..##...", "..##...", "..##...", "...##..", "....##."}},
      {50, {".##....", "..##...", "...##..", "...##..", "...##..", "..##...", ".##...."}},
      {51, {"##...##", "##..##.", "...##..", "..##...", ".##....", "##..##.", "#...##."}},
      // '+' and '$' mark that a list goes on below and above: arrows.
      {52, {"..###..", "..###..", "..###..", "#######", ".#####.", "..###..", "...#..."}},
      {53, {"...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###.."}},
      // '&': one star per completed cycle of waves.
      {54, {"...#...", "...#...", "#.###.#", ".#####.", "..###..", ".##.##.", "##...##"}},
      // '/' and '_', for the names of files the game tells of.
      {55, {".....##", "....##.", "...##..", "..##...", ".##....", "##.....", "#......"}},
      {56, {".......", ".......", ".......", ".......", ".......", ".......", "#######"}},
      // '[', ']', '\\' and '`', which keys are named by.
      {57, {".#####.", ".##....", ".##....", ".##....", ".##....", ".##....", ".#####."}},
      {58, {".#####.", "....##.", "....##.", "....##.", "....##.", "....##.", ".#####."}},
      {59, {"#......", "##.....", ".##....", "..##...", "...##..", "....##.", ".....##"}},
      {60, {"..##...", "...##..", "....#..", ".......", ".......", ".......", "......."}},
  };
  return g;
}

// The two life icons: a rider's plumed helmet in each player's colours.
const Grid kLifeIcon = {
    "PP.KKK..",  //
    "P.KHHHK.",  //
    "..KHHVVK",  //
    "..KHHSSK",  //
    "...KHHK.",  //
    "..KHHHHK",  //
    ".KHHHHHH",  //
    "........",  //
};

// Glyphs the font has no frame for are left out of lettered pictures.
int FrameOf(char ch) {
  return FontFrameOf(ch, -1);
}

// Multiplies a picture's colours by c, as the game's drawing colour does.
uint32_t Tint(uint32_t p, uint32_t c) {
  return Argb(AlphaOf(p), RedOf(p) * RedOf(c) / 255, GreenOf(p) * GreenOf(c) / 255,
              BlueOf(p) * BlueOf(c) / 255);
}

// Big block letters for the title: font glyphs scaled up with a bevel.
void DrawBigText(Canvas& dst, const Sheet& font, int x, int y, const std::string& text, int scale,
                 const Look& look) {
  int gap = scale;
  for (size_t i = 0; i < text.size(); ++i) {
    Canvas g = font.Frame(FrameOf(text[i]));
    int ox = x + int(i) * (7 * scale + gap);
    auto on = [&](int gx, int gy) { return gx >= 0 && gy >= 0 && AlphaOf(g.Get(gx, gy)) > 0; };
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 7; ++gx) {
        if (!on(gx, gy)) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            int py = gy * scale + sy;
            float t = float(py) / (7 * scale);
            uint32_t c = Mix(look.titleLetters, look.titleLettersDark, t * t * 1.2f);
            bool edgeTop = sy == 0 && !on(gx, gy - 1);
            bool edgeLeft = sx == 0 && !on(gx - 1, gy);
            if (edgeTop || edgeLeft) c = look.titleEdge;
            // Shadow first, then the letter.
            dst.Blend(ox + gx * scale + sx + 2, y + py + 2, Argb(200, 0, 0, 0));
            dst.Set(ox + gx * scale + sx, y + py, c);
          }
      }
  }
}

}  // namespace

void DrawText(Canvas& dst, const Sheet& font, int x, int y, const std::string& text, uint32_t c) {
  int frame = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int f = FrameOf(text[i]);
    if (f >= 0) frame = f;  // unknown characters repeat the previous glyph
    Canvas g = font.Frame(frame);
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx) {
        uint32_t p = g.Get(gx, gy);
        if (AlphaOf(p)) dst.Blend(x + int(i) * 8 + gx, y + gy, Tint(p, c));
      }
  }
}

Sheet FontSheet(const Look& look) {
  std::vector<Canvas> f(64, Canvas(8, 8));
  Pal white{{'#', 0xffffffff}};
  for (const Glyph& g : Glyphs()) {
    Canvas& c = f[g.frame];
    // The alternative set gives its letters a drop shadow (tinting keeps it
    // dark), which makes the two sets' lettering plain to tell apart.
    if (look.alt) c.Draw(1, 1, g.rows, Pal{{'#', Rgb(40, 24, 16)}});
    c.Draw(0, 0, g.rows, white);
  }
  Pal p1{{'K', look.outline},
         {'H', pictures::Key3},
         {'P', look.plume},
         {'V', look.visor},
         {'S', look.skin}};
  Pal p2 = p1;
  p2['H'] = pictures::Key2;
  f[43].Draw(0, 0, kLifeIcon, p1);
  f[44].Draw(0, 0, kLifeIcon, p2);
  return MakeSheet(f);
}

Canvas TitlePicture(const Look& look) {
  Canvas c(kScreenW, kScreenH);
  // Night sky over a lava glow.
  for (int y = 0; y < kScreenH; ++y) {
    float t = float(y) / kScreenH;
    uint32_t row = Mix(look.titleSky, Shade(look.titleGlow, 0.55f), std::pow(t, 3.0f));
    c.Rect(0, y, kScreenW, 1, row);
  }
  Rng rng(42);
  for (int i = 0; i < 70; ++i) {
    int x = rng.Range(0, kScreenW - 1), y = rng.Range(0, 150);
    int b = rng.Range(90, 230);
    c.Set(x, y, Rgb(b, b, std::min(255, b + 30)));
  }
  // Lava along the bottom with a bright crust.
  for (int x = 0; x < kScreenW; ++x) {
    int top = 214 + int(std::round(std::sin(x * 0.15f) * 1.5f + std::sin(x * 0.05f)));
    for (int y = top; y < kScreenH; ++y)
      c.Set(
          x, y,
          y == top ? Rgb(255, 200, 80) : Mix(Rgb(216, 40, 0), Rgb(120, 10, 0), (y - top) / 10.0f));
  }
  // Ledges at the sides, like the arena's.
  Sheet world = WorldSheet(look);
  Canvas arena = world.Frame(0);
  for (int y = 100; y < 224; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      if (x > 60 && x < 196) continue;  // keep the middle calm for the menu
      uint32_t p = arena.Get(x, y);
      if (AlphaOf(p) && y < 200) c.Set(x, y, Shade(p, 0.75f));
    }
  Sheet font = FontSheet(MakeLook(false));
  DrawBigText(c, font, 34, 14, "VEXLAN", 4, look);
  DrawText(c, font, 64, 52, "LANCES OVER LAVA", look.alt ? Rgb(160, 220, 240) : Rgb(252, 152, 56));
  // A player's rider beating up on the left, a pterodactyl swooping at it
  // from the right and an enemy waiting on a bridge: twice their size.
  auto big = [&](const Canvas& sprite, int x, int y) {
    c.Paste(sprite.Resized(sprite.W() * 2, sprite.H() * 2), x, y);
  };
  Sheet p1 = RiderMaster(look, 1);
  big(RecolourRider(p1.Frame(14), 1, pictures::Key1, pictures::Key2, pictures::Key3), 10, 66);
  big(PterSheet(look, false).Frame(1), 198, 64);
  big(EnemySheet(look, 0).Frame(0), 214, 141);
  return c;
}

Sheet MenuSheet(const Look& look) {
  // Labels of the two score tables: a trophy for the local table and a
  // globe for the network board, drawn at screen size (96 x 48).
  Sheet font = FontSheet(MakeLook(false));
  std::vector<Canvas> f;
  uint32_t gold = look.alt ? Rgb(232, 176, 72) : Rgb(252, 200, 56);
  uint32_t goldDark = Shade(gold, 0.6f);
  for (int k = 0; k < 2; ++k) {
    Canvas c(96, 48);
    c.Rect(1, 1, 94, 46, Argb(200, 16, 12, 40));
    c.RectOutline(0, 0, 96, 48, gold);
    c.RectOutline(2, 2, 92, 44, goldDark);
    if (k == 0) {
      c.Ellipse(48, 12, 9, 6, gold);  // cup
      c.Rect(39, 6, 19, 6, gold);
      c.Rect(41, 7, 3, 8, Mix(gold, 0xffffffff, 0.5f));
      c.Rect(46, 17, 5, 5, goldDark);  // stem
      c.Rect(42, 22, 13, 3, gold);     // base
      c.Ellipse(36, 11, 3, 4, kClear);
      c.RectOutline(34, 8, 5, 6, gold);  // handles
      c.RectOutline(58, 8, 5, 6, gold);
      DrawText(c, font, 28, 32, "LOCAL", 0xffffffff);
    } else {
      uint32_t sea = look.alt ? Rgb(48, 132, 120) : Rgb(40, 100, 220);
      uint32_t land = look.alt ? Rgb(176, 160, 80) : Rgb(96, 200, 96);
      uint32_t grid = Mix(sea, 0xffffffff, 0.35f);
      c.Disc(48, 14, 10.5f, sea);
      c.Ellipse(44, 10, 4, 3, land);
      c.Ellipse(52, 17, 3.5f, 4, land);
      c.Ellipse(42, 19, 2, 1.5f, land);
      c.Line(48, 4, 48, 24, grid);
      c.Line(38, 14, 58, 14, grid);
      c.Line(40, 8, 56, 8, grid);
      c.Line(40, 20, 56, 20, grid);
      DrawText(c, font, 28, 32, "WORLD", 0xffffffff);
    }
    f.push_back(c);
  }
  return MakeSheet(f);
}

Sheet ChampSheet(bool net) {
  // "CHAMPION RIDERS" / "WORLD CHAMPIONS" in letters twice the font's
  // size, with a bright glint sweeping across over the seven frames.
  Sheet font = FontSheet(MakeLook(false));
  std::string text = net ? "WORLD CHAMPIONS" : "CHAMPION RIDERS";
  uint32_t base = net ? Rgb(122, 213, 241) : Rgb(251, 200, 60);
  uint32_t deep = net ? Rgb(40, 100, 220) : Rgb(200, 76, 12);
  int width = int(text.size()) * 16 - 2;
  int x0 = (266 - width) / 2;
  std::vector<Canvas> f;
  for (int k = 0; k < 7; ++k) {
    Canvas c(266, 14);
    float glint = -20 + k * (width + 40) / 6.0f;
    for (size_t i = 0; i < text.size(); ++i) {
      Canvas g = font.Frame(FrameOf(text[i]));
      for (int gy = 0; gy < 7; ++gy)
        for (int gx = 0; gx < 7; ++gx) {
          if (!AlphaOf(g.Get(gx, gy))) continue;
          for (int s = 0; s < 4; ++s) {
            int x = x0 + int(i) * 16 + gx * 2 + (s & 1), y = gy * 2 + (s >> 1);
            uint32_t col = Mix(base, deep, y / 14.0f);
            float d = std::fabs(x - glint - y);
            if (d < 8) col = Mix(col, 0xffffffff, 1 - d / 8);
            c.Set(x, y, col);
          }
        }
    }
    f.push_back(c);
  }
  return MakeSheet(f, 1);
}

Canvas PalettePicture() {
  // 15 x 2 swatches of 10 x 10: the colour screen's cursor steps over this
  // grid and reads each swatch's top-left pixel. The rider colours the game
  // ships with (the key colours) are all on it.
  const uint32_t colours[2][15] = {
      {Rgb(252, 252, 252), Rgb(188, 188, 188), Rgb(232, 48, 48), pictures::Key1, Rgb(252, 152, 56),
       pictures::Key3, Rgb(252, 232, 96), Rgb(128, 208, 16), Rgb(56, 168, 72), pictures::Key2,
       Rgb(60, 188, 252), Rgb(32, 96, 232), Rgb(104, 68, 252), Rgb(200, 88, 240),
       Rgb(248, 120, 168)},
      {Rgb(116, 116, 116), Rgb(48, 48, 48), Rgb(140, 20, 20), Rgb(120, 48, 8), Rgb(176, 96, 32),
       Rgb(152, 120, 40), Rgb(200, 176, 120), Rgb(64, 120, 16), Rgb(24, 96, 48), Rgb(0, 136, 136),
       Rgb(24, 96, 160), Rgb(16, 40, 120), Rgb(72, 40, 160), Rgb(120, 40, 120), Rgb(252, 200, 200)},
  };
  Canvas c(150, 20);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 15; ++col) {
      uint32_t k = colours[row][col];
      c.Rect(col * 10, row * 10, 10, 10, k);
      // A darker rim on the right and bottom separates the swatches; the
      // top-left pixel, which the game reads, keeps the exact colour.
      c.Rect(col * 10 + 9, row * 10, 1, 10, Shade(k, 0.6f));
      c.Rect(col * 10, row * 10 + 9, 10, 1, Shade(k, 0.6f));
    }
  return c;
}

namespace {

// What the tube lays over one pixel of the 588 x 448 play area: every other
// row dark between the scan lines, every third column dark where the
// aperture mask's wires stand, a faint blue-grey glow of lit glass strongest
// in the middle, and the edges and corners falling away like a curved tube.
// The game lays it on at a quarter of its strength for each CRT level, so
// the higher levels show the mask, glow and vignette plainly.
uint32_t CrtPixel(int x, int y) {
  constexpr float kW = 588, kH = 448;
  float dx = (x + 0.5f - kW / 2) / (kW / 2), dy = (y + 0.5f - kH / 2) / (kH / 2);
  float r2 = dx * dx + dy * dy;
  float scan = y % 2 ? 0.43f : 0;
  float mask = x % 3 == 2 ? 0.22f : 0;
  float edge = dx * dx * dx * dx + dy * dy * dy * dy;
  float vignette = std::min(0.6f, 0.12f * r2 + std::max(0.0f, edge - 0.45f) * 0.9f);
  float glow = std::max(0.0f, 0.16f * (1 - r2));
  // The glow laid first, then the dark of lines, wires and edges over it.
  float dark = 1 - (1 - scan) * (1 - mask) * (1 - vignette);
  float alpha = 1 - (1 - dark) * (1 - glow);
  if (alpha <= 0) return 0;
  float lit = (1 - dark) * glow / alpha;  // the glow's share of the colour
  auto channel = [&](float c) { return int(std::lround(c * lit)); };
  return Argb(int(std::lround(alpha * 255)), channel(72), channel(84), channel(110));
}

}  // namespace

Canvas CrtPicture() {
  // Made at the size it is shown, over the 588 x 448 play area, and never
  // filtered: each pixel is the tube's look over one pixel of the screen.
  constexpr int kW = 588, kH = 448;
  Canvas c(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) c.Set(x, y, CrtPixel(x, y));
  return c;
}

}  // namespace gen
