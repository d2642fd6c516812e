#include "actors/pter.h"

#include "actors/object.h"
#include "arena/graphics.h"
#include "common/units.h"
#include "platform/gfx.h"

void RenderPter(Obj& o) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(o.Alp);
  plat::SetColor(255, 255, 255);
  plat::SetScale(ScaleX, ScaleY);
  plat::DrawImage(o.HC2 == 1 ? GoldImage.get() : PterImage.get(), static_cast<float>(Trunc(o.X)),
                  static_cast<float>(Trunc(o.Y)), o.F);
  plat::SetAlpha(1);
}
