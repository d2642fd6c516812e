// The star field flown through on the space stages.
#pragma once

#include <vector>

#include "platform/gfx.h"

struct Star {
  float x = 0, y = 0;        // projected position, -1..1 across the view
  float xPos = 0, yPos = 0;  // position across the view
  float zPos = 0;            // depth, 1..1000 (far)
  float zVel = 0;            // speed towards the viewer
  float intensity = 0;
  float size = 0;
  plat::ImagePtr image;
  float fade = 0;  // above 0 while fading out: the alpha

  static Star Create(const plat::ImagePtr& image);
  // Seeds the star far away.
  void init();
  // Starts the fade-out, from the star's present brightness.
  void fadeStar() { fade = intensity; }
  // Moves the star `speed` times its own speed closer (and a fading one
  // dimmer); on the space stages a star that passes the viewer or leaves the
  // view is seeded afresh.
  void update(float speed);
  // Draws the glow at its projected place, bluer and smaller far away, under
  // additive blending (left on afterwards) with the origin back at (0, 0) and
  // the play scale.
  void render() const;
};

extern std::vector<Star> StarField;
// The glow picture of the stars, painted at start-up (the second has its
// handle at the centre).
extern plat::ImagePtr StarImage, StarImageCentred;

plat::ImagePtr MakeStarImage();
// Paints the star picture and seeds the 300 stars.
void CreateStarField();
// Moves every star on by StarSpeed (while they show: see DrawArena).
void AdvanceStars();
// Draws every star (behind the space stages).
void DrawStarField();
// Every star seeded afresh far away; every star fading out.
void SeedStars();
void FadeStars();
