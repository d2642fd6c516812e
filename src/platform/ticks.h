// Recording and playing back what a session learns from outside. Everything
// comes in at a tick (every frame's flip, every wait): the millisecond
// counter, read once per tick, and the input that arrives with it (keys,
// buttons, sticks, a close; scheduled keys too). A recorder sees each tick; a
// playback supplies them in place of the clock and the devices, so that a
// recorded session runs again exactly. The Sim* calls act at once, outside
// any tick, and are not recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

struct InputEvent {
  enum Kind : uint8_t { kKey, kButton, kAxis, kClose };
  Kind kind = kKey;
  uint8_t port = 0;   // joystick port of a button or axis
  uint8_t code = 0;   // key code, button number or axis (0 x, 1 y)
  bool down = false;  // keys and buttons
  int16_t axis = 0;   // axis position x 32767
};

struct Tick {
  int ms = 0;  // the counter from this tick to the next
  std::vector<InputEvent> events;
};

// Hands every tick, once complete, to `recorder`; an empty function stops.
void RecordTicks(std::function<void(const Tick&)> recorder);
// Takes every tick from `source` instead of the clock and the devices (the
// window may still be closed, and Escape counts as its close); an empty
// function stops. `source` returns false when the recording has no more
// ticks: time then stands still and TicksRanOut() turns true.
void PlayTicks(std::function<bool(Tick&)> source);
bool TicksRanOut();

}  // namespace plat
