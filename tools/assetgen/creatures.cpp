// Eggs (whole, then cracking open) and the pterodactyl.
#include <algorithm>

#include "assetgen.h"

namespace gen {

Sheet EggSheet(const Look& look) {
  // The egg's lowest row is row 7: that is where it rests on a ledge. The
  // solid shape is the one the game has always collided with; the look is
  // in the colours: the upper sides fall into shadow and the soft rim at the
  // top, so the light part is taller than wide and rounded at both ends,
  // lit from the upper left with a glint, shaded low and speckled.
  static const Grid egg[4] = {
      {
          "........",  //
          "...OO...",  //
          "..OLEO..",  //
          ".KLEESK.",  //
          ".OEESEO.",  //
          ".OSEEHO.",  //
          ".KHEHHK.",  //
          "..KKKK..",  //
      },
      {
          "........",  //
          "...OO...",  //
          "..OLEO..",  //
          ".KLEKSK.",  //
          ".OEKEEO.",  //
          ".OSEKHO.",  //
          ".KHEHHK.",  //
          "..KKKK..",  //
      },
      {
          "........",  //
          "...OO...",  //
          "..OKEO..",  //
          ".KLKKSK.",  //
          ".OKEEKO.",  //
          ".OSKKHO.",  //
          ".KHEHHK.",  //
          "..KKKK..",  //
      },
      {
          "........",  //
          "...KKK..",  //
          "..KCCCK.",  //
          ".KKCVVK.",  //
          ".LEKCKHK",  //
          ".HEKKKHK",  //
          ".KHESHK.",  //
          "..KKKK..",  //
      },
  };
  Pal pal{{'K', look.outline},  {'O', Mix(look.eggShade, look.outline, 0.45f)},
          {'E', look.egg},      {'H', look.eggShade},
          {'S', look.eggSpot},  {'L', Mix(look.egg, Rgb(255, 255, 255), 0.7f)},
          {'C', look.hatch[0]}, {'V', look.visor}};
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
// The wings are the widest thing in the arena, much wider than the body:
// the one flyer that is all wing and beak, and the one to fear.
Canvas Pterodactyl(const Look& look, bool gold, int wing) {
  uint32_t body = gold ? look.goldBody : look.pterBody;
  uint32_t skin = gold ? look.goldWing : look.pterWing;
  uint32_t belly = gold ? look.goldBelly : look.pterBelly;
  uint32_t far = Shade(skin, 0.62f), fold = Shade(skin, 0.8f);
  uint32_t bone = Mix(belly, Rgb(255, 255, 255), 0.35f);
  Canvas c(24, 16);
  // Each wing: shoulder, wrist, tip, then the scalloped trailing edge back
  // to the hip. The far wing is drawn first and darker, peeking past the
  // near one, so the beat reads as two wings.
  struct WingShape {
    float wrist[2], tip[2];
    std::vector<float> trail;  // tip to hip
  };
  static const WingShape nearWing[4] = {
      {{11.0f, 2.0f},
       {15.0f, 0.0f},
       {20.5f, 0.0f, 22.0f, 2.5f, 20.0f, 5.0f, 19.0f, 7.5f, 16.5f, 9.5f}},
      {{14.0f, 3.0f},
       {23.8f, 0.5f},
       {23.8f, 5.5f, 21.5f, 8.0f, 19.5f, 8.5f, 18.5f, 11.0f, 16.0f, 11.0f}},
      {{11.5f, 12.5f}, {14.0f, 16.0f}, {19.5f, 16.0f, 20.5f, 13.0f, 19.0f, 10.5f, 17.0f, 9.2f}},
      {{14.0f, 4.0f},
       {23.8f, 2.0f},
       {23.8f, 7.0f, 21.5f, 9.0f, 19.5f, 9.5f, 18.0f, 11.5f, 16.0f, 11.0f}},
  };
  static const WingShape farWing[4] = {
      {{8.5f, 3.0f}, {6.5f, 0.0f}, {10.0f, 0.5f, 12.5f, 3.0f, 13.0f, 7.0f}},
      {{13.0f, 2.5f}, {19.0f, 0.0f}, {17.5f, 2.5f, 15.0f, 6.5f}},
      {{9.5f, 12.0f}, {9.0f, 16.0f}, {12.0f, 15.0f, 13.5f, 10.5f}},
      {{13.0f, 3.5f}, {19.5f, 1.0f}, {17.5f, 3.5f, 15.0f, 7.0f}},
  };
  auto membrane = [&](const WingShape& w, float sx, float sy, uint32_t col) {
    std::vector<float> xy = {sx, sy, w.wrist[0], w.wrist[1], w.tip[0], w.tip[1]};
    xy.insert(xy.end(), w.trail.begin(), w.trail.end());
    c.Polygon(xy, col);
  };
  membrane(farWing[wing], 10.5f, 7.5f, far);
  membrane(nearWing[wing], 10.5f, 7.5f, skin);
  // A fold across the membrane from the wrist to the trailing edge, and the
  // long finger bone along the leading edge.
  const WingShape& w = nearWing[wing];
  size_t mid = w.trail.size() / 2 & ~size_t(1);
  c.Line(int(w.wrist[0]), int(w.wrist[1]), int(w.trail[mid]), int(w.trail[mid + 1]), fold);
  c.Line(11, 7, int(w.wrist[0]), int(w.wrist[1]), bone);
  c.Line(int(w.wrist[0]), int(w.wrist[1]), int(std::min(23.0f, w.tip[0])),
         int(std::min(15.0f, w.tip[1])), bone);
  // A lean body, long neck, head and the long beak pointing forward.
  c.Ellipse(12.5f, 8.5f, 4.0f, 1.8f, body);
  c.Ellipse(12.5f, 9.4f, 3.0f, 0.9f, belly);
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
