#include "world/clock.h"

#include <cstdint>

#include "platform/system.h"
#include "world/game.h"

namespace {

// The system counter may wrap or jump; the clock arithmetic wraps like the
// 32-bit counters it was written for instead of overflowing.
int WrapAdd(int a, int64_t b) {
  return static_cast<int>(static_cast<uint32_t>(a + b));
}

}  // namespace

int GameClock() {
  if (Clock.ClockLastTick == 0) Clock.ClockLastTick = plat::Millisecs();
  if (plat::Millisecs() > Clock.ClockLastTick) {
    Clock.ClockAccum = WrapAdd(Clock.ClockAccum, int64_t{plat::Millisecs()} - Clock.ClockLastTick);
  }
  if (plat::Millisecs() < Clock.ClockLastTick) {
    Clock.ClockAccum = WrapAdd(Clock.ClockAccum, int64_t{Clock.ClockLastTick} - plat::Millisecs());
  }
  Clock.ClockLastTick = plat::Millisecs();
  return WrapAdd(Clock.ClockAccum, -int64_t{Clock.PausedTotal});
}
