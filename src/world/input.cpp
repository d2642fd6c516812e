/*
 * Passes a frame's time, mixer clock and controls on, clock first.
 */
#include "world/input.h"

#include "world/clock.h"
#include "world/controls.h"
#include "world/sound.h"

void TakeInput(const FrameInput& input) {
  TickClock(input.ms);
  TickSounds(input.soundClock);
  TakeControls(input.controls);
}
