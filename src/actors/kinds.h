// Every kind of object, stepped and drawn. A step walks the objects in their
// order and updates each in its pass; the drawing walks them again in the
// same passes and only reads. Each kind's update and drawing sit side by
// side in the kind's own file.
#pragma once

#include "world/state.h"

// Pass 0 steps the enemy riders, eggs and the pterodactyl; pass 1 the warp
// flashes, riderless mounts and hazards. An update may remove its object
// (and others), make new ones and record the frame's events.
void UpdateObject(Obj& o, int pass);
void DrawObject(const Obj& o, int pass);
