// Bringing riders in: enemies through the entry points in roster order, the
// seven eggs of an egg wave, and a player back onto a pad after a death.
#include "rules/spawn.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "actors/clash.h"
#include "common/units.h"
#include "platform/platform.h"
#include "support/arena_fixture.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/object.h"
#include "world/roster.h"

class SpawnTest : public ArenaFixture {
 protected:
  // The wave as if it had just begun, with its roster set up.
  static void Begin(int wave, int cycle = 0) {
    ClearObjects();
    Waves.Wave = wave;
    Waves.WaveCycle = cycle;
    WaveSetup(wave);
    Waves.WaveStartTime = GameClock();
  }
};

TEST_F(SpawnTest, RidersEnterThreeSecondsIntoTheWaveThreeQuartersOfASecondApart) {
  plat::SkipDrawing(true);
  Begin(3);  // five bounders
  int start = GameClock();
  std::vector<int> entries;
  while (Waves.RosterLast != -1 && GameClock() - start < 20000) {
    int before = CountObjects(Obj::kEnemyRider);
    SpawnEnemies();
    if (CountObjects(Obj::kEnemyRider) > before) {
      entries.push_back(GameClock() - start);
      EXPECT_EQ(CountObjects(Obj::kWarpFlash), static_cast<int>(entries.size()));
    }
    Tick(1);
  }
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_GE(entries[0], 3000);
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_GE(entries[i] - entries[i - 1], 750);
  EXPECT_GE(entries.back(), 6000);
  EXPECT_EQ(Waves.EnemyC, 5);
}

TEST_F(SpawnTest, EachWaveAndStageUsesItsOwnEntryPoints) {
  struct Case {
    int wave, stage;
    std::set<int> points;  // entry points in use
  };
  const Case cases[] = {{1, 0, {0, 1, 2}},    {2, 0, {0, 1, 2, 3}}, {9, 4, {0, 2, 3}},
                        {13, 8, {0, 2, 3}},   {16, 10, {0, 2, 3}},  {19, 12, {0, 2, 3}},
                        {14, 9, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    std::set<int> used;
    for (int i = 0; i < 200; ++i) {
      Begin(c.wave, 3);  // rosters of shadows, never an egg wave here
      Arena.WorldFrame = c.stage;
      Waves.WaveStartTime = Waves.SpawnTime = GameClock() - 5000;
      SpawnEnemies();
      // The rider comes in at the point under the flash, made last.
      const Obj* flash = CurrentObject();
      for (int p = 0; p < 4; ++p) {
        if (flash->X == kEntryPoints[p].x - 9) used.insert(p);
      }
    }
    EXPECT_EQ(used, c.points) << "wave " << c.wave << " on stage " << c.stage;
  }
}

TEST_F(SpawnTest, AnEggWaveLaysItsSevenEggsAtOnceAndNothingElse) {
  plat::SkipDrawing(true);
  Begin(10);
  Frames(170);
  EXPECT_EQ(CountObjects(Obj::kEgg), 0) << "not before three seconds";
  Frames(20);
  ASSERT_EQ(CountObjects(Obj::kEgg), 7);
  std::set<int> links;
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID != Obj::kEgg) continue;
    EXPECT_EQ(o.D, -1) << "laid, not rolling";
    EXPECT_EQ(o.HC2, 1) << "each hatches into a hunter";
    links.insert(o.HC);
  }
  EXPECT_EQ(links, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  Frames(600);
  // Embers rising out of the lava are looks, not arrivals.
  EXPECT_EQ(Objects.ObjList.Length() - CountObjects(Obj::kEmber), 7) << "nothing else comes";
  EXPECT_EQ(Waves.EnemyC, 0);
}

TEST_F(SpawnTest, ABeatenPlayerRisesOutOfAPadAndWaitsThereUntilItMoves) {
  Game.Lives[0] = 3;
  Rider.X[0] = 300;
  Rider.Y[0] = 100;
  KillPlayer(0, 0);
  int died = GameClock();
  while (Spawn.RespawnState[0] == 1) Frames(1);
  EXPECT_GE(GameClock() - died, 500) << "half a second in the dark";
  std::pair<float, float> pad{Rider.X[0], Rider.Y[0]};
  bool onAPad = false;
  for (int p : {0, 2, 3}) {
    onAPad |= pad == std::pair<float, float>(kEntryPoints[p].x, kEntryPoints[p].y);
  }
  EXPECT_TRUE(onAPad) << pad.first << ", " << pad.second;
  EXPECT_EQ(CountObjects(Obj::kWarpFlash), 1);
  int steps = 0;
  while (Spawn.RespawnState[0] == 2) {
    Frames(1);
    ++steps;
  }
  EXPECT_EQ(steps, 24) << "one row a step";
  EXPECT_FLOAT_EQ(Rider.Y[0], pad.second - 23 * ScaleY);
  EXPECT_EQ(Spawn.RespawnState[0], 3);
  // Standing on the pad until the player moves (or the sound ends).
  Frames(5);
  EXPECT_EQ(Spawn.RespawnState[0], 3);
  plat::SimKey(plat::VK_RIGHT, true);
  Frames(2);
  plat::SimKey(plat::VK_RIGHT, false);
  EXPECT_EQ(Spawn.RespawnState[0], 0);
  EXPECT_EQ(Game.Lives[0], 2);
}
