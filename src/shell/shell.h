// Start-up, the frame loop and its common tail, the game clock and effects.
#pragma once

#include "platform/platform.h"

// The logical 256 x 224 picture is shown at this scale in the 588 x 448 play area.
constexpr float ScaleX = 2.299f;
constexpr float ScaleY = 2.0f;

// Shell state.
extern int InMenu;      // 1 = front end, 0 = game
extern int MenuScreen;  // 0 title, 2 options, 3 rider colours, 4 score table, 5 name entry
extern int MenuCursor;
extern int Windowed;
extern int FilterInUse;
extern int CrtLevel;
extern int Paused;
extern int PauseStart;
extern int PausedTotal;
extern int ClockLastTick, ClockAccum;
extern int FpsTimer, FpsCount, FpsShown;
extern float StarSpeed;

// Sound effects, in manifest order, and the songs.
extern plat::SoundPtr SndSpawn, SndStep1, SndStep2, SndSkid, SndFlap, SndBump, SndEgg2, SndPad,
    SndParry, SndDie, SndPause, SndRespawn, SndEgg, SndKill, SndPter, SndPdie, Snd1Up, SndBounce,
    SndComet, SndCrash, SndIce, SndSpark;
extern plat::SoundPtr Song1, Song2, Song3, Song4;
extern plat::Channel MusicChannel, PterChannel, CometWarnChannel, IceChannel, UploadChannel;

// Milliseconds of game time: real time less the time spent paused. A
// backward step of the system counter counts as elapsed time.
int GameClock();
// Plays an effect on a fresh channel at the effect volume. At volume 0 the
// channel is still allocated but nothing plays.
plat::Channel PlaySfx(const plat::SoundPtr& sound);

// The start-up sequence; plat::Init must have run. Every global of the game
// gets its start value here, so a second start-up begins a fresh game.
void Startup();
// One pass of the frame loop. False once the program is to end (the settings
// have been saved by then).
bool RunFrame();
// Starts a pause after this frame's flip (the in-game frame's Start control).
void StartPause();
