/*
 * Draws one frame with alpha blending, the given alpha, a white tint and play scale, then puts
 * alpha back to 1 for later draws.
 */
#include "actors/sprite.h"

#include "common/units.h"
#include "platform/gfx.h"

void DrawObjFrame(const plat::Image* image, const Obj& o, int frame, float alpha) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(alpha);
  plat::SetColor(255, 255, 255);
  plat::SetScale(ScaleX, ScaleY);
  plat::DrawImage(image, static_cast<float>(Trunc(o.X)), static_cast<float>(Trunc(o.Y)), frame);
  plat::SetAlpha(1);
}
