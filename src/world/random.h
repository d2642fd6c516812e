// The game's two random generators. Rand and Rnd decide the course of a
// game; CosmeticRand and CosmeticRnd decide only looks a step makes (where
// an ember leaps, whether a skid throws sparks), so a change to a decoration
// never changes a game. Both live in the game's state: a saved game draws
// again what it drew.
#pragma once

#include "platform/system.h"

// Seeds both as a run starts.
void SeedRandom(const plat::Seeds& seeds);

// An inclusive integer draw; a chance of 1 in n is Rand(1, n) equal to a
// fixed value.
int Rand(int a, int b);
// A float draw in [a, b).
float Rnd(float a, float b);
int CosmeticRand(int a, int b);
float CosmeticRnd(float a, float b);
