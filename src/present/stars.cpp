#include "present/stars.h"

#include "arena/graphics.h"
#include "arena/state.h"
#include "platform/system.h"

std::vector<Star> StarField;

Star Star::Create(const plat::ImagePtr& image) {
  Star star;
  star.init();
  star.image = image;
  return star;
}

// Stars are decoration: they draw from the cosmetic generator so they never
// change the course of a game.
void Star::init() {
  xPos = plat::CosmeticRnd(-1, 1);
  yPos = plat::CosmeticRnd(-1, 1);
  zPos = plat::CosmeticRnd(900, 1000);
  zVel = plat::CosmeticRnd(1, 5);
  size = plat::CosmeticRnd(0.1f, 0.3f);
  // Stars seeded in wave 1 stay all but invisible until their first re-seed.
  fade = Waves.Wave == 1 ? 0.001f : 0;
  if (plat::CosmeticRand(0, 100) == 0) size *= 3;
}

void CreateStarField() {
  StarImage = MakeStarImage();
  StarImageCentred = MakeStarImage();
  plat::MidHandleImage(*StarImageCentred);
  StarField.clear();
  StarField.reserve(300);
  for (int i = 0; i < 300; ++i) StarField.push_back(Star::Create(StarImageCentred));
}

void DrawStarField() {}
