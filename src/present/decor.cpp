/*
 * DrawChampionFrame draws the banner, using the second picture when ShowNetBoard is 1. It then
 * advances the shared Decor animation by GameClock: the banner frame steps through 0..6 once more
 * than 119 ms have passed, and the border phase steps through 0..7 after 199 ms. The border is 22
 * dashes a side, for o from 0 to 588 in steps of 28. RestartChampionFrame zeroes both phases and
 * stamps both times with the current clock.
 */
#include "present/decor.h"

#include "common/flow.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "world/clock.h"
#include "world/graphics.h"

namespace {

const int kBorderColours[8][3] = {{251, 107, 29},  {232, 59, 59},   {200, 76, 12},  {122, 48, 69},
                                  {252, 167, 144}, {251, 255, 134}, {240, 188, 60}, {0, 173, 254}};

}  // namespace

void RestartChampionFrame() {
  Decor.ChampFrame = Decor.BorderPhase = 0;
  Decor.ChampAnimTime = Decor.BorderTime = GameClock();
}

void DrawChampionFrame() {
  plat::SetColor(255, 255, 255);
  plat::SetScale(1.001f, 1.001f);
  plat::DrawImage(Flow.ShowNetBoard == 1 ? Champ2Image.get() : ChampImage.get(), 161, 20,
                  Decor.ChampFrame);
  plat::SetScale(ScaleX, ScaleY);
  int now = GameClock();
  if (Decor.ChampAnimTime + 119 < now) {
    Decor.ChampFrame = Decor.ChampFrame >= 6 ? 0 : Decor.ChampFrame + 1;
    Decor.ChampAnimTime = now;
  }
  int e = Decor.BorderPhase;
  // f starts four colours away from e, wrapping within 0..7: e 5 gives f 1.
  int f = e + 4 > 7 ? e - 4 : e + 4;
  int g = e, h = e;
  for (int o = 0; o < 616; o += 28) {
    BorderColour(e);
    plat::DrawRect(static_cast<float>(o), 0, 14, 4);
    BorderColour(f);
    plat::DrawRect(static_cast<float>(588 - static_cast<int>(4 * ScaleX)), static_cast<float>(o), 4,
                   14);
    BorderColour(h);
    plat::DrawRect(0, static_cast<float>(o), 4, 14);
    BorderColour(g);
    plat::DrawRect(static_cast<float>(o), static_cast<float>(448 - static_cast<int>(4 * ScaleY)),
                   14, 4);
    // Top and right colours advance one index per dash and left and bottom step back one, each
    // wrapping within 0..7.
    e = e == 7 ? 0 : e + 1;
    f = f == 7 ? 0 : f + 1;
    g = g == 0 ? 7 : g - 1;
    h = h == 0 ? 7 : h - 1;
  }
  if (Decor.BorderTime + 199 < now) {
    Decor.BorderPhase = Decor.BorderPhase >= 7 ? 0 : Decor.BorderPhase + 1;
    Decor.BorderTime = now;
  }
}

void BorderColour(int i) {
  // An index outside 0..7 leaves the colour in force.
  if (i < 0 || i > 7) return;
  plat::SetColor(kBorderColours[i][0], kBorderColours[i][1], kBorderColours[i][2]);
}
