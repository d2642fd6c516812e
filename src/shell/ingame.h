// The in-game frame: what runs while a game is on.
#pragma once

extern int TwoPlayers;  // 1 when player 2 is in the game

// Player 1 alone in a fresh arena (the full new-game routine arrives with
// the game flow).
void EnterArena();
void InGameFrame();
