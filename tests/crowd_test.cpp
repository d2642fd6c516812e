// A busy arena: many riders, both players and hundreds of particles, and
// objects gone wild. Nothing allocates per frame, the counts stay true, and
// nothing crashes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "present/particles.h"
#include "shell/headless.h"
#include "support/alloc_counter.h"
#include "support/arena_fixture.h"
#include "world/game.h"
#include "world/object.h"

class CrowdTest : public ArenaFixture {
 protected:
  // Each of the n frames refills the arena, steps it once and then checks that both counters still
  // equal their lists' lengths. An ASSERT failure returns only from this helper, so the calling
  // test goes on and reports it as failed.
  void CrowdedFrames(int n) {
    for (int i = 0; i < n; ++i) {
      KeepArenaCrowded(12, 300);
      Frames(1);
      ASSERT_EQ(Objects.ObjCount, Objects.ObjList.Length());
      ASSERT_EQ(Particles.PartCount, Particles.PartList.Length());
    }
  }
};

TEST_F(CrowdTest, ACrowdedArenaAllocatesNothingPerFrameAndKeepsItsCountsTrue) {
  CrowdedFrames(300);  // warm-up: textures, pools, the mixer
  // The count is taken after the warm-up, so only allocations made during the second 300 frames
  // are counted.
  size_t before = AllocationCount();
  CrowdedFrames(300);
  EXPECT_EQ(AllocationCount() - before, 0u);
}

TEST_F(CrowdTest, ObjectsGoneWildNeverCrashTheGame) {
  // The values are NaN, both infinities, two huge magnitudes and two large finite values.
  const float wild[] = {std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(),
                        1e30f,
                        -1e30f,
                        -5000,
                        5000};
  Game.TwoPlayers = 1;
  // The loops make 13 kinds × 7 values = 91 objects. Each starts at (v, -v), and then every motion
  // field is overwritten with the same wild value.
  for (int kind = 0; kind <= 12; ++kind) {
    for (float v : wild) {
      Obj* o = Obj::Create(v, -v, 7, kind, kind % 3, 99);
      o->YI = v;
      o->XI = v;
      o->R = v;
      o->S = v;
      // F runs from -3 for kind 0 up to 11997 for kind 12.
      o->F = kind * 1000 - 3;
      o->Targ = 5;
      o->A = kind % 3;
      Objects.ObjList.Append(o);
    }
  }
  // Player 2 is on because of TwoPlayers, so its rider gets a NaN position too.
  Rider.X[1] = std::numeric_limits<float>::quiet_NaN();
  Rider.F[1] = 99;
  Frames(120);
  // After 120 frames only the counters are checked, so the test passes as long as nothing crashed
  // and the counts agree.
  EXPECT_EQ(Objects.ObjCount, Objects.ObjList.Length());
  EXPECT_EQ(Particles.PartCount, Particles.PartList.Length());
}
