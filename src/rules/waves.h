// The run of waves: a new game, the end of each wave and the move to the
// next, with the transitions between them (the lava rising and sinking, the
// stage fades, the music changing with the stage set).
#pragma once

// Starts a game for one player (twoPlayers 0) or two (1): players at their
// start positions with five lives each (ten in the hidden mode), the arena
// at rest, wave 1 set up.
void NewGame(int twoPlayers);
// Moves the game in progress to the start of `wave` (1..20) of `cycle`, with
// the arena as that wave has it: its stage, the lava, the song of its stage
// set. Recorded scenarios use it to try the later waves.
void JumpToWave(int wave, int cycle);
// Once per playing frame: ends the wave when nothing is left alive (but not
// in its first five seconds), moves to the next and runs its transition.
void WaveStep();
