// A fresh game in the arena, for tests that play: a private copy of the game
// folder, a headless game, and player 1 alone in play on the first stage,
// with nothing coming in and no CRT overlay.
#pragma once

#include <gtest/gtest.h>

#include "platform/gfx.h"
#include "shell/headless.h"
#include "support/game_folder.h"

class ArenaFixture : public ::testing::Test {
 protected:
  explicit ArenaFixture(uint32_t seed = 1);

  // Runs n frames; returns how many channels they allocated (every effect
  // played takes one).
  int Frames(int n = 1);
  // The picture of the last frame.
  const plat::Pixmap& Picture() const { return game_.Frame(); }
  // The game as it stands drawn alone, with no step before it (a frame
  // shows the state after its step).
  static plat::Pixmap DrawnNow();
  // The game clock as the next frame will read it (taking the time early
  // changes nothing the frame would not).
  static int NextFrameClock();
  // The virtual clock moved on by `ms`, and the game takes the new time (and
  // the mixer's) as a frame would, for tests that step parts of a frame.
  static void Tick(double ms = 1000.0 / 60);
  // Puts a rider out of the picture, at rest, where nothing reaches it.
  static void ParkRider(int p);
  // Objects of one kind in the object list.
  static int CountObjects(int kind);

  ScratchGameFolder folder_;
  HeadlessGame game_;
};
