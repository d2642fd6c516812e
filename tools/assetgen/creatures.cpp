// Eggs (whole, then cracking open) and the pterodactyl.
#include "assetgen.h"

namespace gen {

Sheet EggSheet(const Look& look) {
  // The egg's lowest row is row 7: that is where it rests on a ledge.
  static const Grid egg[4] = {
      {
          "........",  //
          "...KK...",  //
          "..KEEK..",  //
          ".KEWEHK.",  //
          ".KEEEHK.",  //
          ".KSEEHK.",  //
          ".KEESHK.",  //
          "..KKKK..",  //
      },
      {
          "........",  //
          "...KK...",  //
          "..KEEK..",  //
          ".KEWKHK.",  //
          ".KEKEHK.",  //
          ".KSEKHK.",  //
          ".KEESHK.",  //
          "..KKKK..",  //
      },
      {
          "........",  //
          "...KK...",  //
          "..KEKK..",  //
          ".KKWKHK.",  //
          ".KEKEKK.",  //
          ".KKEKHK.",  //
          ".KEKSHK.",  //
          "..KKKK..",  //
      },
      {
          "........",  //
          "...KKK..",  //
          "..KCCCK.",  //
          ".KKCVVK.",  //
          ".KEKCKHK",  //
          ".KEKKKHK",  //
          ".KEESHK.",  //
          "..KKKK..",  //
      },
  };
  Pal pal{{'K', look.outline}, {'E', look.egg},      {'H', look.eggShade}, {'S', look.eggSpot},
          {'W', 0xffffffff},   {'C', look.hatch[0]}, {'V', look.visor}};
  std::vector<Canvas> f;
  for (auto& g : egg) {
    Canvas c(8, 8);
    c.Draw(0, 0, g, pal);
    f.push_back(c);
  }
  return MakeSheet(f);
}

namespace {

// One pterodactyl frame facing left; `wing` 0 up, 1 level, 2 down, 3 level.
Canvas Pterodactyl(const Look& look, bool gold, int wing) {
  uint32_t body = gold ? look.goldBody : look.pterBody;
  uint32_t skin = gold ? look.goldWing : look.pterWing;
  uint32_t belly = gold ? look.goldBelly : look.pterBelly;
  Canvas c(24, 16);
  // Wing membrane first, so the body sits over its root.
  static const float tips[4][2] = {{15, 0}, {22, 4}, {17, 15.5f}, {22, 6}};
  float tx = tips[wing][0], ty = tips[wing][1];
  c.Polygon({9.5f, 7.5f, tx, ty, 15.5f, 8.5f}, skin);
  c.Polygon({11.0f, 8.0f, (tx + 12.5f) / 2 + 1, (ty + 8) / 2, 14.5f, 8.5f}, Shade(skin, 0.8f));
  // Body, long neck, head and the long beak pointing forward.
  c.Ellipse(12.5f, 8.5f, 4.5f, 2.0f, body);
  c.Ellipse(12.5f, 9.5f, 3.5f, 1.0f, belly);
  c.Polygon({6.5f, 6.5f, 10.0f, 7.5f, 9.5f, 9.0f, 6.5f, 8.0f}, body);
  c.Ellipse(5.5f, 6.5f, 2.0f, 1.6f, body);
  c.Polygon({4.5f, 5.5f, 0.0f, 7.0f, 0.0f, 7.6f, 4.5f, 7.5f}, belly);
  c.Set(1, 7, body);  // open jaw line
  c.Set(2, 7, body);
  // Crest sweeping back from the skull.
  c.Polygon({5.0f, 5.0f, 10.5f, 3.0f, 7.0f, 6.0f}, body);
  // Tail with a diamond tip, and short legs.
  c.Line(16, 9, 20, 10, body);
  c.Set(21, 10, skin);
  c.Set(22, 10, skin);
  c.Set(21, 9, skin);
  c.Set(21, 11, skin);
  c.Line(12, 10, 13, 12, body);
  c.Line(14, 10, 15, 12, body);
  c.Outline(look.outline);
  c.Set(5, 6, look.pterEye);
  return c;
}

}  // namespace

Sheet PterSheet(const Look& look, bool gold) {
  std::vector<Canvas> left;
  for (int w = 0; w < 4; ++w) left.push_back(Pterodactyl(look, gold, w));
  std::vector<Canvas> f = left;                    // 0..3 flying left
  for (auto& c : left) f.push_back(c.Mirrored());  // 4..7 flying right
  // Dying: tumbling belly up, darkened.
  Canvas dead(24, 16);
  const Canvas& glide = left[1];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      uint32_t p = glide.Get(x, 15 - y);
      if (AlphaOf(p)) dead.Set(x, y, Mix(p, Rgb(255, 255, 255), 0.35f));
    }
  f.push_back(dead);
  f.push_back(dead.Mirrored());
  return MakeSheet(f);
}

}  // namespace gen
