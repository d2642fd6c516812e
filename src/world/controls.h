// The seven controls of each player as the game reads them. Each frame the
// devices' news comes in as one small value (presses since the last frame
// and what is held), and the game keeps what has not been read yet: a press
// waits until a rule asks for it or a flush drops it.
#pragma once

#include "world/state.h"

// Adds a frame's news to what the game holds.
void TakeControls(const ControlInput& input);
// mode 0: newly pressed since the last read (reading clears the presses;
// exactly one press counts, two between reads count as none); mode 1: held.
// Both sources are read, so neither keeps a press for a later read.
bool ControlActive(int player, int control, int mode);
// Drops every key's presses and takes every key as up until it is pressed
// again, and asks the keyboard to do the same once the step is over.
// Joysticks keep theirs.
void FlushControls();
