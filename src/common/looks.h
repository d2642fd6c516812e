// The presentation's own generator: particle spreads and flickers, the star
// field. It is no part of the game's state, so drawing, or not drawing, a
// frame never changes what a step draws from the game's generators.
#pragma once

#include <cstdint>

#include "platform/system.h"

void SeedLooks(uint32_t seed);
int LooksRand(int a, int b);
float LooksRnd(float a, float b);
// Where it stands, for the full digest.
uint64_t LooksState();
