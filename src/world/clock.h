// The game clock: the millisecond counter as of the last tick the game took,
// less the time spent paused. A step never reads the machine's clock: the
// frame's time comes with its input.
#pragma once

// The counter moves on to `ms` (the frame's time, or the time after a
// pause). A backward step of the counter counts as elapsed time.
void TickClock(int ms);

// Milliseconds of game time; every timer of the game compares these.
int GameClock();

// Milliseconds from `then` to `now`, correct across a wrap of the clock.
inline int MsSince(int now, int then) {
  return static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(then));
}
