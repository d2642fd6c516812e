#include "actors/score.h"

#include <climits>
#include <cstdint>

#include "common/sound.h"
#include "world/game.h"
#include "world/sound.h"

void AddScore(int p, int points) {
  if (p < 0 || p > 1) return;
  int old = Game.Scores[p];
  // A score cannot run past what the counter holds.
  int64_t sum = int64_t{old} + points;
  int now = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
  Game.Scores[p] = now;

  bool crossed = now > 999999 && old <= 999999;
  for (int t = 980000; !crossed && t >= 20000; t -= 20000) crossed = now >= t && old < t;
  if (!crossed) return;
  // One life per call, however many thresholds it crosses.
  if (Game.Lives[p] <= 8) Game.Lives[p] += 1;
  PlaySfx(Snd1Up);
}
