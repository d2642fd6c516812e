// Eggs, the hatchlings that come out of them and the riderless mounts that
// fetch a hatchling. Their behaviour arrives with the egg waves; until then
// each draws its first frame where it was made (a laid or dropped egg sits
// still and counts as alive).
#pragma once

struct Obj;

void RenderEgg(Obj& o);    // object pass 0
void RenderMount(Obj& o);  // object pass 1
