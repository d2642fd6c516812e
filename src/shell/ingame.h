// The in-game frame: what runs while a game is on.
#pragma once

// Player 1 alone in a fresh arena, in play at once, with a few enemy riders
// to come: the title's take-off until the full new-game routine arrives.
void EnterArena();
void InGameFrame();
// Starts a pause after this frame's flip (the in-game frame's Start control).
void StartPause();
