#include "present/stars.h"

#include <cmath>

#include "common/flow.h"
#include "common/units.h"
#include "platform/system.h"
#include "present/looks.h"
#include "world/game.h"
#include "world/graphics.h"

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
  xPos = LooksRnd(-1, 1);
  yPos = LooksRnd(-1, 1);
  zPos = LooksRnd(900, 1000);
  zVel = LooksRnd(1, 5);
  size = LooksRnd(0.1f, 0.3f);
  // Stars seeded in wave 1 stay all but invisible until their first re-seed.
  fade = Waves.Wave == 1 ? 0.001f : 0;
  if (LooksRand(0, 100) == 0) size *= 3;
}

void Star::update(float speed) {
  zPos -= std::fabs(speed * zVel);
  x = 256 * xPos / zPos;
  y = 256 * yPos / zPos;
  intensity = 1 - 0.001f * zPos;
  bool gone = zPos < 1 || zPos > 1000 || x < -1 || x > 1 || y < -1 || y > 1;
  // Elsewhere (the stars flying off as the space stages give way to lava)
  // a star that leaves is not brought back.
  if (gone && Arena.WorldFrame >= 10 && Arena.WorldFrame <= 13) init();
}

void Star::render() {
  int halfW = plat::GraphicsWidth() / 2, halfH = plat::GraphicsHeight() / 2;
  plat::SetOrigin(static_cast<float>(halfW), static_cast<float>(halfH));
  float s = size * intensity * 0.6f;
  plat::SetScale(s, s);
  plat::SetRotation(0);
  plat::SetBlend(plat::LIGHTBLEND);
  if (fade != 0) {
    plat::SetAlpha(fade);
    // A faded star stays all but invisible until it is seeded again.
    fade = fade > 0.005f ? fade - 0.005f : 0.001f;
  } else {
    plat::SetAlpha(1.25f * intensity);
  }
  int shade = Trunc(255 * intensity);
  plat::SetColor(shade, shade, 255);
  plat::DrawImage(image.get(), halfW * x, halfH * y, 0);
  plat::SetOrigin(0, 0);
  plat::SetScale(ScaleX, ScaleY);
}

void CreateStarField() {
  StarImage = MakeStarImage();
  StarImageCentred = MakeStarImage();
  plat::MidHandleImage(*StarImageCentred);
  StarField.clear();
  StarField.reserve(300);
  for (int i = 0; i < 300; ++i) StarField.push_back(Star::Create(StarImageCentred));
}

void DrawStarField() {
  for (Star& star : StarField) {
    star.update(Flow.StarSpeed);
    star.render();
  }
}
