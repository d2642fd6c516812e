/*
 * Sends each draw to one of the two generators in Random, so cosmetic draws never move the game
 * generator's sequence.
 */
#include "world/random.h"

#include "world/game.h"

void SeedRandom(const plat::Seeds& seeds) {
  Random.Game.Seed(seeds.game, 54);
  Random.Cosmetic.Seed(seeds.cosmetic, 1013);
}

int Rand(int a, int b) {
  return Random.Game.Int(a, b);
}
float Rnd(float a, float b) {
  return Random.Game.Float(a, b);
}
int CosmeticRand(int a, int b) {
  return Random.Cosmetic.Int(a, b);
}
float CosmeticRnd(float a, float b) {
  return Random.Cosmetic.Float(a, b);
}
