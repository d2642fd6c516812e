// The 256 x 224 logical picture and the window pixels it is shown in.
#pragma once

#include <cmath>

// Every stored position is in window pixels of the 588 x 448 play area; a
// logical pixel is ScaleX x ScaleY of them (2.299 is not 2.3).
constexpr float ScaleX = 2.299f;
constexpr float ScaleY = 2.0f;

// Toward zero like a plain cast; a value gone wild (huge, infinite, not a
// number) saturates instead of overflowing the int.
inline int Trunc(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 1e9f) return 1000000000;
  if (v <= -1e9f) return -1000000000;
  return static_cast<int>(v);
}
