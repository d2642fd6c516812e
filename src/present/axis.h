// The spinning ring of eight squares that marks the chosen letter.
#pragma once

#include "platform/matrix.h"

struct TAxis {
  float vertices[24] = {0, -2, 0, 1.5f,  -1.5f, 0, 2,     0, 0, 1.5f,  1.5f,  0,
                        0, 2,  0, -1.5f, 1.5f,  0, -2.0f, 0, 0, -1.5f, -1.5f, 0};

  // Each point transformed by `matrix` lands at (x + size px, y - size py)
  // as a 4 x 4 square under the scale in force, orange and pale pink in turn.
  void Draw(const plat::Matrix4& matrix, float size, int x, int y) const;
};
