#include "arena/arena.h"

#include "arena/graphics.h"
#include "arena/waves.h"
#include "collide/collide.h"
#include "platform/platform.h"
#include "present/particles.h"
#include "present/stars.h"
#include "shell/shell.h"

int WorldFrame = 0;
int LavaLevel = 434;
int LavaBob = 0;
int LavaBobDir = 0;
int LavaBobTime = 0;

float WorldFadeOut = 0;
float WorldFadeIn = 0;
int ShakeCount = -1;
int ShakeDir = 0;
int ShakeTime = 0;
int WaterFrame = 0;
int WaterTime = 0;

namespace {

// Hooks for what the stages release but does not exist yet: lava embers and
// the hazards are objects and arrive with the object list.
void CreateLavaEmber() {}
void SpawnSpark(int) {}
void SpawnIcicle() {}
void SpawnRock() {}
void SpawnComet() {}

void PlayDrawingState() {
  if (Windowed) {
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
  return WaveTransition == 1 && (Wave == 1 || Wave == 6 || Wave == 11 || Wave == 16);
}

bool ChangeWithinSet() {
  if (WaveTransition != 1) return false;
  switch (Wave) {
    case 7:
    case 9:
    case 10:
    case 12:
    case 13:
    case 15:
    case 17:
    case 18:
    case 20:
      return true;
    default:
      return false;
  }
}

void DrawStage(int frame, float x, float y) {
  plat::DrawImage(WorldImage.get(), x, y, frame);
}

// The shake only moves the picture by a pixel, so its draws are cosmetic.
void DrawShakenStage(int now) {
  if (ShakeTime + 24 < now) {
    int dir = ShakeDir;
    while (dir == ShakeDir) dir = plat::CosmeticRand(0, 3);
    ShakeDir = dir;
    ShakeCount = ShakeCount >= 5 ? -1 : ShakeCount + 1;
    ShakeTime = now;
  }
  static const int kOffsetX[4] = {0, 0, -1, 1};
  static const int kOffsetY[4] = {-1, 1, 0, 0};
  DrawStage(WorldFrame, static_cast<float>(kOffsetX[ShakeDir & 3]),
            static_cast<float>(kOffsetY[ShakeDir & 3]));
}

}  // namespace

void CreateArenaState() {
  ResetArena();
  WorldFadeOut = 0;
  WorldFadeIn = 0;
  ShakeCount = -1;
  ShakeDir = 0;
  ShakeTime = 0;
  WaterFrame = 0;
  WaterTime = 0;
}

void ResetArena() {
  WorldFrame = 0;
  LavaLevel = static_cast<int>(217 * ScaleY);
  LavaBob = 0;
  LavaBobDir = 0;
  LavaBobTime = GameClock();
}

// The layers are rebuilt for every test, so the answer always comes from the
// stage on show at that moment.
bool PlatformHit(float x, float y, float w, float h) {
  return collide::ImageHitsRect(WorldImage.get(), 0, 0, WorldFrame, x, y, w, h);
}

void DrawArena() {
  int now = GameClock();
  PlayDrawingState();

  if ((WorldFrame >= 10 && WorldFrame <= 13) || (Wave == 1 && WaveTransition == 1)) {
    DrawStarField();
    PlayDrawingState();
    // Below the bridge line the stars would show through the fading stages.
    if (WaveTransition == 1) {
      plat::SetColor(0, 0, 0);
      plat::DrawRect(0, 378, 588, 70);
      plat::SetColor(255, 255, 255);
    }
  }

  if (WorldFrame < 2) DrawLava();

  if (StageSetChange()) {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetAlpha(WorldFadeOut);
    DrawStage(WorldFrame, 0, 0);
    plat::SetAlpha(WorldFadeIn);
    DrawStage(Wave == 1 ? 0 : WorldFrame + 1, 0, 0);
  } else if (ChangeWithinSet()) {
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetAlpha(WorldFadeOut);
    DrawStage(WorldFrame, 0, 0);
    plat::SetAlpha(WorldFadeIn);
    DrawStage(WorldFrame + 1, 0, 0);
  } else if (ShakeCount == -1) {
    DrawStage(WorldFrame, 0, 0);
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
  plat::SetAlpha(Wave == 6 && WaveTransition == 1 ? WorldFadeOut : 1.0f);
  plat::SetScale(ScaleX, ScaleY);
  float top = static_cast<float>(LavaLevel + LavaBob);
  plat::DrawRect(0, top, 54, 27);
  plat::DrawRect(201 * ScaleX, top, 55, 27);

  // The bob holds still through transitions and resumes where it stopped.
  if (LavaBobTime + 499 < now) {
    if (WaveTransition == 0) {
      if (LavaBobDir == 0) {
        if (LavaBob < -2) {
          LavaBobDir = 1;
        } else {
          LavaBob -= 1;
        }
      } else {
        if (LavaBob < 0) {
          LavaBob += 1;
        } else {
          LavaBobDir = 0;
        }
      }
    }
    LavaBobTime = now;
  }
  plat::SetColor(255, 255, 255);
}

void DrawWaterOverlay() {
  bool waterFadingIn = Wave == 11 && WaveTransition == 1;
  if (!(WorldFrame >= 6 && WorldFrame <= 9) && !waterFadingIn) return;
  int now = GameClock();

  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  float alpha = 0.75f;
  if (waterFadingIn && WorldFadeIn < 0.75f) alpha = WorldFadeIn;
  if (Wave == 16 && WaveTransition == 1 && WorldFadeOut > 0 && WorldFadeOut <= 0.75f) {
    alpha = WorldFadeOut;
  }
  plat::SetAlpha(alpha);
  plat::DrawImage(WaterImage.get(), 0, 0, WaterFrame);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);

  if (WaterTime + 199 < now) {
    WaterFrame = WaterFrame >= 2 ? 0 : WaterFrame + 1;
    WaterTime = now;
  }

  if (waterFadingIn) return;
  // Spray rising off both pools: blue, slow dots.
  float y = static_cast<float>(LavaLevel + LavaBob + 1);
  for (int i = 0; i < 2; ++i) {
    EmitParticle(static_cast<float>(plat::CosmeticRand(0, 110)), y, 0, 4, 1);
    EmitParticle(static_cast<float>(plat::CosmeticRand(517, 627)), y, 0, 4, 1);
  }
}

// Embers, snow and rain are looks only and draw from the cosmetic generator;
// the hazard spawners decide with the game's own.
void EmitAmbient() {
  if (WorldFrame <= 1) {
    if (Wave == 6 && WaveTransition == 1) return;
    if (plat::CosmeticRand(1, 50) == 25) CreateLavaEmber();
    if (Wave == 3 || (Wave == 4 && WaveTransition == 0)) SpawnSpark(1);
  } else if (WorldFrame <= 5) {
    if (plat::CosmeticRand(1, 5) == 3) EmitParticle(0, 0, 0, 7, 0);
    if (Wave == 8 || (Wave == 9 && WaveTransition == 0)) SpawnIcicle();
  } else if (WorldFrame <= 9) {
    if (plat::CosmeticRand(1, 3) == 2) EmitParticle(0, 0, 0, 8, 0);
    if (Wave == 13 || (Wave == 14 && WaveTransition == 0)) SpawnRock();
  } else if (WorldFrame <= 13) {
    if (Wave == 18 || (Wave == 19 && WaveTransition == 0)) SpawnComet();
  }
}

void StartShake() {
  ShakeCount = 0;
  ShakeTime = GameClock();
  ShakeDir = plat::CosmeticRand(0, 3);
}
