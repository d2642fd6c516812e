#include "arena/hazards.h"

#include "actors/object.h"
#include "arena/graphics.h"
#include "common/units.h"
#include "platform/gfx.h"

namespace {

void DrawFrame(const plat::ImagePtr& image, const Obj& o, int frame) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetColor(255, 255, 255);
  plat::SetScale(ScaleX, ScaleY);
  plat::DrawImage(image.get(), static_cast<float>(Trunc(o.X)), static_cast<float>(Trunc(o.Y)),
                  frame);
}

}  // namespace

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
  plat::SetAlpha(1);
}

void RenderLavaFlame(Obj& o) {
  DrawFrame(FlameImage, o, o.F);
}

void RenderFireSpark(Obj& o) {
  DrawFrame(SparkImage, o, o.F + 9 * o.HC);
}

void RenderRock(Obj& o) {
  DrawFrame(RockImage, o, o.F);
}

void RenderIcicle(Obj& o) {
  DrawFrame(IcicleImage, o, o.F);
}

void RenderComet(Obj& o) {
  DrawFrame(CometImage, o, o.F);
}
