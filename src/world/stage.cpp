#include "world/stage.h"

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
  int frame = -1;
  int width = 0, height = 0;
  std::vector<int> sums;  // (width + 1) x (height + 1)

  int At(int x, int y) const { return sums[static_cast<size_t>(y) * (width + 1) + x]; }
};
SolidSums solid;

const SolidSums* StageSums() {
  if (!WorldImage) return nullptr;
  if (solid.frame == Arena.WorldFrame && solid.image.lock() == WorldImage) return &solid;
  const plat::Pixmap* pixels = plat::ImagePixels(*WorldImage, Arena.WorldFrame);
  if (!pixels) return nullptr;
  solid.image = WorldImage;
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

// The stage pixel under window coordinate v at scale s, widened by one pixel
// each way for the rounding of the exact test.
int PixelBelow(float v, float s, int size) {
  float p = std::floor(v / s) - 1;
  return p < 0 ? 0 : p > size ? size : static_cast<int>(p);
}
int PixelAbove(float v, float s, int size) {
  float p = std::floor(v / s) + 2;
  return p < 0 ? 0 : p > size ? size : static_cast<int>(p);
}

}  // namespace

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
  const plat::Transform& t = plat::CurrentTransform();
  bool playScale = t.ix == ScaleX && t.jy == ScaleY && t.iy == 0 && t.jx == 0;
  if (playScale && !StageSolidNear(x, y, w * ScaleX, h * ScaleY)) return false;
  return collide::ImageHitsRect(WorldImage.get(), 0, 0, Arena.WorldFrame, x, y, w, h);
}

// The shake only moves the picture by a pixel: its direction is cosmetic.
void StartShake() {
  Arena.ShakeCount = 0;
  Arena.ShakeTime = GameClock();
  Arena.ShakeDir = CosmeticRand(0, 3);
}
