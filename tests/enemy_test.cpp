// Enemy riders in play: materialising, flapping by rank, staying out of the
// lava, turning away from each other, and jousting with a player.
#include "actors/enemy.h"

#include <gtest/gtest.h>

#include <string>

#include "actors/kinds.h"
#include "common/units.h"
#include "platform/audio.h"
#include "platform/gfx.h"
#include "present/present.h"
#include "support/arena_fixture.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/object.h"

namespace {

// Open sky in the first stage: a rider here touches no ledge.
constexpr float kSkyX = 250, kSkyY = 50;

}  // namespace

class EnemyTest : public ArenaFixture {
 protected:
  EnemyTest() {
    ParkRider(0);
    Spawn.RespawnState[0] = 0;
  }

  // An active rider flying in direction dir (0 left, 1 right).
  static Obj* Flying(int rank, float x, float y, int dir) {
    Obj* o = Obj::Create(x, y, rank, Obj::kEnemyRider, dir + 1, 0);
    o->F = dir == 0 ? 11 : 13;
    Objects.ObjList.Append(o);
    return o;
  }
};

TEST_F(EnemyTest, AMaterialisingRiderGrowsARowAStepThenPicksAWay) {
  bool ways[2] = {false, false};
  for (int n = 0; n < 8; ++n) {
    Obj* o = Obj::Create(45, 240, n % 3, Obj::kEnemyRider, 0, 0);
    Objects.ObjList.Append(o);
    o->T -= 17;  // as if brought in during the frame before
    // A player standing right where it appears is safe until it is done.
    Rider.X[0] = 45;
    Rider.Y[0] = 240 - 23 * ScaleY;
    Rider.F[0] = 6;
    Game.Lives[0] = 3;
    for (int step = 1; step < 24; ++step) {
      Frames(1);
      ASSERT_EQ(o->A, 0);
      ASSERT_EQ(o->R, 1 + step);
      ASSERT_FLOAT_EQ(o->Y, 240 - step * ScaleY);
    }
    EXPECT_EQ(Game.Lives[0], 3);
    EXPECT_EQ(Rider.X[0], 45) << "never touched while materialising";
    ParkRider(0);
    Frames(1);
    EXPECT_EQ(o->A, 1);
    EXPECT_EQ(o->F, o->D == 1 ? 5 : 0);
    ways[static_cast<int>(o->D)] = true;
    Objects.ObjList.Clear();
  }
  EXPECT_TRUE(ways[0] && ways[1]) << "either way";
}

TEST_F(EnemyTest, EachRankFlapsByItsOwnOddsAndHuntersAndShadowsGlideLevel) {
  struct Case {
    const char* what;
    int rank;
    float targetRows;  // target's row minus the rider's (negative: it flies higher)
    int sinceFlap;     // ms since the last beat
    float flaps;       // share of updates that beat the wings
    float glides;      // share that neither beat nor fell (a beat too soon)
  };
  const Case cases[] = {
      {"bounder level", 0, 0, 100, 1 / 6.0f, 0},
      {"bounder above", 0, 40, 100, 1 / 6.0f, 0},
      {"hunter level", 1, 0, 100, 0, 0},
      {"hunter below its target", 1, -40, 100, 1 / 5.0f, 0},
      {"hunter above its target", 1, 40, 100, 1 / 10.0f, 0},
      {"shadow level", 2, 0, 100, 0, 0},
      {"shadow below its target", 2, -40, 100, 1 / 3.0f, 0},
      {"shadow above its target", 2, 40, 100, 1 / 20.0f, 0},
      {"shadow below, beat 20 ms ago", 2, -40, 20, 0, 1 / 3.0f},
  };
  constexpr int kTrials = 1200;
  for (const Case& c : cases) {
    Obj* o = Flying(c.rank, kSkyX, kSkyY, 1);
    Rider.Y[0] = o->Y + c.targetRows;
    int flaps = 0, glides = 0;
    for (int i = 0; i < kTrials; ++i) {
      o->Y = kSkyY;
      o->YI = 0;
      o->X = kSkyX;
      o->T = GameClock() - c.sinceFlap;
      UpdateObject(*o, 0);
      PlayEvents();
      if (o->YI == -0.25f) ++flaps;
      if (o->YI == 0) ++glides;
      if (o->YI != -0.25f && o->YI != 0) {
        ASSERT_FLOAT_EQ(o->YI, 0.05f) << c.what << ": gravity";
      }
    }
    EXPECT_NEAR(flaps, c.flaps * kTrials, 4 + c.flaps * kTrials * 0.25f) << c.what;
    EXPECT_NEAR(glides, c.glides * kTrials, 4 + c.glides * kTrials * 0.25f) << c.what;
    Objects.ObjList.Clear();
  }
}

