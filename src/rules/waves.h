// The run of waves: the end of each wave and the move to the next, with the
// transitions between them (the lava rising and sinking, the stage fades,
// the music's cross-fade with the stage set).
#pragma once

// Moves the game in progress to the start of `wave` (1..20) of `cycle`, with
// the arena as that wave has it: its stage, the lava, the song of its stage
// set. Recorded scenarios use it to try the later waves.
void JumpToWave(int wave, int cycle);
// Once per playing frame: ends the wave when nothing is left alive (but not
// in its first five seconds), moves to the next and runs its transition.
void WaveStep();
// The music's volume (0..10) the cross-fades go by.
int MusicVolumeOfRules();
