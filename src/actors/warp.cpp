/*
 * Runs the warp flash's life: it brightens to half alpha while sending up a dot each frame, then
 * fades and removes itself. Its draw adds the picture to the screen at the current alpha.
 */
#include "actors/warp.h"

#include "common/units.h"
#include "platform/gfx.h"
#include "world/events.h"
#include "world/graphics.h"
#include "world/object.h"
#include "world/random.h"

void UpdateWarpFlash(Obj& o) {
  if (o.D == 0) {
    if (o.Alp < 0.5f) {
      o.Alp += 0.02f;
    } else {
      o.D = 1;
    }
    // Where the dot rises is decoration only.
    float x = static_cast<float>(Trunc(Trunc(CosmeticRand(0, 23) * ScaleX) + o.X));
    float y = static_cast<float>(Trunc(Trunc(33 * ScaleY) + o.Y));
    EmitParticle(x, y, 0, 4, 0);
  }
  // This is not an else, so the frame that sets D to 1 also takes the first fade-out step.
  if (o.D != 0) {
    if (o.Alp > 0) {
      o.Alp -= 0.02f;
    } else {
      RemoveObj(&o);
    }
  }
}

void DrawWarpFlash(const Obj& o) {
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(o.Alp);
  plat::SetScale(ScaleX, ScaleY);
  plat::DrawImage(WarpImage.get(), o.X, o.Y);
  plat::SetBlend(plat::ALPHABLEND);
}
