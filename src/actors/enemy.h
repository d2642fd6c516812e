// Enemy riders: bounders, hunters and shadows.
#pragma once

struct Obj;

// Object pass 0 of an enemy rider: materialise, or walk, fly, turn and joust.
void RenderEnemyRider(Obj& o);
