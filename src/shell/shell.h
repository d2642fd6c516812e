// Start-up, the frame loop and its common tail.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "world/game.h"
#include "world/input.h"

// What a session starts from besides the game's files: the random seed, the
// settings, the control bindings and the score table. A recording keeps it; a playback starts
// from it (in this machine's window or full screen).
struct SessionStart {
  uint32_t seed = 0;
  std::string settings;  // the settings file's 48 bytes
  std::string bindings[2][7];
  std::string hiscores;  // the score table's 100 bytes
};

// What the command line asks of this run alone; the saved settings stay as
// they are.
struct RunChoices {
  int fullScreen = -1;  // -1 as the settings say, 0 a window, 1 the full screen
  int windowScale = 1;  // the window this many times the game's picture
  // Online play: the port to host on (0: the default) and the input delay
  // (-1: chosen from the round trip).
  int hostPort = 0;
  int inputDelay = -1;
  // The platform's options for a run in a window.
  plat::Options PlatformOptions() const {
    plat::Options options;
    options.windowScale = windowScale;
    return options;
  }
};
inline RunChoices ThisRun;

// The start-up sequence; plat::Init must have run. Every subsystem's state is
// reset first, so a second start-up begins exactly like the first. A replayed
// session starts from the recording's seed, settings, bindings and score
// table, and writes none of the player's files. In a window it loads only
// what the title screen shows, so the title comes up sooner; the rest loads
// when the title has shown once, or before a frame that has input (see
// FinishStartup).
void Startup(const SessionStart* replayed = nullptr);
// Loads what start-up left for after the title: the other pictures, the
// stars, the sounds. Anything that leaves the title without a frame's input
// calls it first; nothing when it has run.
void FinishStartup();
// What the running session started from.
const SessionStart& StartedWith();
// What the frame brings from outside: the clock, the mixer's clock and the
// controls as the devices report them (taking their presses); the hot keys
// are acted on.
FrameInput ReadFrameInput();
// One pass of the frame loop. False once the program is to end (the settings
// have been saved by then).
bool RunFrame();
// The drawing state every frame starts from: the play area's origin and
// scale, white.
void BeginFrame();
// The CRT look at the level in use, over the whole frame as it is shown.
void DrawCrtOverlay();
// The common tail of a frame: the CRT's look and the borders drawn, the
// screenshot F1 asked for taken, the frame counted and shown.
void ShowFrame();
// Escape held now, or pressed at any moment since it was last looked at: a
// tap between two looks still counts.
bool EscapePressed();
