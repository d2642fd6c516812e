// The object list's own operations (objects are made by Obj::Create, in the
// game's state).
#pragma once

#include "world/state.h"

// Takes an object out of ObjList and counts it off. Safe during a walk of the
// list; removing an object twice does nothing the second time.
void RemoveObj(Obj* o);

// Empties ObjList (the end of a game, a new arena).
void ClearObjects();

// The object being stepped, or the one made last (CurObj); null for none.
Obj* CurrentObject();
