/*
 * DrawScore places one player's zero-padded score at its logical x and the lives after it, both
 * scaled to the window. DrawWaveBanner shows its text only from 1 to 3 seconds after the wave
 * start by GameClock, and unlike DrawScore leaves the colour as DrawFontText has it.
 */
#include "present/hud.h"

#include <string>

#include "common/settings.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "present/text.h"
#include "world/clock.h"
#include "world/game.h"

namespace {

std::string SixDigits(int score) {
  std::string digits = std::to_string(score);
  // Longer scores stay whole: 1234567 keeps seven digits and pushes the lives 8 px further right.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return digits;
}

}  // namespace

void DrawScore(int p) {
  if (p != 0 && p != 1) {
    plat::SetColor(255, 255, 255);
    return;
  }
  int row = Trunc(193 * ScaleY);
  if (p == 0) {
    bool gold = Settings.GfxSet == 1;
    plat::SetColor(gold ? 240 : 252, gold ? 188 : 252, gold ? 60 : 252);
  } else {
    plat::SetColor(0, 232, 216);
  }
  // Each player's score, then a clear gap, then the lives; the scores sit
  // far enough apart that a seven-digit score and a row of icons still never
  // touch the other player's.
  int x = kHudScoreX[p];
  std::string digits = SixDigits(Game.Scores[p]);
  DrawFontText(digits, Trunc(x * ScaleX), row);
  std::string icon = p == 0 ? ">" : "^";
  // Lives above 99 show as 99. Up to 4 lives draw that many icons 9 px apart, and more draw one
  // icon with "=" and the count, so 12 lives give ">=12". Zero or fewer draw no icons.
  int lives = Game.Lives[p] < kHudMostLives ? Game.Lives[p] : kHudMostLives;
  // With six digits player 0's lives start at 31 + 48 + 6 = 85 logical px.
  int lx = x + 8 * static_cast<int>(digits.size()) + kHudLivesGap;
  if (lives <= kHudLifeIcons) {
    for (int i = 0; i < lives; ++i)
      DrawFontText(icon, Trunc((lx + i * kHudIconPitch) * ScaleX), row);
  } else {
    DrawFontText(icon + "=" + std::to_string(lives), Trunc(lx * ScaleX), row);
  }
  plat::SetColor(255, 255, 255);
}

void DrawWaveBanner() {
  int now = GameClock();
  int start = Waves.WaveStartTime;
  // The window is (start+999, start+3000], that is 1000 to 3000 ms in.
  if (start + 999 < now && now <= start + 3000) {
    if (Waves.Wave == 999) {
      DrawFontText("Game Over", -1, Trunc(154 * ScaleY));
      return;
    }
    int cycle = Waves.WaveCycle;
    // One "&" for each cycle from 1 to 3; any other cycle adds none.
    std::string marks = cycle >= 1 && cycle <= 3 ? std::string(cycle, '&') : "";
    DrawFontText("Wave " + std::to_string(Waves.Wave) + marks, -1, Trunc(98 * ScaleY));
    if (Waves.Wave % 5 == 0) DrawFontText("Eggs Wave", -1, Trunc(114 * ScaleY));
  }
}
