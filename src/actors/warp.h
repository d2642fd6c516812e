// The warp flash shown where a rider enters the arena (object pass 1): it
// brightens, sheds rising dots, and fades away.
#pragma once

#include "world/state.h"

void UpdateWarpFlash(Obj& o);
void DrawWarpFlash(const Obj& o);
