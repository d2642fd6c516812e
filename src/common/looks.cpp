/*
 * Keeps one generator in this file behind free functions, so presentation draws never touch the
 * game's generators.
 */
#include "common/looks.h"

namespace {

plat::Rng gLooks;

}  // namespace

void SeedLooks(uint32_t seed) {
  gLooks.Seed(seed, 2027);
}

int LooksRand(int a, int b) {
  return gLooks.Int(a, b);
}

float LooksRnd(float a, float b) {
  return gLooks.Float(a, b);
}

uint64_t LooksState() {
  return gLooks.state;
}
