// The pause menu: "PAUSED" and three items (Resume, Controls, Quit to title)
// over the held game, driven by either player; the frame loop's pause runs
// it (shell.cpp).
#pragma once

enum class PauseChoice { kStay, kResume, kTitle };

struct PauseMenu {
  int cursor = 0;
  bool controls = false;  // the controls screen is up
};

// One frame of the pause on the controls the frame took. On the menu Start
// (player 1's, or either player's in a two-player game) and Back resume and
// Flap picks an item; the controls screen answers as it does in the options.
// Silent: an effect would take one of the held game's channels.
PauseChoice PauseMenuStep(PauseMenu& menu);
// The menu, or the controls screen, over the held game's picture.
void DrawPauseMenu(const PauseMenu& menu);
// "PAUSED" over the play area, with the menu's items when `cursor` is one
// of them (0..2) and alone when it is -1 (an online game has no menu: the
// two machines would part).
void DrawPaused(int cursor);
