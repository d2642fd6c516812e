// Digests of the whole program's state: the game's (world/digest.h) with the
// front end's, and with everything only for looks.
#pragma once

#include <cstdint>

#include "world/digest.h"

// What the course of a game depends on: the flow, both riders, the arena,
// the waves and spawners, every object (bar decorative embers) and the
// game's random generator. Looks alone never change it.
uint64_t GameDigest();
// GameDigest and everything only for looks: every particle, the stars, the
// banner animations, the shake's direction, the cosmetic generator, and how
// the game is shown (window, filter, CRT level, debug view).
uint64_t FullDigest();
