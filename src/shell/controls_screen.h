// The controls screen: every control of both players with what it is bound
// to, changed by choosing one and pressing the new key or pad button. Opened
// from the options and from the pause menu; each accepted change is written
// to "input.cfg" at once.
#pragma once

#include <string>

#include "shell/screens.h"

struct ControlsScreenState {
  int Row = 0;        // 0..6 a control (world/controls.h order), 7 Defaults, 8 Back
  int Player = 0;     // the column of the chosen control
  int Waiting = 0;    // 1 while the chosen control waits for its new key or button
  std::string Offer;  // a binding another control holds, taken on a second press
  std::string Note;   // a line about the last press, under the table
};
inline ControlsScreenState ControlsScreen;

constexpr int kControlsDefaultsRow = 7;
constexpr int kControlsBackRow = 8;

void OpenControlsScreen();
// The table, the rows under it and the line of help, over whatever is
// behind them (the title, or the paused game).
void DrawControlsScreen();
void ControlsScreenMove(Move move);
// Flap on a row: a control starts waiting for its new key, Defaults puts the
// shipped bindings back. True when it was Back: the screen is left.
bool ControlsScreenConfirm();
// One frame of waiting: the latest press taken as the chosen control's
// new binding; Escape or the player's Back gives the wait up, a hot key is
// passed over, and a binding another control holds is only offered.
void ControlsScreenWaitStep();
