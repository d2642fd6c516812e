#include "actors/pter.h"

#include "actors/object.h"
#include "arena/graphics.h"

void RenderPter(Obj& o) {
  DrawObjFrame(o.HC2 == 1 ? GoldImage.get() : PterImage.get(), o, o.F, o.Alp);
}
