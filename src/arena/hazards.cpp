/*
 * Hazard hooks for the arena. A wave change resets fire sparks and icicles. The bridge step jumps
 * straight to a set-up wave. The spawners do nothing. Each render case draws one frame of its
 * kind's image at the object, except embers, which are drawn as a 2x2 rectangle.
 */
#include "arena/hazards.h"

#include "actors/object.h"
#include "arena/graphics.h"
#include "arena/roster.h"
#include "arena/state.h"
#include "common/clock.h"
#include "common/units.h"
#include "platform/gfx.h"

void HazardsAtWaveChange() {
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kFireSpark) {
      o.F = 4;
      o.A = 2;
    } else if (o.ID == Obj::kIcicle) {
      o.F = 2;
      o.A = 2;
    }
  }
}

void CreateBridgeFlames() {
  int now = GameClock();
  Waves.WaveTransition = 0;
  Waves.WaveStartTime = now;
  Arena.WorldFrame = 1;
  WaveSetup(Waves.Wave);
}

void CreateLavaEmber() {}
void SpawnSpark(int) {}
void SpawnIcicle() {}
void SpawnRock() {}
void SpawnComet() {}

void RenderEmber(Obj& o) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(o.Alp);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(240, 188, 60);
  plat::DrawRect(static_cast<float>(Trunc(o.X)), static_cast<float>(Trunc(o.Y)), 2, 2);
  plat::SetColor(255, 255, 255);
  // Alpha is put back to 1 so later draws are not faded.
  plat::SetAlpha(1);
}

void RenderLavaFlame(Obj& o) {
  DrawObjFrame(FlameImage.get(), o, o.F);
}

void RenderFireSpark(Obj& o) {
  // Blocks of 9 frames: HC 1 with F 2 draws frame 11.
  DrawObjFrame(SparkImage.get(), o, o.F + 9 * o.HC);
}

void RenderRock(Obj& o) {
  DrawObjFrame(RockImage.get(), o, o.F);
}

void RenderIcicle(Obj& o) {
  DrawObjFrame(IcicleImage.get(), o, o.F);
}

void RenderComet(Obj& o) {
  DrawObjFrame(CometImage.get(), o, o.F);
}
