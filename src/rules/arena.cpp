/*
 * Runs the arena's own per-step motion from the game clock, each at its own interval: the lava bob
 * every 500 ms, the shake every 25 ms and the water frames every 200 ms. Each kind of motion keeps
 * its last time in Arena. It also emits the ambient particles and hazards for the current band of
 * WorldFrame.
 */
#include "rules/arena.h"

#include "rules/hazards.h"
#include "world/clock.h"
#include "world/events.h"
#include "world/game.h"
#include "world/random.h"
#include "world/roster.h"

namespace {

bool WaterFadingIn() {
  return Waves.Wave == 11 && Waves.WaveTransition == 1;
}

// The bob holds still through transitions and resumes where it stopped.
void LavaBobStep(int now) {
  // In direction 0 the bob falls 0, -1, -2, -3, then turns. In direction 1 it rises back to 0,
  // then turns, so LavaBob stays within -3..0. The time is still stamped during a transition, so
  // the bob does not jump ahead afterwards.
  if (!(Arena.LavaBobTime + 499 < now)) return;
  if (Waves.WaveTransition == 0) {
    if (Arena.LavaBobDir == 0) {
      if (Arena.LavaBob < -2) {
        Arena.LavaBobDir = 1;
      } else {
        Arena.LavaBob -= 1;
      }
    } else {
      if (Arena.LavaBob < 0) {
        Arena.LavaBob += 1;
      } else {
        Arena.LavaBobDir = 0;
      }
    }
  }
  Arena.LavaBobTime = now;
}

// The shake only moves the picture by a pixel, so its direction is cosmetic.
void ShakeStep(int now) {
  if (!(Arena.ShakeTime + 24 < now)) return;
  int dir = Arena.ShakeDir;
  while (dir == Arena.ShakeDir) dir = CosmeticRand(0, 3);
  Arena.ShakeDir = dir;
  // The count runs 0 to 5 and then becomes -1; ArenaStep stops shaking at -1.
  Arena.ShakeCount = Arena.ShakeCount >= 5 ? -1 : Arena.ShakeCount + 1;
  Arena.ShakeTime = now;
}

}  // namespace

bool StageSetChange() {
  return Waves.WaveTransition == 1 && OpensStageSet(Waves.Wave);
}

bool ChangeWithinSet() {
  return Waves.WaveTransition == 1 && OpensNextStage(Waves.Wave);
}

bool WaterShows() {
  return (Arena.WorldFrame >= 6 && Arena.WorldFrame <= 9) || WaterFadingIn();
}

void ArenaStep() {
  int now = GameClock();
  if (Arena.WorldFrame < 2) LavaBobStep(now);
  if (!StageSetChange() && !ChangeWithinSet() && Arena.ShakeCount != -1) ShakeStep(now);
}

void WaterStep() {
  if (!WaterShows()) return;
  int now = GameClock();
  if (Arena.WaterTime + 199 < now) {
    // The overlay cycles through frames 0, 1, 2.
    Arena.WaterFrame = Arena.WaterFrame >= 2 ? 0 : Arena.WaterFrame + 1;
    Arena.WaterTime = now;
  }
  if (WaterFadingIn()) return;
  // Spray rising off both pools: blue, slow dots.
  float y = static_cast<float>(Arena.LavaLevel + Arena.LavaBob + 1);
  for (int i = 0; i < 2; ++i) {
    // Each step emits four dots, two from each pool. The left pool spans x 0..110 and the right
    // pool x 517..627.
    EmitParticle(static_cast<float>(CosmeticRand(0, 110)), y, 0, Particle::kRisingDot, 1);
    EmitParticle(static_cast<float>(CosmeticRand(517, 627)), y, 0, Particle::kRisingDot, 1);
  }
}

// Embers, snow and rain are looks only and draw from the cosmetic generator;
// the hazard spawners decide with the game's own.
void EmitAmbient() {
  // WorldFrame bands: 0-1 lava, 2-5 snow, 6-9 rain, 10-13 comets. Embers come at 1 in 50 per step,
  // snowflakes at 1 in 5 and raindrops at 1 in 3. Each band's hazard spawns in its first wave, and
  // in the next wave only outside a transition.
  if (Arena.WorldFrame <= 1) {
    if (Waves.Wave == 6 && Waves.WaveTransition == 1) return;
    if (CosmeticRand(1, 50) == 25) CreateLavaEmber();
    if (Waves.Wave == 3 || (Waves.Wave == 4 && Waves.WaveTransition == 0)) SpawnSpark(1);
  } else if (Arena.WorldFrame <= 5) {
    if (CosmeticRand(1, 5) == 3) EmitParticle(0, 0, 0, Particle::kSnowflake, 0);
    if (Waves.Wave == 8 || (Waves.Wave == 9 && Waves.WaveTransition == 0)) SpawnIcicle();
  } else if (Arena.WorldFrame <= 9) {
    if (CosmeticRand(1, 3) == 2) EmitParticle(0, 0, 0, Particle::kRaindrop, 0);
    if (Waves.Wave == 13 || (Waves.Wave == 14 && Waves.WaveTransition == 0)) SpawnRock();
  } else if (Arena.WorldFrame <= 13) {
    if (Waves.Wave == 18 || (Waves.Wave == 19 && Waves.WaveTransition == 0)) SpawnComet();
  }
}
