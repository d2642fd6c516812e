#include "present/debug.h"

#include <cmath>
#include <cstdio>

#include "common/flow.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "present/particles.h"
#include "world/game.h"

namespace {

// Five characters are enough to tell 0.150 from -2.00 at a glance.
std::string Short(float v) {
  return FloatText(v).substr(0, 5);
}

// Outlines are placed on whole window pixels, like the sprites they frame.
void Outline(float x, float y, float w, float h) {
  plat::DrawRect(static_cast<float>(Trunc(x)), static_cast<float>(Trunc(y)), w, h);
}

}  // namespace

std::string FloatText(float v) {
  char text[64];
  if (!std::isfinite(v)) {
    std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
    return text;
  }
  // Digits after the point so that nine significant ones show, with no
  // exponent however small the value.
  double d = v;
  int exponent = d == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(d))));
  int decimals = exponent >= 8 ? 0 : 8 - exponent;
  std::snprintf(text, sizeof text, "%#.*f", decimals, d);
  return text;
}

void DebugOverlayLines(uint64_t heapBytes, std::string lines[3]) {
  using std::to_string;
  lines[0] = "X: " + to_string(Trunc(Rider.X[0])) + ", Y: " + to_string(Trunc(Rider.Y[0])) +
             " | D: " + to_string(Rider.D[0]) + ", I: " + Short(Rider.I[0]) +
             ", Skid: " + to_string(Rider.Skid[0]) + ", F: " + to_string(Rider.F[0]);
  lines[1] = "Flap: " + to_string(Rider.Flap[0]) + ", Fall: " + to_string(Rider.Fall[0]) +
             ", YI: " + Short(Rider.YI[0]) + ", EnemyC: " + to_string(Waves.EnemyC) +
             ", Wave: " + to_string(Waves.Wave);
  lines[2] = "FPS: " + to_string(Flow.FpsShown) + ", Objects: " + to_string(Objects.ObjCount) +
             ", Parts: " + to_string(Particles.PartCount) + ", Mem: " + to_string(heapBytes >> 10) +
             " kb";
}

void DrawDebugOverlay() {
  std::string lines[3];
  DebugOverlayLines(plat::HeapBytes(), lines);
  plat::SetScale(1, 1);
  plat::SetRotation(0);
  plat::SetAlpha(1);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(255, 255, 0);
  for (int i = 0; i < 3; ++i) plat::DrawText(lines[i], 16, static_cast<float>(16 + 16 * i));

  // The probes in logical pixels, as the rider's world step tests them.
  float x = Rider.X[0], y = Rider.Y[0];
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 0, 0);
  float w = 10, g = 3;
  // A skid tests a narrow strip at the leading foot, except hard against
  // either edge of the arena.
  if (Rider.Skid[0] == 1 && x > 0 && x < 588 - Trunc(16 * ScaleX)) {
    w = 5;
    g = Rider.I[0] > 0 ? 9 : 2;
  }
  Outline(x + g * ScaleX, y + 24 * ScaleY, w, 1);
  plat::SetColor(255, 255, 0);
  Outline(x + 2 * ScaleX, y + 16 * ScaleY, 12, 1);
  plat::SetColor(255, 0, 0);
  Outline(x + 3 * ScaleX, y - ScaleY, 10, 1);
  Outline(x, y, 1, 18);
  Outline(x + 15 * ScaleX, y, 1, 18);
  plat::SetColor(255, 255, 255);
}
