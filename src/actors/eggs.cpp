#include "actors/eggs.h"

#include "actors/object.h"
#include "arena/graphics.h"

void RenderEgg(Obj& o) {
  DrawObjFrame(EggImage.get(), o, o.F);
}

void RenderMount(Obj& o) {
  DrawObjFrame(o.HC2 == 2 ? MountsImage.get() : MountImage.get(), o, o.F);
}
