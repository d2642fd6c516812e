// The desktop's icon: the player's rider on the wing over the lava, in a
// rounded square of night sky, drawn at each size the menus ask for.
#include <algorithm>
#include <cmath>

#include "assetgen.h"

namespace gen {

Canvas MakeIcon(const Canvas& rider, int size) {
  Canvas icon(size, size);
  float radius = size * 0.18f;
  auto inside = [&](float x, float y) {
    float cx = std::clamp(x, radius, size - radius), cy = std::clamp(y, radius, size - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
  for (int y = 0; y < size; ++y) {
    float t = float(y) / float(size - 1);
    // Night sky above, the lava's glow rising from below.
    uint32_t sky = Mix(Rgb(14, 16, 44), Rgb(58, 20, 40), t * t);
    for (int x = 0; x < size; ++x) {
      // Four samples a pixel soften the corners.
      int covered = 0;
      for (float dy : {0.25f, 0.75f})
        for (float dx : {0.25f, 0.75f}) covered += inside(x + dx, y + dy);
      if (covered) icon.Set(x, y, WithAlpha(sky, 255 * covered / 4));
    }
  }
  int lavaTop = size * 13 / 16;
  for (int y = lavaTop; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (AlphaOf(icon.Get(x, y)) == 0) continue;
      float wave = std::sin(x * 12.0f / size) * size / 48.0f;
      if (y < lavaTop + wave) continue;
      uint32_t lava =
          Mix(Rgb(255, 170, 40), Rgb(200, 40, 10), float(y - lavaTop) / (size - lavaTop));
      icon.Set(x, y, WithAlpha(lava, AlphaOf(icon.Get(x, y))));
    }
  }
  // The rider at the largest whole enlargement that fits two thirds of the
  // icon (shrunk by sampling at the smallest sizes).
  float scale = std::max(1.0f, std::floor(size * 0.66f / rider.H()));
  if (rider.H() * scale > size * 0.8f) scale = size * 0.66f / rider.H();
  int w = int(rider.W() * scale), h = int(rider.H() * scale);
  int left = (size - w) / 2, top = (size - h) / 2 - size / 16;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = rider.Get(int(x / scale), int(y / scale));
      if (AlphaOf(c) == 0 || (c & 0xffffff) == 0xff00ff) continue;
      icon.Set(left + x, top + y, c | 0xff000000u);
    }
  }
  return icon;
}

}  // namespace gen
