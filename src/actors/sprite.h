// Drawing an object's picture the way most kinds do.
#pragma once

#include "world/state.h"

namespace plat {
struct Image;
}

// Draws a frame of an object's picture at its truncated position: alpha
// blending, play scale, white.
void DrawObjFrame(const plat::Image* image, const Obj& o, int frame, float alpha = 1);
