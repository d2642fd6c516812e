// 64-bit digests of the game's state, so that two runs can be compared frame
// by frame: recorded games replay with them, and tests prove determinism.
#pragma once

#include <cstdint>

// What the course of a game depends on: the flow, both riders, the arena,
// the waves and spawners, every object (bar decorative embers) and the
// game's random generator. Looks alone never change it.
uint64_t GameDigest();
// GameDigest without the front end's part (the menus, the score table): what
// the game's value alone holds of a game's course.
uint64_t PlayDigest();
// GameDigest and everything only for looks: every particle, the stars, the
// banner animations, the shake's direction, the cosmetic generator, and how
// the game is shown (window, filter, CRT level, debug view).
uint64_t FullDigest();
