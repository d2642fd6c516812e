// Eggs and what comes of them: caught for points (more in their first
// flight), burnt by the lava, hatched, and fetched by a riderless mount that
// turns the hatchling into a rider.
#include "actors/eggs.h"

#include <gtest/gtest.h>

#include "common/units.h"
#include "platform/platform.h"
#include "present/particles.h"
#include "support/arena_fixture.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/object.h"

namespace {

// Open sky in the first stage, and a ledge (the left pad's) to rest on.
constexpr float kSkyX = 250, kSkyY = 50;
constexpr float kLedgeX = 60, kLedgeY = 242 - 7 * 2;

}  // namespace

class EggsTest : public ArenaFixture {
 protected:
  EggsTest() {
    ParkRider(0);
    plat::SkipDrawing(true);
  }

  // An egg as an unseated rider drops it: rolling left, in its first flight.
  static Obj* Dropped(float x, float y, int rank = 1) {
    Obj* o = Obj::Create(x, y, 0, Obj::kEgg, 40, rank);
    Objects.ObjList.Append(o);
    return o;
  }
  static Obj* Laid(float x, float y) {
    Obj* o = Obj::Create(x, y, -1, Obj::kEgg, 3, 1);
    Objects.ObjList.Append(o);
    return o;
  }
  // Player 1's rider right over the object.
  static void Touch(const Obj* o) {
    Rider.X[0] = o->X - 10;
    Rider.Y[0] = o->Y - 30;
    Rider.F[0] = 6;
    Spawn.RespawnState[0] = 0;
  }
};

TEST_F(EggsTest, CatchesPayTheChainAndEggsInTheirFirstFlightPayMore) {
  struct Case {
    const char* what;
    bool firstFlight;
    int points, chain, air;
  };
  const Case cases[] = {
      {"first catch in flight", true, 250 + 250, 1, 1},
      {"second in flight", true, 500 + 500, 2, 2},
      {"third in flight", true, 750 + 500, 3, 2},
      {"fourth, resting", false, 1000, 4, 2},
      {"fifth, resting", false, 1000, 4, 2},
  };
  Waves.EnemyC = 5;
  for (const Case& c : cases) {
    Obj* egg = Dropped(kSkyX, kSkyY);
    if (!c.firstFlight) egg->S2 = 0;  // it has bounced
    Touch(egg);
    int score = Game.Scores[0], parts = Particles.PartCount;
    Frames(1);
    EXPECT_EQ(Game.Scores[0] - score, c.points) << c.what;
    EXPECT_EQ(Game.EggChain[0], c.chain) << c.what;
    EXPECT_EQ(Game.EggAirCount[0], c.air) << c.what;
    EXPECT_EQ(Particles.PartCount - parts, c.firstFlight ? 2 : 1) << c.what << ": the points shown";
    EXPECT_EQ(CountObjects(Obj::kEgg), 0);
  }
  EXPECT_EQ(Waves.EnemyC, 0) << "each one counted off the wave";
  // A laid egg never pays the first-flight bonus.
  Game.EggChain[0] = Game.EggAirCount[0] = 0;
  Obj* laid = Laid(kSkyX, kSkyY);
  Touch(laid);
  int score = Game.Scores[0];
  Frames(1);
  EXPECT_EQ(Game.Scores[0] - score, 250);
  EXPECT_EQ(Game.EggAirCount[0], 0);
}

TEST_F(EggsTest, LaidEggsLieStillAndHatchSoonerThanDroppedOnes) {
  for (int i = 0; i < 5; ++i) {
    ClearObjects();
    Obj* laid = Laid(kLedgeX, kLedgeY);
    Obj* dropped = Dropped(kSkyX, kSkyY);
    float laidX = laid->X;
    int laidAt = GameClock(), laidHatch = -1, droppedHatch = -1;
    while ((laidHatch < 0 || droppedHatch < 0) && GameClock() - laidAt < 20000) {
      Frames(1);
      if (laid->A == 1 && laidHatch < 0) laidHatch = GameClock() - laidAt;
      if (dropped->A == 1 && droppedHatch < 0) droppedHatch = GameClock() - laidAt;
      ASSERT_EQ(laid->X, laidX) << "a laid egg never rolls";
    }
    EXPECT_GE(laidHatch, 13000);
    EXPECT_LE(laidHatch, 15000 + 17);
    EXPECT_GE(droppedHatch, 15000);
    EXPECT_LE(droppedHatch, 15000 + 17) << "exactly fifteen seconds, to the frame";
  }
}

