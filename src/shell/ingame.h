// The in-game frame: what runs while a game is on.
#pragma once

// Player 1 alone in a fresh arena (the full new-game routine arrives with
// the game flow).
void EnterArena();
void InGameFrame();
// Starts a pause after this frame's flip (the in-game frame's Start control).
void StartPause();
