// The game clock: real time less the time spent paused.
#pragma once

// Milliseconds of game time; every timer of the game compares these. A
// backward step of the system counter counts as elapsed time.
int GameClock();

// Milliseconds from `then` to `now`, correct across a wrap of the clock.
inline int MsSince(int now, int then) {
  return static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(then));
}
