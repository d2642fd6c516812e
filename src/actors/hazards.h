// The arena's hazards as objects: lava embers, the lava flames that burn the
// bottom bridges, fire sparks, rolling rocks, icicles and comets, all in
// object pass 1. Sparks, icicles, rocks and comets kill the first rider they
// touch. When they come is the rules' (rules/hazards.h).
#pragma once

#include "world/state.h"

void UpdateEmber(Obj& o);
void DrawEmber(const Obj& o);
void UpdateLavaFlame(Obj& o);
void DrawLavaFlame(const Obj& o);
void UpdateFireSpark(Obj& o);
void DrawFireSpark(const Obj& o);
void UpdateRock(Obj& o);
void DrawRock(const Obj& o);
void UpdateIcicle(Obj& o);
void DrawIcicle(const Obj& o);
void UpdateComet(Obj& o);
void DrawComet(const Obj& o);
