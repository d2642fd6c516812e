/*
 * Projects each of the ring's eight points through the matrix, flips y so that positive points up
 * on screen, and draws a square alternating two colours, leaving the colour white.
 */
#include "present/axis.h"

#include "platform/gfx.h"

void TAxis::Draw(const plat::Matrix4& matrix, float size, int x, int y) const {
  for (int i = 0; i < 8; ++i) {
    double p[3];
    matrix.Apply(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2], p);
    float sx = static_cast<float>(x + size * p[0]), sy = static_cast<float>(y - size * p[1]);
    if (i % 2 == 0) {
      plat::SetColor(252, 152, 56);
    } else {
      plat::SetColor(252, 188, 176);
    }
    plat::DrawRect(sx + 0.25f, sy, 4, 4);
  }
  plat::SetColor(255, 255, 255);
}
