// The object list's own operations (objects are made by Obj::Create, in the
// game's state).
#pragma once

#include "world/state.h"

namespace plat {
struct Image;
}

// Takes an object out of ObjList and counts it off. Safe during a walk of the
// list; removing an object twice does nothing the second time.
void RemoveObj(Obj* o);

// Empties ObjList (the end of a game, a new arena).
void ClearObjects();

// Draws a frame of an object's picture at its truncated position: alpha
// blending, play scale, white.
void DrawObjFrame(const plat::Image* image, const Obj& o, int frame, float alpha = 1);

// The warp flash's pass 1: it brightens, sheds rising dots, and fades away.
void RenderWarpFlash(Obj& o);
