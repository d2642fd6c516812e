#include "support/arena_fixture.h"

#include "common/flow.h"
#include "platform/audio.h"
#include "world/game.h"
#include "world/object.h"

ArenaFixture::ArenaFixture(uint32_t seed) : game_(seed) {
  StartQuietGame();
  Flow.CrtLevel = 0;
}

int ArenaFixture::Frames(int n) {
  int before = plat::ChannelsAllocated();
  for (int i = 0; i < n; ++i) EXPECT_TRUE(game_.RunFrames(1));
  return plat::ChannelsAllocated() - before;
}

int ArenaFixture::CountObjects(int kind) {
  int n = 0;
  for (Obj& o : Objects.ObjList.Each()) n += o.ID == kind;
  return n;
}

void ArenaFixture::ParkRider(int p) {
  Rider.X[p] = Rider.Y[p] = -1000;
  Rider.I[p] = Rider.YI[p] = 0;
  Rider.Flap[p] = Rider.Fall[p] = 0;
}
