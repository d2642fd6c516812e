#include "actors/eggs.h"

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

void RenderEgg(Obj& o) {
  DrawFrame(EggImage, o, o.F);
}

void RenderMount(Obj& o) {
  DrawFrame(o.HC2 == 2 ? MountsImage : MountImage, o, o.F);
}
