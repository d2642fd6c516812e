#include "rules/arena.h"

#include "actors/hazards.h"
#include "common/flow.h"
#include "common/units.h"
#include "platform/platform.h"
#include "present/particles.h"
#include "present/stars.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/random.h"
#include "world/roster.h"

namespace {

void PlayDrawingState() {
  if (Flow.Windowed) {
    plat::SetOrigin(0, 0);
  } else {
    plat::SetOrigin(26, 16);
  }
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetColor(255, 255, 255);
  plat::SetScale(ScaleX, ScaleY);
}

bool StageSetChange() {
  return Waves.WaveTransition == 1 && OpensStageSet(Waves.Wave);
}

bool ChangeWithinSet() {
  return Waves.WaveTransition == 1 && OpensNextStage(Waves.Wave);
}

void DrawStage(int frame, float x, float y) {
  plat::DrawImage(WorldImage.get(), x, y, frame);
}

// The shake only moves the picture by a pixel, so its draws are cosmetic.
void DrawShakenStage(int now) {
  if (Arena.ShakeTime + 24 < now) {
    int dir = Arena.ShakeDir;
    while (dir == Arena.ShakeDir) dir = CosmeticRand(0, 3);
    Arena.ShakeDir = dir;
    Arena.ShakeCount = Arena.ShakeCount >= 5 ? -1 : Arena.ShakeCount + 1;
    Arena.ShakeTime = now;
  }
  static const int kOffsetX[4] = {0, 0, -1, 1};
  static const int kOffsetY[4] = {-1, 1, 0, 0};
  DrawStage(Arena.WorldFrame, static_cast<float>(kOffsetX[Arena.ShakeDir & 3]),
            static_cast<float>(kOffsetY[Arena.ShakeDir & 3]));
}

}  // namespace

void DrawArena() {
  int now = GameClock();
  PlayDrawingState();

  if ((Arena.WorldFrame >= 10 && Arena.WorldFrame <= 13) ||
      (Waves.Wave == 1 && Waves.WaveTransition == 1)) {
    DrawStarField();
    PlayDrawingState();
    // Below the bridge line the stars would show through the fading stages.
    if (Waves.WaveTransition == 1) {
      plat::SetColor(0, 0, 0);
      plat::DrawRect(0, 378, 588, 70);
      plat::SetColor(255, 255, 255);
    }
  }

  if (Arena.WorldFrame < 2) DrawLava();

  if (StageSetChange()) {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetAlpha(Arena.WorldFadeOut);
    DrawStage(Arena.WorldFrame, 0, 0);
    plat::SetAlpha(Arena.WorldFadeIn);
    DrawStage(Waves.Wave == 1 ? 0 : Arena.WorldFrame + 1, 0, 0);
  } else if (ChangeWithinSet()) {
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetAlpha(Arena.WorldFadeOut);
    DrawStage(Arena.WorldFrame, 0, 0);
    plat::SetAlpha(Arena.WorldFadeIn);
    DrawStage(Arena.WorldFrame + 1, 0, 0);
  } else if (Arena.ShakeCount == -1) {
    DrawStage(Arena.WorldFrame, 0, 0);
  } else {
    DrawShakenStage(now);
  }

  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
}

void DrawLava() {
  int now = GameClock();
  plat::SetColor(216, 40, 0);
  // The pools fade out with the last lava stage.
  plat::SetAlpha(Waves.Wave == 6 && Waves.WaveTransition == 1 ? Arena.WorldFadeOut : 1.0f);
  plat::SetScale(ScaleX, ScaleY);
  float top = static_cast<float>(Arena.LavaLevel + Arena.LavaBob);
  plat::DrawRect(0, top, 54, 27);
  plat::DrawRect(201 * ScaleX, top, 55, 27);

  // The bob holds still through transitions and resumes where it stopped.
  if (Arena.LavaBobTime + 499 < now) {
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
  plat::SetColor(255, 255, 255);
}

void DrawWaterOverlay() {
  bool waterFadingIn = Waves.Wave == 11 && Waves.WaveTransition == 1;
  if (!(Arena.WorldFrame >= 6 && Arena.WorldFrame <= 9) && !waterFadingIn) return;
  int now = GameClock();

  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  float alpha = 0.75f;
  if (waterFadingIn && Arena.WorldFadeIn < 0.75f) alpha = Arena.WorldFadeIn;
  if (Waves.Wave == 16 && Waves.WaveTransition == 1 && Arena.WorldFadeOut > 0 &&
      Arena.WorldFadeOut <= 0.75f) {
    alpha = Arena.WorldFadeOut;
  }
  plat::SetAlpha(alpha);
  plat::DrawImage(WaterImage.get(), 0, 0, Arena.WaterFrame);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);

  if (Arena.WaterTime + 199 < now) {
    Arena.WaterFrame = Arena.WaterFrame >= 2 ? 0 : Arena.WaterFrame + 1;
    Arena.WaterTime = now;
  }

  if (waterFadingIn) return;
  // Spray rising off both pools: blue, slow dots.
  float y = static_cast<float>(Arena.LavaLevel + Arena.LavaBob + 1);
  for (int i = 0; i < 2; ++i) {
    EmitParticle(static_cast<float>(CosmeticRand(0, 110)), y, 0, 4, 1);
    EmitParticle(static_cast<float>(CosmeticRand(517, 627)), y, 0, 4, 1);
  }
}

// Embers, snow and rain are looks only and draw from the cosmetic generator;
// the hazard spawners decide with the game's own.
void EmitAmbient() {
  if (Arena.WorldFrame <= 1) {
    if (Waves.Wave == 6 && Waves.WaveTransition == 1) return;
    if (CosmeticRand(1, 50) == 25) CreateLavaEmber();
    if (Waves.Wave == 3 || (Waves.Wave == 4 && Waves.WaveTransition == 0)) SpawnSpark(1);
  } else if (Arena.WorldFrame <= 5) {
    if (CosmeticRand(1, 5) == 3) EmitParticle(0, 0, 0, 7, 0);
    if (Waves.Wave == 8 || (Waves.Wave == 9 && Waves.WaveTransition == 0)) SpawnIcicle();
  } else if (Arena.WorldFrame <= 9) {
    if (CosmeticRand(1, 3) == 2) EmitParticle(0, 0, 0, 8, 0);
    if (Waves.Wave == 13 || (Waves.Wave == 14 && Waves.WaveTransition == 0)) SpawnRock();
  } else if (Arena.WorldFrame <= 13) {
    if (Waves.Wave == 18 || (Waves.Wave == 19 && Waves.WaveTransition == 0)) SpawnComet();
  }
}
