// The records of a game in progress: the clock and the random generators,
// who plays, the players' riders, the stage on show, the waves and
// spawners, the hazards' clock and every object. Arrays are indexed by
// player, 0 (player 1) and 1. The riders are not objects; objects see them
// through these arrays. world/game.h holds them all as one value.
#pragma once

#include <cstdint>

#include "common/record_list.h"
#include "common/units.h"
#include "platform/system.h"

// The controls as the game reads them (world/controls.h).
enum Control { CtlUp = 0, CtlDown, CtlLeft, CtlRight, CtlFlap, CtlBack, CtlStart };

// One source of a control in one frame. A control bound to a key has two
// sources, the key and the pad in its player's port; one bound to a
// joystick button or stick has that alone. A stick direction is a level:
// it reads as pressed for as long as it is held.
struct SourceInput {
  uint8_t presses = 0;  // up-to-down moves since the last frame
  bool held = false;
  bool level = false;  // a stick direction
  bool key = false;    // a key: keyboard flushes drop it
};
struct ControlInput {
  SourceInput source[2][7][2];  // player, control, source
};

// What the game holds of each source.
struct ControlState {
  struct Source {
    int hits = 0;       // presses not yet read
    bool down = false;  // held as the game sees it: a flushed key is up until pressed again
    bool level = false;
    bool key = false;
  };
  Source source[2][7][2];
};

// A channel of the game's own books of its sounds (world/sound.h), not the
// mixer's. A channel that has ended reads as not playing, and stopping it
// does nothing; a stale handle never reads as another sound.
using Channel = uint32_t;
constexpr Channel NoChannel = 0;

constexpr int kGameChannels = 128;

struct SoundState {
  struct Voice {
    uint32_t gen = 0;      // the handle's generation; 0 never handed out
    bool playing = false;  // started and not stopped (it may have run out)
    int64_t start = 0;     // the mixer's clock when it started
    int64_t length = 0;    // in mixer frames, at least 1
  };
  Voice voices[kGameChannels];
  uint32_t generation = 0;
  int64_t now = 0;  // the mixer's clock as of this frame
  // The game's shared channels.
  Channel PterChannel = NoChannel, CometWarnChannel = NoChannel, IceChannel = NoChannel;
};

// The game clock: real time less the time spent paused.
struct ClockState {
  int ClockLastTick = 0, ClockAccum = 0;  // clock internals
  int Paused = 0;                         // 1 = run the pause loop after this frame's flip
  int PauseStart = 0;                     // game clock when the pause began
  int PausedTotal = 0;                    // milliseconds spent paused so far
};

// The settings the rules go by, -1 for "as this machine's settings say". An
// online game plays by fixed ones, so that two machines play one game
// whatever each player chose to hear.
struct RulesState {
  int SfxVolume = -1;    // 0: every effect takes its channel silently
  int MusicVolume = -1;  // 0: the music's cross-fades never start
};

struct RandomState {
  plat::Rng Game;
  plat::Rng Cosmetic;
};

struct GameState {
  int TwoPlayers = 0;      // 1 when player 2 is in the game
  int PlayersEntered = 0;  // 1 once the riders have come into the arena
  int PlayerOut[2] = {};   // 1 = no lives left, takes no part until re-entry
  int Lives[2] = {};       // lives in reserve
  int Scores[2] = {};
  // A ghost trail after a rider was thrown back: five ghosts, one per 50 ms.
  int TrailActive[2] = {}, TrailTime[2] = {}, TrailCount[2] = {};
  int EggChain[2] = {};     // eggs collected in a row, 0..4
  int EggAirCount[2] = {};  // eggs caught in their first flight, 0..2
};

