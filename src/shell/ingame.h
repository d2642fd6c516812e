// The in-game frame: the game stepped one frame on the frame's input, then
// what it asked to be heard and seen, and its picture.
#pragma once

#include "world/game.h"
#include "world/input.h"

void InGameFrame(const FrameInput& input);
// The end of a game, once the game-over banner has shown and the step has
// emptied the arena: who qualifies for the table decided, name entry opened
// for the first of them (or not), and the front end from the next frame. A
// game in the hidden mode or in practice files nothing.
void GameOverHandOff();
// A game given up from the pause menu: it ends as a game that is over does,
// but nobody's score is filed and the title follows.
void AbandonGame();
