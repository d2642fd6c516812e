#include "arena/stage.h"

#include "arena/graphics.h"
#include "arena/state.h"
#include "collide/collide.h"
#include "common/clock.h"
#include "common/units.h"
#include "platform/system.h"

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
  return collide::ImageHitsRect(WorldImage.get(), 0, 0, Arena.WorldFrame, x, y, w, h);
}

// The shake only moves the picture by a pixel: its direction is cosmetic.
void StartShake() {
  Arena.ShakeCount = 0;
  Arena.ShakeTime = GameClock();
  Arena.ShakeDir = plat::CosmeticRand(0, 3);
}
