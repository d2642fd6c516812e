#include "world/stage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "collide/collide.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/random.h"

namespace {

// How many solid pixels of the stage on show lie above and left of every
// point (a summed-area table), so a box in open sky, where most tests fall,
// is answered without scanning it.
struct SolidSums {
  std::weak_ptr<plat::Image> image;
  const plat::Image* raw = nullptr;
  int frame = -1;
  int width = 0, height = 0;
  std::vector<int> sums;  // (width + 1) x (height + 1)

  int At(int x, int y) const { return sums[static_cast<size_t>(y) * (width + 1) + x]; }
};
SolidSums solid;

const SolidSums* StageSums() {
  if (!WorldImage) return nullptr;
  // The raw pointer is compared first: locking the weak one on every test
  // costs more than the test.
  if (solid.frame == Arena.WorldFrame && solid.raw == WorldImage.get() && !solid.image.expired()) {
    return &solid;
  }
  const plat::Pixmap* pixels = plat::ImagePixels(*WorldImage, Arena.WorldFrame);
  if (!pixels) return nullptr;
  solid.image = WorldImage;
  solid.raw = WorldImage.get();
  solid.frame = Arena.WorldFrame;
  solid.width = pixels->width;
  solid.height = pixels->height;
  solid.sums.assign(static_cast<size_t>(solid.width + 1) * (solid.height + 1), 0);
  for (int y = 0; y < solid.height; ++y) {
    int row = 0;
    for (int x = 0; x < solid.width; ++x) {
      row += static_cast<int>(pixels->Read(x, y) >> 31);  // solid: alpha of half or more
      solid.sums[static_cast<size_t>(y + 1) * (solid.width + 1) + x + 1] = solid.At(x + 1, y) + row;
    }
  }
  return &solid;
}

// std::floor for the finite values the tests meet, clamped to well beyond any
// picture: inline, where the library call costs as much as the rest.
int Floor(float q) {
  constexpr float kFar = 1 << 20;
  q = std::clamp(q, -kFar, kFar);
  int i = static_cast<int>(q);
  return static_cast<float>(i) > q ? i - 1 : i;
}

// The stage pixel under window coordinate v at scale s, widened by one pixel
// each way for the rounding of the exact test.
int PixelBelow(float v, float s, int size) {
  return std::clamp(Floor(v / s) - 1, 0, size);
}
int PixelAbove(float v, float s, int size) {
  return std::clamp(Floor(v / s) + 2, 0, size);
}

}  // namespace

bool AtPlayScale() {
  const plat::Transform& t = plat::CurrentTransform();
  return t.ix == ScaleX && t.jy == ScaleY && t.iy == 0 && t.jx == 0;
}

bool StageSolidNear(float x, float y, float w, float h) {
  const SolidSums* s = StageSums();
  if (!s || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) {
    return true;  // only the exact test can tell
  }
  int x0 = PixelBelow(x, ScaleX, s->width), x1 = PixelAbove(x + w, ScaleX, s->width);
  int y0 = PixelBelow(y, ScaleY, s->height), y1 = PixelAbove(y + h, ScaleY, s->height);
  if (x0 >= x1 || y0 >= y1) return false;
  return s->At(x1, y1) - s->At(x0, y1) - s->At(x1, y0) + s->At(x0, y0) > 0;
}

void ResetArena() {
  Arena.WorldFrame = 0;
  Arena.LavaLevel = static_cast<int>(217 * ScaleY);
  Arena.LavaBob = 0;
  Arena.LavaBobDir = 0;
  Arena.LavaBobTime = GameClock();
}

// The layers are rebuilt for every test, so the answer always comes from the
// stage on show at that moment.
bool PlatformHit(float x, float y, float w, float h) {
  if (AtPlayScale() && !StageSolidNear(x, y, w * ScaleX, h * ScaleY)) return false;
  return collide::ImageHitsRect(WorldImage.get(), 0, 0, Arena.WorldFrame, x, y, w, h);
}

bool StageTouches(const plat::Image* image, float x, float y, int frame) {
  if (AtPlayScale()) {
    collide::Box b = collide::ImageBox(image, x, y);
    if (!StageSolidNear(b.minx, b.miny, b.maxx - b.minx, b.maxy - b.miny)) return false;
  }
  return collide::ImagesTouch(image, x, y, frame, WorldImage.get(), 0, 0, Arena.WorldFrame);
}

// The shake only moves the picture by a pixel: its direction is cosmetic.
void StartShake() {
  Arena.ShakeCount = 0;
  Arena.ShakeTime = GameClock();
  Arena.ShakeDir = CosmeticRand(0, 3);
}