TEST_F(EnemyTest, EachRankSpeedsUpToItsOwnTopSpeed) {
  const float top[3] = {1, 2.5f, 4};
  for (int rank = 0; rank < 3; ++rank) {
    Obj* o = Flying(rank, kSkyX, kSkyY, rank % 2);
    for (int i = 0; i < 40; ++i) {
      o->X = kSkyX;
      o->Y = kSkyY;
      UpdateObject(*o, 0);
      PlayEvents();
      ASSERT_LE(o->XI, top[rank] + 0.15f);
    }
    EXPECT_FLOAT_EQ(o->XI, top[rank]) << "rank " << rank;
    Objects.ObjList.Clear();
  }
}

TEST_F(EnemyTest, ARiderBelowRow333IsPushedUpAndNeverReachesTheLava) {
  plat::SkipDrawing(true);  // only where the riders go matters
  for (int rank = 0; rank < 3; ++rank) {
    for (int walking : {0, 1}) {
      Obj* o = Flying(rank, 60, 340, 1);  // over the left lava pool
      o->R = walking ? 0 : 1;
      o->F = walking ? 6 : 13;
      UpdateObject(*o, 0);
      PlayEvents();
      EXPECT_FLOAT_EQ(o->YI, walking ? -1.25f : o->YI) << "a walking rider takes off";
      EXPECT_LT(o->YI, 0) << "rank " << rank;
      int lowest = 0;
      for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        lowest = std::max(lowest, Trunc(o->Y));
      }
      EXPECT_LE(lowest, 340) << "rank " << rank;
      EXPECT_LT(lowest + 24 * ScaleY, Arena.LavaLevel);
      Objects.ObjList.Clear();
    }
  }
}

TEST_F(EnemyTest, TwoRidersFlyingIntoEachOtherBothTurnWithOneParry) {
  Obj* a = Flying(0, 200, kSkyY, 1);
  Obj* b = Flying(0, 200 + 12 * ScaleX, kSkyY, 0);
  int sounds = Frames(1);
  EXPECT_EQ(sounds, 1) << "one parry";
  EXPECT_EQ(a->D, 0);
  EXPECT_EQ(b->D, 1);
  // Flying apart now: no more turns and no more parries.
  for (int frame = 0; frame < 40; ++frame) {
    EXPECT_EQ(Frames(1), 0);
    ASSERT_EQ(a->D, 0);
    ASSERT_EQ(b->D, 1);
  }
  EXPECT_EQ(a->HC, 0) << "latches clear once apart";
  EXPECT_EQ(b->HC, 0);
}

TEST_F(EnemyTest, APlayerComingDownOnARiderUnseatsIt) {
  Game.Lives[0] = 3;
  Flying(2, 300, 120, 1);
  Rider.X[0] = 300;
  Rider.Y[0] = 60;
  Rider.YI[0] = 2;
  Rider.F[0] = 15;
  Rider.Flap[0] = Rider.Fall[0] = 1;
  for (int frame = 0; frame < 40 && CountObjects(Obj::kEnemyRider) > 0; ++frame) Frames(1);
  EXPECT_EQ(CountObjects(Obj::kEnemyRider), 0);
  EXPECT_EQ(Game.Scores[0], 1500);
  EXPECT_EQ(Game.Lives[0], 3);
  EXPECT_EQ(CountObjects(Obj::kEgg), 1);
  EXPECT_LT(Rider.YI[0], 0) << "bounced off its head";
}
