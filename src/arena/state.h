// The state of the arena and its waves, read by the riders, the objects and
// the particles: the stage on show, the lava, the wave and its roster, the
// spawners' timers and the hazards' clock.
#pragma once

#include "platform/audio.h"

// The stage on show. A new game resets the first group; the rest keep their
// values across games.
struct ArenaState {
  int WorldFrame = 0;   // stage: frame of WorldImage drawn and collided with, 0..13
  int LavaLevel = 434;  // window Y of the lava surface: 434 at rest, 418, 402
  int LavaBob = 0;      // 0..-3, added to LavaLevel when drawing
  int LavaBobDir = 0;   // 0 sinking, 1 rising back
  int LavaBobTime = 0;  // game clock ms of the last bob step

  float WorldFadeOut = 0;  // alpha of the outgoing stage during a stage change
  float WorldFadeIn = 0;   // alpha of the incoming stage
  int ShakeCount = -1;     // -1 no shake, else shake steps taken (0..5)
  int ShakeDir = 0;        // 0 up, 1 down, 2 left, 3 right
  int ShakeTime = 0;       // game clock ms of the last shake step
  int WaterFrame = 0;      // frame of the water overlay, 0..2
  int WaterTime = 0;       // game clock ms of the last water frame step
};
inline ArenaState Arena;

// Which wave is on, whether a transition runs, and what the wave brings in.
struct WaveState {
  int Wave = 1;              // 1..20; 999 while the game-over banner shows
  int WaveCycle = 0;         // completed 20-wave cycles
  int WaveTransition = 0;    // 0 playing, 1 transition, 2 bridge burn
  int WaveStartTime = 0;     // game clock ms when the current wave started
  int TransitionTime = 0;    // game clock ms of the last transition step
  int WaveRoster[100] = {};  // rank of each entry: 0..2, 3 egg wave, -1 empty
  int RosterLast = 0;        // last entry to bring in; -1 once all are in
  int RosterNext = 0;        // next entry to bring in
  int EnemyC = 0;            // riders brought in this wave
  int SpawnTime = 0;         // game clock ms of the last rider entry
  int EnemiesLeft = 0;       // 1 while a rider or egg is alive (the wave-end check)
  int CurrentSong = 1;       // which song plays on MusicChannel, 1..4
  int MusicFadeState = -1;   // -1 idle, 0 fading out, 1 switch, 2 fading in, 3 restore
  float MusicFadeVol = 0;    // music volume during a cross-fade
};
inline WaveState Waves;

// Bringing riders back onto the pads, and the pterodactyl's timer.
struct SpawnState {
  int RespawnState[2] = {};  // 0 in play, 1 waiting, 2 rising out of a pad, 3 on the pad
  int RespawnTime[2] = {};   // game clock ms of the last respawn step
  int RiseStep[2] = {};      // rows of the rider shown while rising, 1..24
  plat::Channel RespawnChannels[2] = {};
  int PterPresent = 0;  // 1 while a pterodactyl is out
  int PterTime = 0;     // game clock ms when the pterodactyl timer last restarted
};
inline SpawnState Spawn;

struct HazardState {
  int HazardTime = 0;       // game clock ms of the last hazard spawn
  int LastIcicleSpot = -1;  // the icicle spot used last
};
inline HazardState Hazards;
