/*
 * Sets up and drives the arena fixture's headless game: frames run through the game, while
 * drawing, clocks, objects and riders are reached through the game's shared globals.
 */
#include "support/arena_fixture.h"

#include "common/flow.h"
#include "platform/audio.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "present/present.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/object.h"
#include "world/sound.h"

ArenaFixture::ArenaFixture(uint32_t seed) : game_(seed) {
  StartQuietGame();
  // Set after StartQuietGame so the CRT overlay stays off in every picture.
  Flow.CrtLevel = 0;
}

int ArenaFixture::Frames(int n) {
  int before = plat::ChannelsAllocated();
  for (int i = 0; i < n; ++i) EXPECT_TRUE(game_.RunFrames(1));
  // The channel count after the frames less the count before: the effects those frames started.
  return plat::ChannelsAllocated() - before;
}

plat::Pixmap ArenaFixture::DrawnNow() {
  plat::Cls();
  DrawGame();
  plat::Pixmap picture;
  // Reads back the 588 × 448 play area.
  plat::ReadPixels(0, 0, 588, 448, picture);
  // Cleared again so the next drawing starts from a blank screen.
  plat::Cls();
  return picture;
}

int ArenaFixture::NextFrameClock() {
  TickClock(plat::Millisecs());
  return GameClock();
}

void ArenaFixture::Tick(double ms) {
  plat::AdvanceVirtualClock(ms);
  TickClock(plat::Millisecs());
  TickSounds(plat::SoundClock());
}

int ArenaFixture::CountObjects(int kind) {
  int n = 0;
  // The comparison adds 1 for each matching object and 0 otherwise.
  for (Obj& o : Objects.ObjList.Each()) n += o.ID == kind;
  return n;
}

void ArenaFixture::ParkRider(int p) {
  // Far outside the play area at (−1000, −1000), with no speed, flap or fall left to move it.
  Rider.X[p] = Rider.Y[p] = -1000;
  Rider.I[p] = Rider.YI[p] = 0;
  Rider.Flap[p] = Rider.Fall[p] = 0;
}
