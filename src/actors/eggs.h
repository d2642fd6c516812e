// Eggs, the hatchlings that come out of them, and the riderless mounts that
// fetch a hatchling. A player collects an egg or a hatchling by touching it;
// left alone an egg hatches, a mount flies in from the far side, and the two
// become an enemy rider one rank above the one that laid the egg.
#pragma once

struct Obj;

void RenderEgg(Obj& o);    // object pass 0: eggs and hatchlings
void RenderMount(Obj& o);  // object pass 1
