#include "world/stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

  // The exact answers of recent boxes near solid pixels: riders on a ledge
  // ask about the same boxes frame after frame. Emptied with the sums.
  struct Answer {
    float x, y, w, h;
    bool known, hit;
  };
  std::array<Answer, 1024> answers;
  Answer& AnswerFor(float x, float y, float w, float h) {
    uint32_t bits[4];
    const float box[4] = {x, y, w, h};
    std::memcpy(bits, box, sizeof bits);
    uint32_t k = bits[0] * 0x9E3779B1u ^ bits[1] * 0x85EBCA77u ^ bits[2] * 0xC2B2AE3Du ^
                 bits[3] * 0x27D4EB2Fu;
    return answers[(k ^ k >> 15) % answers.size()];
  }
};
SolidSums solid;

SolidSums* StageSums() {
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
  solid.answers = {};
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

// The stage pixels a box from window coordinate v0 to v1 at scale s may
// cover: the exact test samples inside the box, so a window pixel's margin
// each way holds all its rounding.
int PixelBelow(float v, float s, int size) {
  return std::clamp(Floor((v - 1) / s), 0, size);
}
int PixelAbove(float v, float s, int size) {
  return std::clamp(Floor((v + 1) / s) + 1, 0, size);
}

bool SolidNear(const SolidSums& s, float x, float y, float w, float h) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) {
    return true;  // only the exact test can tell
  }
  int x0 = PixelBelow(x, ScaleX, s.width), x1 = PixelAbove(x + w, ScaleX, s.width);
  int y0 = PixelBelow(y, ScaleY, s.height), y1 = PixelAbove(y + h, ScaleY, s.height);
  if (x0 >= x1 || y0 >= y1) return false;
  return s.At(x1, y1) - s.At(x0, y1) - s.At(x1, y0) + s.At(x0, y0) > 0;
}

}  // namespace

bool AtPlayScale() {
  const plat::Transform& t = plat::CurrentTransform();
  return t.ix == ScaleX && t.jy == ScaleY && t.iy == 0 && t.jx == 0;
}

bool StageSolidNear(float x, float y, float w, float h) {
  const SolidSums* s = StageSums();
  return !s || SolidNear(*s, x, y, w, h);
}

void ResetArena() {
  Arena.WorldFrame = 0;
  Arena.LavaLevel = static_cast<int>(217 * ScaleY);
  Arena.LavaBob = 0;
  Arena.LavaBobDir = 0;
  Arena.LavaBobTime = GameClock();
}

// The answer always comes from the stage on show at that moment: its sums and
// kept answers go with it.
bool PlatformHit(float x, float y, float w, float h) {
  SolidSums* sums = AtPlayScale() ? StageSums() : nullptr;
  if (!sums) return collide::ImageHitsRect(WorldImage.get(), 0, 0, Arena.WorldFrame, x, y, w, h);
  if (!SolidNear(*sums, x, y, w * ScaleX, h * ScaleY)) return false;
  SolidSums::Answer& a = sums->AnswerFor(x, y, w, h);
  if (a.known && a.x == x && a.y == y && a.w == w && a.h == h) return a.hit;
  bool hit = collide::ImageHitsRect(WorldImage.get(), 0, 0, Arena.WorldFrame, x, y, w, h);
  a = {x, y, w, h, true, hit};
  return hit;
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
