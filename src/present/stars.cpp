#include "present/stars.h"

#include <cmath>

#include "common/flow.h"
#include "common/looks.h"
#include "common/units.h"
#include "platform/system.h"
#include "world/game.h"

std::vector<Star> StarField;
plat::ImagePtr StarImage, StarImageCentred;

plat::ImagePtr MakeStarImage() {
  plat::ImagePtr image = plat::CreateImage(64, 64, 1, 0);
  float ox, oy;
  plat::GetOrigin(ox, oy);
  plat::SetOrigin(0, 0);  // the glow is painted and grabbed at the screen's corner
  plat::SetScale(1, 1);
  plat::EndCatchUp();  // painted to be grabbed, even in a step that is not shown
  plat::Cls();
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(0.05f);
  for (int i = 1; i <= 32; ++i) {
    int g = 620 - 20 * (i - 1);
    plat::SetColor(g, g, g);
    plat::DrawOval(static_cast<float>(32 - i), static_cast<float>(32 - i),
                   static_cast<float>(2 * i), static_cast<float>(2 * i));
  }
  plat::SetLineWidth(3);
  plat::SetColor(178, 178, 178);
  plat::SetAlpha(0.125f);
  plat::DrawLine(32, 0, 32, 64);
  plat::DrawLine(8, 32, 56, 32);
  plat::SetLineWidth(1);
  plat::DrawLine(32, 4, 32, 60);
  plat::DrawLine(12, 32, 52, 32);
  plat::DrawLine(4, 4, 60, 60);
  plat::DrawLine(60, 4, 4, 60);
  plat::GrabImage(*image, 0, 0, 0);
  plat::Cls();
  plat::SetColor(255, 255, 255);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetOrigin(ox, oy);
  return image;
}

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
  if (fade != 0) {
    // A faded star stays all but invisible until it is seeded again.
    fade = fade > 0.005f ? fade - 0.005f : 0.001f;
  }
  zPos -= std::fabs(speed * zVel);
  x = 256 * xPos / zPos;
  y = 256 * yPos / zPos;
  intensity = 1 - 0.001f * zPos;
  bool gone = zPos < 1 || zPos > 1000 || x < -1 || x > 1 || y < -1 || y > 1;
  // Elsewhere (the stars flying off as the space stages give way to lava)
  // a star that leaves is not brought back.
  if (gone && Arena.WorldFrame >= 10 && Arena.WorldFrame <= 13) init();
}

void Star::render() const {
  int halfW = plat::GraphicsWidth() / 2, halfH = plat::GraphicsHeight() / 2;
  plat::SetOrigin(static_cast<float>(halfW), static_cast<float>(halfH));
  float s = size * intensity * 0.6f;
  plat::SetScale(s, s);
  plat::SetRotation(0);
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(fade != 0 ? fade : 1.25f * intensity);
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

void AdvanceStars() {
  for (Star& star : StarField) star.update(Flow.StarSpeed);
}

void DrawStarField() {
  for (const Star& star : StarField) star.render();
}

void SeedStars() {
  for (Star& star : StarField) star.init();
}

void FadeStars() {
  for (Star& star : StarField) star.fadeStar();
}
