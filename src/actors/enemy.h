// Enemy riders: bounders, hunters and shadows (ranks 0, 1 and 2). They
// materialise at an entry point, then walk and fly by the same ledges as the
// players, flap towards the player they chase, turn at walls and at each
// other, and joust with the players.
#pragma once

struct Obj;

// Object pass 0 of an enemy rider.
void UpdateEnemyRider(Obj& o);
void DrawEnemyRider(const Obj& o);

// Another active enemy rider (not `ident`) coming the other way near (x, y):
// plays the parry, turns that rider to `dir` and latches it; 1 when met.
int RidersMeet(int x, int y, int frame, int dir, int ident);
