// The pterodactyl (and the gold one) that hunts players who take too long.
// Its flight arrives with the egg waves; until then it draws its first frame
// where it was made.
#pragma once

struct Obj;

void RenderPter(Obj& o);  // object pass 0
