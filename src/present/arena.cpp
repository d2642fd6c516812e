/*
 * DrawArena builds the background in layers: stars, which need their own drawing state, so
 * PlayDrawingState is applied again after them; lava while the stage frame is below 2; then the
 * stage picture. A change between stage sets cross-fades the outgoing and incoming frames with
 * alpha blending, and a change within a set does so with light blending. Otherwise the stage is
 * drawn plain, or one pixel off while shaking. The functions end in alpha blending at alpha 1, or,
 * for DrawLava, with the colour back at white.
 */
#include "present/arena.h"

#include "common/flow.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "present/stars.h"
#include "rules/arena.h"
#include "world/game.h"
#include "world/graphics.h"

namespace {

// Windowed play draws from the corner; otherwise everything is offset by (26, 16).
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

void DrawStage(int frame, float x, float y) {
  plat::DrawImage(WorldImage.get(), x, y, frame);
}

}  // namespace

bool StarsShow() {
  // Stars show on stage frames 10 to 13, and during wave 1's transition.
  return (Arena.WorldFrame >= 10 && Arena.WorldFrame <= 13) ||
         (Waves.Wave == 1 && Waves.WaveTransition == 1);
}

void DrawArena() {
  PlayDrawingState();

  if (StarsShow()) {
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
    // During wave 1 the incoming picture is frame 0 rather than the next frame.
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
    // ShakeDir's low two bits pick up, down, left or right by one pixel: ShakeDir 6 gives index 2,
    // so x -1 and y 0.
    static const int kOffsetX[4] = {0, 0, -1, 1};
    static const int kOffsetY[4] = {-1, 1, 0, 0};
    DrawStage(Arena.WorldFrame, static_cast<float>(kOffsetX[Arena.ShakeDir & 3]),
              static_cast<float>(kOffsetY[Arena.ShakeDir & 3]));
  }

  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
}

void DrawLava() {
  plat::SetColor(216, 40, 0);
  // The pools fade out with the last lava stage.
  plat::SetAlpha(Waves.Wave == 6 && Waves.WaveTransition == 1 ? Arena.WorldFadeOut : 1.0f);
  plat::SetScale(ScaleX, ScaleY);
  float top = static_cast<float>(Arena.LavaLevel + Arena.LavaBob);
  plat::DrawRect(0, top, 54, 27);
  plat::DrawRect(201 * ScaleX, top, 55, 27);
  plat::SetColor(255, 255, 255);
}

void DrawWaterOverlay() {
  if (!WaterShows()) return;
  bool waterFadingIn = Waves.Wave == 11 && Waves.WaveTransition == 1;
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  float alpha = 0.75f;
  // Alpha is capped at 0.75. In wave 11's transition it follows WorldFadeIn up to 0.75, so a
  // WorldFadeIn of 0.3 draws at 0.3. In wave 16's transition it follows WorldFadeOut once that is
  // in (0, 0.75].
  if (waterFadingIn && Arena.WorldFadeIn < 0.75f) alpha = Arena.WorldFadeIn;
  if (Waves.Wave == 16 && Waves.WaveTransition == 1 && Arena.WorldFadeOut > 0 &&
      Arena.WorldFadeOut <= 0.75f) {
    alpha = Arena.WorldFadeOut;
  }
  plat::SetAlpha(alpha);
  plat::DrawImage(WaterImage.get(), 0, 0, Arena.WaterFrame);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
}
