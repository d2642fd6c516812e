// The wave sequencer's state: which wave is on and whether a transition runs.
#pragma once

extern int Wave;            // 1..20; 999 while the game-over banner shows
extern int WaveTransition;  // 0 playing, 1 transition, 2 bridge burn
extern int WaveStartTime;   // game clock ms when the current wave started

// Start-up values: wave 1, no transition.
void CreateWaveState();
