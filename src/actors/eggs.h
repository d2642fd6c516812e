// Eggs, the hatchlings that come out of them, and the riderless mounts that
// fetch a hatchling. A player collects an egg or a hatchling by touching it;
// left alone an egg hatches, a mount flies in from the far side, and the two
// become an enemy rider one rank above the one that laid the egg.
#pragma once

struct Obj;

// Object pass 0: eggs and hatchlings.
void UpdateEgg(Obj& o);
void DrawEgg(const Obj& o);
// Object pass 1.
void UpdateMount(Obj& o);
void DrawMount(const Obj& o);
