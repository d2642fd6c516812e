// The in-game frame: what runs while a game is on, in its order.
#pragma once

void InGameFrame();
// Starts a pause after this frame's flip (the Start control in play).
void StartPause();
