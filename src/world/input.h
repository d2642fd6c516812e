// What one frame brings the game from outside, and the game taking it.
#pragma once

#include <cstdint>

#include "world/state.h"

// What one frame brings a game from outside: the millisecond counter, the
// mixer's clock and the players' controls. Nothing else from outside enters
// a step.
struct FrameInput {
  int ms = 0;
  int64_t soundClock = 0;
  ControlInput controls;
};

// The frame's time and controls come in: the clocks move on and the
// controls' news is added. A step does it first; the front end and the
// pause do it for themselves.
void TakeInput(const FrameInput& input);