TEST_F(EggsTest, AnEggNearTheLavaBurnsUnpaid) {
  Arena.WorldFrame = 1;  // no bridges over the pools
  Waves.EnemyC = 1;
  Obj* egg = Dropped(30, 300);
  int burntAt = -1;
  for (int frame = 0; frame < 300 && CountObjects(Obj::kEgg) > 0; ++frame) {
    float y = egg->Y;
    int sounds = Frames(1);
    if (CountObjects(Obj::kEgg) == 0) {
      burntAt = Trunc(y);
      EXPECT_EQ(sounds, 1);
    }
  }
  EXPECT_GE(burntAt, Arena.LavaLevel - 16);
  EXPECT_LT(burntAt, Arena.LavaLevel - 16 + 4);
  EXPECT_EQ(Waves.EnemyC, 0);
  EXPECT_EQ(Game.Scores[0], 0);
}

TEST_F(EggsTest, AMountFetchesItsHatchlingFromTheFarSideUnlessItIsCollectedFirst) {
  struct Case {
    float x;
    bool collect;
    float mountX;
  };
  const Case cases[] = {
      {400, false, -(16 * ScaleX)}, {60, false, 588}, {400, true, -(16 * ScaleX)}};
  for (const Case& c : cases) {
    ClearObjects();
    Obj* egg = Laid(c.x, c.x < 294 ? kLedgeY : 224 - 14);
    egg->C2 = 0;  // hatches at once
    while (egg->A != 2) Frames(1);
    ASSERT_EQ(CountObjects(Obj::kMount), 1);
    Obj* mount = nullptr;
    for (Obj& o : Objects.ObjList.Each()) {
      if (o.ID == Obj::kMount) mount = &o;
    }
    EXPECT_NEAR(mount->X, c.mountX, 2) << "from the far side of " << c.x;  // one step in
    EXPECT_EQ(mount->HC, egg->HC);
    if (c.collect) {
      Touch(egg);
      Frames(1);
      EXPECT_EQ(CountObjects(Obj::kMount) + CountObjects(Obj::kEgg), 0)
          << "the mount goes with its hatchling";
      ParkRider(0);
      continue;
    }
    for (int frame = 0; frame < 1200 && CountObjects(Obj::kMount) > 0; ++frame) Frames(1);
    ASSERT_EQ(CountObjects(Obj::kEnemyRider), 1) << "hatchling at " << c.x;
    EXPECT_EQ(CountObjects(Obj::kEgg), 0);
    for (Obj& o : Objects.ObjList.Each()) {
      if (o.ID == Obj::kEnemyRider) {
        EXPECT_EQ(o.C2, 1) << "a hunter, the hatchling's rank";
      }
    }
  }
}

// A hatchling gone before its mount comes, or two hatchlings sharing a link
// number: every mount still ends as a rider and nothing is left waiting.
TEST_F(EggsTest, MountsEndAsRidersWhenHatchlingsVanishOrShareALink) {
  for (bool shared : {false, true}) {
    ClearObjects();
    Obj* first = Laid(400, 224 - 14);
    first->C2 = 0;
    Obj* second = nullptr;
    if (shared) {
      second = Laid(kLedgeX, kLedgeY);
      second->C2 = 0;
    }
    while (first->A != 2 || (second && second->A != 2)) Frames(1);
    int mounts = CountObjects(Obj::kMount);
    ASSERT_EQ(mounts, shared ? 2 : 1);
    if (!shared) RemoveObj(first);
    for (int frame = 0; frame < 1200 && CountObjects(Obj::kMount) > 0; ++frame) Frames(1);
    EXPECT_EQ(CountObjects(Obj::kMount), 0) << "shared " << shared;
    EXPECT_EQ(CountObjects(Obj::kEgg), 0) << "shared " << shared;
    EXPECT_EQ(CountObjects(Obj::kEnemyRider), mounts) << "shared " << shared;
  }
}
