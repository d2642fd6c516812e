#include "world/clock.h"

#include <cstdint>

#include "world/game.h"

namespace {

// The system counter may wrap or jump; the clock arithmetic wraps like the
// 32-bit counters it was written for instead of overflowing.
int WrapAdd(int a, int64_t b) {
  return static_cast<int>(static_cast<uint32_t>(a + b));
}

}  // namespace

void TickClock(int ms) {
  if (Clock.ClockLastTick == 0) Clock.ClockLastTick = ms;
  if (ms > Clock.ClockLastTick) {
    Clock.ClockAccum = WrapAdd(Clock.ClockAccum, int64_t{ms} - Clock.ClockLastTick);
  }
  if (ms < Clock.ClockLastTick) {
    Clock.ClockAccum = WrapAdd(Clock.ClockAccum, int64_t{Clock.ClockLastTick} - ms);
  }
  Clock.ClockLastTick = ms;
}

int GameClock() {
  return WrapAdd(Clock.ClockAccum, -int64_t{Clock.PausedTotal});
}