struct RiderState {
  float X[2] = {80 * ScaleX, 160 * ScaleX};  // top-left of the rider sprite, window pixels
  float Y[2] = {165 * ScaleY, 165 * ScaleY};
  float I[2] = {};             // horizontal speed per frame, negative = left
  float YI[2] = {};            // vertical speed per frame, positive = down
  int D[2] = {};               // steering this frame: -1 left, 0 none, 1 right
  int F[2] = {};               // frame of the player's rider image
  int Flap[2] = {};            // 1 = airborne
  int Fall[2] = {};            // 1 = the last world step found nothing to stand on
  int Skid[2] = {};            // 1 = braking against the direction of travel
  int FlapCount[2] = {};       // flaps since the rider last stood; 0 = next flap takes off
  int FlapTime[2] = {};        // game clock ms of the last flap (auto-repeat)
  int FlapRepeatTime[2] = {};  // game clock ms of the last extra lift while rising
  int AnimTime[2] = {};        // game clock ms of the last animation step
  int StepToggle[2] = {};      // alternates the two footstep sounds
  Channel SkidChannels[2] = {};
};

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

// Bringing riders back onto the pads, and the pterodactyl's timer.
struct SpawnState {
  int RespawnState[2] = {};  // 0 in play, 1 waiting, 2 rising out of a pad, 3 on the pad
  int RespawnTime[2] = {};   // game clock ms of the last respawn step
  int RiseStep[2] = {};      // rows of the rider shown while rising, 1..24
  Channel RespawnChannels[2] = {};
  int PterPresent = 0;  // 1 while a pterodactyl is out
  int PterTime = 0;     // game clock ms when the pterodactyl timer last restarted
};

struct HazardState {
  int HazardTime = 0;       // game clock ms of the last hazard spawn
  int LastIcicleSpot = -1;  // the icicle spot used last
};

// Everything that moves in the arena apart from the players' riders is an
// Obj: enemy riders, eggs and hatchlings, riderless mounts, the pterodactyl,
// warp flashes and the hazards. Each step updates every object twice (pass
// 0, then pass 1) and the drawing draws them in the same passes; the kind
// decides what a pass does.
struct Obj : Listed<Obj> {
  // Kinds (ID).
  enum Kind {
    kEmber = 1,
    kEnemyRider = 2,
    kWarpFlash = 3,
    kEgg = 4,  // a hatchling when A is 2
    kMount = 5,
    kLavaFlame = 6,
    kPter = 7,
    kFireSpark = 8,
    kRock = 9,
    kIcicle = 10,
    kComet = 11,
  };

  float X = 0, Y = 0;  // top-left, window pixels
  int A = 0;           // state within the kind
  int ID = 0;          // kind
  float R = 0;         // per kind: flying flag, rows shown, spin angle, horizontal speed
  float S = 0;         // per kind: identity, target x, vertical speed or mode
  int C[3] = {};
  float Alp = 0;           // draw alpha
  float D = 0;             // direction: 0 left, 1 right; -1 not moving (laid eggs)
  int HC = 0;              // per kind: link number, latch, target player
  int HC2 = 0;             // per kind: latch, rank of the rider to come, variant
  int C2 = 0;              // per kind: rank (enemy riders), hatch delay
  float S2 = 0;            // per kind: target y, first-bounce marker
  int T = 0;               // game clock ms of the last timed step
  int F = 0;               // sprite frame
  float YI = 0;            // vertical speed per frame, positive = down
  Channel SC = NoChannel;  // the object's own sound (bumps)
  float XI = 0;            // horizontal speed (enemy riders)
  int Targ = 0;            // player an enemy rider chases

  // A new object of `kind` at (x, y) with the kind's start fields; c, d and e
  // mean what the kind says. Counted in ObjCount and made CurObj; the caller
  // appends it to ObjList. Its step and its drawing are the kind's
  // (actors/kinds.h).
  static Obj* Create(float x, float y, int c, int kind, int d, int e);
};

struct ObjectState {
  RecordList<Obj> ObjList;  // every live object, in append order
  int CurObj = -1;          // place of the object being stepped, or the one just made
  int ObjCount = 0;         // live objects
  int RiderSeq = 0;         // enemy riders made since start-up: each one's identity
};
