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
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return digits;
}

}  // namespace

void DrawScore(int p) {
  if (p != 0 && p != 1) {
    plat::SetColor(255, 255, 255);
    return;
  }
  int lives = Game.Lives[p] < 9 ? Game.Lives[p] : 9;
  int row = Trunc(193 * ScaleY);
  if (p == 0) {
    bool gold = Settings.GfxSet == 1;
    plat::SetColor(gold ? 240 : 252, gold ? 188 : 252, gold ? 60 : 252);
    DrawFontText(SixDigits(Game.Scores[0]), Trunc(49 * ScaleX), row);
    plat::SetColor(gold ? 240 : 252, gold ? 188 : 252, gold ? 60 : 252);
    DrawFontText(">=" + std::to_string(lives), Trunc(96 * ScaleX), row);
  } else {
    plat::SetColor(0, 232, 216);
    DrawFontText(SixDigits(Game.Scores[1]), Trunc(137 * ScaleX), row);
    plat::SetColor(0, 232, 216);
    DrawFontText("^=" + std::to_string(lives), Trunc(184 * ScaleX), row);
  }
  plat::SetColor(255, 255, 255);
}

void DrawWaveBanner() {
  int now = GameClock();
  int start = Waves.WaveStartTime;
  if (start + 999 < now && now <= start + 3000) {
    if (Waves.Wave == 999) {
      DrawFontText("Game Over", -1, Trunc(154 * ScaleY));
      return;
    }
    int cycle = Waves.WaveCycle;
    std::string marks = cycle >= 1 && cycle <= 3 ? std::string(cycle, '&') : "";
    DrawFontText("Wave " + std::to_string(Waves.Wave) + marks, -1, Trunc(98 * ScaleY));
    if (Waves.Wave % 5 == 0) DrawFontText("Eggs Wave", -1, Trunc(114 * ScaleY));
  }
}
