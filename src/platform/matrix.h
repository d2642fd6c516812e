// 4 x 4 matrices of doubles for the little 3-D the game does: points are
// column vectors, so in A * B the transform B acts first.
#pragma once

#include <cmath>

namespace plat {

struct Matrix4 {
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  Matrix4 operator*(const Matrix4& b) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += m[i][k] * b.m[k][j];
        r.m[i][j] = sum;
      }
    }
    return r;
  }

  static Matrix4 Translate(double x, double y, double z) {
    Matrix4 r;
    r.m[0][3] = x;
    r.m[1][3] = y;
    r.m[2][3] = z;
    return r;
  }

  // About the axis (x, y, z), by `degrees`, anticlockwise looking down the axis.
  static Matrix4 Rotate(double degrees, double x, double y, double z) {
    double len = std::sqrt(x * x + y * y + z * z);
    Matrix4 r;
    if (len == 0) return r;
    x /= len;
    y /= len;
    z /= len;
    double a = degrees * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    double rows[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                         {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                         {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) r.m[i][j] = rows[i][j];
    }
    return r;
  }

  // The point (x, y, z, 1) transformed, divided by w unless w is 0.
  void Apply(double x, double y, double z, double out[3]) const {
    double v[4] = {x, y, z, 1}, p[4];
    for (int i = 0; i < 4; ++i) p[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3];
    for (int i = 0; i < 3; ++i) out[i] = p[3] != 0 ? p[i] / p[3] : p[i];
  }
};

}  // namespace plat
