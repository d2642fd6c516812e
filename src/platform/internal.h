// Wiring between the platform's own services; never included by game code.
#pragma once

#include <cstdio>
#include <string>

#include "platform.h"
#include "ticks.h"

namespace plat::detail {

// The one way the platform opens a file to read (where Locate says):
// without blocking, and only a regular file; anything else is refused with
// one line on stderr (once a run). Null when it cannot be read
// (LastReadFailure says why).
FILE* OpenToRead(const std::string& name);

bool GfxInit(const Options& options);
// The clock and the sleep the frame pacer uses (nanoseconds, monotonic);
// null for the real ones. Tests drive the pacer by a clock of their own.
// `vsyncWait`, when given, stands for a display that holds each present
// until its next refresh: windows opened after are paced by it.
void PaceBy(int64_t (*now)(), void (*sleepUntil)(int64_t), void (*vsyncWait)() = nullptr);
void GfxShutdown();
bool AudioInit(bool headless);
void AudioShutdown();
// The game's time moved on by `ms`: the mixer's channels have played that
// much more (and those that came to their end stop).
void AudioAdvance(double ms);
bool InputInit();
void InputShutdown();
void ClockInit(const Options& options);
// Real runs: the counter the game reads moves on to the real time now (the
// game sees one time from one tick to the next).
void ClockTick();
// The counter (virtual or real) set to a recorded time.
void SetClockTo(int ms);

// A tick: the time and the input that arrive at a frame's flip or a wait.
// BeginTick opens one (or takes the next from a playback), NoteInput adds
// an input change to it and EndTick hands it to a recorder.
void BeginTick();
void NoteInput(const InputEvent& event);
void EndTick();
bool PlayingTicks();
// Applies a recorded input change to the input state.
void ApplyInput(const InputEvent& event);
// Applies the scheduled key changes that are due (called by PumpEvents);
// ClearScheduledKeys drops them all (Init and Shutdown).
void ApplyScheduledKeys();
void ClearScheduledKeys();
// A key change arriving at a tick, as from the keyboard.
void ArriveKey(int vk, bool down);

// Where a pw x ph picture is shown in an ow x oh output: centred, its aspect
// kept, at the largest whole-number scale that fits when `whole` asks and
// one does, else as large as fits.
struct PictureBox {
  int x, y, w, h;
};
PictureBox PlacePicture(int ow, int oh, int pw, int ph, bool whole);
// The largest window scale from 1 to `asked` at which a pw x ph picture fits
// in uw x uh (1 when none does).
int FittingScale(int asked, int pw, int ph, int uw, int uh);

}  // namespace plat::detail
