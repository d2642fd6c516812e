// The in-game frame: what runs while a game is on.
#pragma once

extern int TwoPlayers;  // 1 when player 2 is in the game

void InGameFrame();
