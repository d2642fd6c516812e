// The arena's hazards: when each spawner releases one and where, how each
// kind moves and leaves, what it does to the riders it touches, and the
// flames that burn the bridges in wave 3.
#include "actors/hazards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "actors/kinds.h"
#include "collide/collide.h"
#include "common/settings.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/platform.h"
#include "present/particles.h"
#include "present/present.h"
#include "rules/hazards.h"
#include "rules/waves.h"
#include "support/arena_fixture.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/object.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

// Truncates a coordinate to a whole pixel, for example 289.7 to 289. Positions passed to
// ImagesTouch and PlatformHit go through this function.
float At(float v) {
  return static_cast<float>(Trunc(v));
}

// Scans the whole particle list and counts the entries with the given ID.
int CountParticles(int kind) {
  int n = 0;
  for (Part& p : Particles.PartList.Each()) n += p.ID == kind;
  return n;
}

// The newest object of a kind, or null.
Obj* Newest(int kind) {
  // The loop keeps overwriting found, so the last match in list order wins. Make appends, so that
  // match is the newest.
  Obj* found = nullptr;
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == kind) found = &o;
  }
  return found;
}

}  // namespace

// Rider 0 is parked at construction; EachSpawnerKeepsItsPeriodAndWarnsAhead checks that it keeps
// its lives. The effects volume is set to 5 for the sound and channel counts taken below.
class HazardsTest : public ArenaFixture {
 protected:
  HazardsTest() {
    ParkRider(0);
    Settings.SfxVolume = 5;
  }

  // A wave on its stage with nothing in the arena, its hazard clock just
  // restarted.
  static void OnWave(int wave, int stage, int lava = 434) {
    // Setting ShakeCount to -1 lets the tests spot a shake that starts later by ShakeCount
    // reaching 0. Setting HazardTime to now makes the spawner wait one full period.
    ClearObjects();
    ClearParticles();
    Waves.Wave = wave;
    Waves.WaveTransition = 0;
    Arena.WorldFrame = stage;
    Arena.LavaLevel = lava;
    Arena.LavaBob = 0;
    Arena.ShakeCount = -1;
    Hazards.HazardTime = GameClock();
  }

  static Obj* Make(int kind, float x, float y, int c = 0) {
    Obj* o = Obj::Create(x, y, c, kind, 0, 0);
    Objects.ObjList.Append(o);
    return o;
  }

  // One pass 1 step of one object, then a frame's time.
  static void Step(Obj* o) {
    // CurObj is pointed at the object before UpdateObject runs. PlayEvents then plays what the
    // step queued, and Tick advances the clock by one frame.
    Objects.CurObj = RecordList<Obj>::PlaceOf(o);
    UpdateObject(*o, 1);
    PlayEvents();
    Tick();
  }

  // Player p in play at (x, y), standing (frame 0).
  static void PlaceRider(int p, float x, float y) {
    // Lives are set to 3 so that a kill shows in Dead as lives 2 with respawn state 1.
    Spawn.RespawnState[p] = 0;
    Game.PlayerOut[p] = 0;
    Game.Lives[p] = 3;
    Rider.X[p] = x;
    Rider.Y[p] = y;
    Rider.F[p] = 0;
  }

  static bool Dead(int p) { return Spawn.RespawnState[p] == 1 && Game.Lives[p] == 2; }

  // Whether player p's rider touches the picture at (x, y) under the play scale.
  static bool Touching(int p, const plat::Image* image, float x, float y, int frame) {
    // The play scale is set before the picture test, and both positions are truncated with At, as
    // in the game's collisions.
    plat::SetScale(ScaleX, ScaleY);
    return collide::ImagesTouch(RiderImages[p].get(), At(Rider.X[p]), At(Rider.Y[p]), Rider.F[p],
                                image, At(x), At(y), frame);
  }
};

// ---- Spawners ---------------------------------------------------------------------

TEST_F(HazardsTest, ASparkComesFromTheFarSideAlongItsTargetsLane) {
  struct Case {
    std::string name;
    int wave;
    float px, py;  // player 0; player 1 waits elsewhere in a one-player game
    float x;
    int d, lane;
  };
  // x 16 with direction 1 means a spark coming from the left, and 556 with direction 0 one from
  // the right. A target at x 276 or more draws it from the left. By y, 250 gives lane 326, 130 to
  // 241 gives 186, and 129 or less gives 74. In waves 8 to 14 a high target gets lane 186.
  const Case cases[] = {
      {"right of the middle, low", 3, 300, 250, 16, 1, 326},
      {"on the middle line, lowest middle row", 3, 276, 241, 16, 1, 186},
      {"just left of the middle, top middle row", 3, 275, 130, 556, 0, 186},
      {"high on the left", 4, 100, 129, 556, 0, 74},
      {"high on the right", 4, 500, 20, 16, 1, 74},
      {"waiting off-screen to respawn", 3, -1000, -1000, 556, 0, 74},
      {"high, in wave 8", 8, 100, 100, 556, 0, 186},
      {"high, in wave 9", 9, 100, 100, 556, 0, 186},
      {"high, in wave 13", 13, 100, 100, 556, 0, 186},
      {"high, in wave 14", 14, 100, 100, 556, 0, 186},
  };
  for (const Case& c : cases) {
    OnWave(c.wave, 1, 402);
    Rider.X[0] = c.px;
    Rider.Y[0] = c.py;
    // Player 1 is mirrored so that choosing it would change the start; in a one-player game it is
    // never chosen.
    Rider.X[1] = 600 - c.px;  // never the target with one player
    Rider.Y[1] = 400 - c.py;
    Spawn.RespawnState[0] = c.px == -1000 ? 1 : 0;
    int now = GameClock();
    // Subtracting 9000 ms covers one wave 3 period, and more than the 7500 ms of wave 4.
    Hazards.HazardTime = now - 9000;
    SpawnSpark(1);
    ASSERT_EQ(CountObjects(Obj::kFireSpark), 1) << c.name;
    const Obj& o = *Newest(Obj::kFireSpark);
    EXPECT_EQ(o.X, c.x) << c.name;
    EXPECT_EQ(o.D, c.d) << c.name;
    EXPECT_EQ(o.Y, c.lane) << c.name;
    EXPECT_EQ(o.S, c.lane) << c.name;
    EXPECT_EQ(o.HC, 1) << c.name << ": the colour row asked for";
    EXPECT_EQ(o.A, 0);
    EXPECT_EQ(o.F, 0);
    EXPECT_EQ(o.T, now);
    EXPECT_EQ(Hazards.HazardTime, now);
    // The first spawn reset HazardTime to now, so a second call at the same moment adds nothing.
    SpawnSpark(1);
    EXPECT_EQ(CountObjects(Obj::kFireSpark), 1) << "one per period";
  }

  // With two players either may be the target.
  Game.TwoPlayers = 1;
  PlaceRider(0, 100, 100);  // from the right, top lane
  PlaceRider(1, 400, 300);  // from the left, bottom lane
  std::set<std::pair<float, float>> starts;
  for (int i = 0; i < 40; ++i) {
    OnWave(3, 1, 402);
    Hazards.HazardTime -= 9000;
    SpawnSpark(1);
    starts.insert({Newest(Obj::kFireSpark)->X, Newest(Obj::kFireSpark)->Y});
  }
  EXPECT_EQ(starts, (std::set<std::pair<float, float>>{{16, 326}, {556, 74}}));
}

// Through whole frames of each hazard wave, from the moment its clock
// restarts: the first hazard comes after one period, and the rocks and
// comets are announced ahead.
TEST_F(HazardsTest, EachSpawnerKeepsItsPeriodAndWarnsAhead) {
  // Each row gives the spawn period and the window for its one warning. For wave 13 the shake
  // falls in 8000 to 8050 ms and the rock arrives at 9000. The spawn and each warning must land
  // within one 17 ms frame of their time.
  plat::SkipDrawing(true);
  enum Warning { kNone, kShake, kWhistle };
  struct Case {
    int wave, stage, lava, kind, period;
    Warning warning;
    int warnFrom, warnTo;
    int spawnSounds;
  };
  const Case cases[] = {
      {3, 1, 402, Obj::kFireSpark, 9000, kNone, 0, 0, 1},
      {4, 1, 402, Obj::kFireSpark, 7500, kNone, 0, 0, 1},
      {8, 3, 434, Obj::kIcicle, 2000, kNone, 0, 0, 0},
      {9, 4, 434, Obj::kIcicle, 1500, kNone, 0, 0, 0},
      {13, 8, 434, Obj::kRock, 9000, kShake, 8000, 8050, 0},
      {14, 8, 434, Obj::kRock, 7500, kShake, 6500, 6550, 0},
      {18, 12, 434, Obj::kComet, 9000, kWhistle, 8200, 8300, 0},
      {19, 12, 434, Obj::kComet, 7500, kWhistle, 6700, 6800, 0},
  };
  for (const Case& c : cases) {
    std::string name = "wave " + std::to_string(c.wave);
    OnWave(c.wave, c.stage, c.lava);
    StopChannel(Sounds.CometWarnChannel);
    int start = GameClock();
    std::vector<int> warnings;
    int spawnedAt = -1, spawnSounds = -1;
    while (spawnedAt < 0 && GameClock() - start < c.period + 1000) {
      // The shake time and the whistle channel are read before the frame runs, so a warning is the
      // change that the frame made.
      int t = NextFrameClock() - start;  // the time the frame runs at
      int shakeTime = Arena.ShakeTime;
      bool whistling = ChannelPlaying(Sounds.CometWarnChannel);
      int sounds = Frames(1);
      if (CountObjects(c.kind) > 0) {
        spawnedAt = t;
        spawnSounds = sounds;
        break;
      }
      // A shake counts only when the count has restarted at 0 with a new ShakeTime. A whistle
      // counts only when the warning channel starts during the frame.
      bool shook = Arena.ShakeCount == 0 && Arena.ShakeTime != shakeTime;
      bool whistled = !whistling && ChannelPlaying(Sounds.CometWarnChannel);
      if (sounds > 0 || shook || whistled) {
        warnings.push_back(t);
        EXPECT_EQ(sounds, 1) << name << " at " << t;
        EXPECT_EQ(shook, c.warning == kShake) << name << " at " << t;
        EXPECT_EQ(whistled, c.warning == kWhistle) << name << " at " << t;
      }
    }
    EXPECT_GE(spawnedAt, c.period) << name;
    EXPECT_LT(spawnedAt, c.period + 17) << name;
    EXPECT_EQ(spawnSounds, c.spawnSounds) << name;
    if (c.warning == kNone) {
      EXPECT_TRUE(warnings.empty()) << name;
    } else {
      ASSERT_EQ(warnings.size(), 1u) << name;
      EXPECT_GE(warnings[0], c.warnFrom) << name;
      EXPECT_LT(warnings[0], c.warnFrom + 17) << name << ": at the first chance";
      EXPECT_LE(warnings[0], c.warnTo) << name;
    }
    EXPECT_EQ(Game.Lives[0], 4) << "the parked rider stays out of it";
  }
}

TEST_F(HazardsTest, AnIcicleSpotNeverRepeatsAndWaveNineSparesTheMiddle) {
  struct Spot {
    int x0, x1, y;
  };
  // Each icicle spot is an x range at one height. The checks below require every icicle to differ
  // from the one before. Over 300 spawns, wave 8 uses all four spots; in wave 9, whose start
  // excludes spot 3, only the other three appear.
  const Spot spots[4] = {{1, 79, 256}, {438, 494, 240}, {529, 568, 256}, {216, 315, 288}};
  struct Case {
    int wave, lastSpot;
    std::set<int> used;
  };
  const Case cases[] = {{8, -1, {0, 1, 2, 3}}, {9, 3, {0, 1, 2}}};
  for (const Case& c : cases) {
    OnWave(c.wave, 3);
    Hazards.LastIcicleSpot = c.lastSpot;
    std::set<int> used;
    int last = c.lastSpot;
    for (int i = 0; i < 300; ++i) {
      int now = GameClock();
      // This is one wave 8 period of 2000 ms, so every call spawns.
      Hazards.HazardTime = now - 2000;
      SpawnIcicle();
      const Obj& o = *CurrentObject();
      ASSERT_EQ(o.ID, Obj::kIcicle);
      int spot = -1;
      for (int s = 0; s < 4; ++s) {
        if (o.Y == spots[s].y && o.X >= spots[s].x0 && o.X <= spots[s].x1) spot = s;
      }
      ASSERT_NE(spot, -1) << "an icicle at (" << o.X << ", " << o.Y << ")";
      EXPECT_NE(spot, last) << "wave " << c.wave << ", icicle " << i;
      EXPECT_EQ(Hazards.LastIcicleSpot, spot);
      EXPECT_EQ(o.A, 0);
      EXPECT_EQ(o.F, 0);
      EXPECT_EQ(o.T, now);
      // C2 is the hang time in milliseconds; with C2 set to 1000, the icicle test below sees it
      // hang about 1000 ms.
      EXPECT_TRUE(o.C2 >= 500 && o.C2 <= 3000) << o.C2;
      used.insert(spot);
      last = spot;
    }
    EXPECT_EQ(used, c.used) << "wave " << c.wave;
  }
}

// ---- How each kind moves and leaves ---------------------------------------------------

TEST_F(HazardsTest, ASparkIgnitesThenSweepsItsLaneAndBurnsOutAtTheFarEdge) {
  plat::SkipDrawing(true);
  struct Case {
    float x;
    int d;
    std::vector<int> flicker;  // the sweep's frames in order
  };
  // A spark grows through frames 0 to 4 without moving, then sweeps at 2 a frame. Moving right it
  // shows frames 5, 8, 7, 6, and moving left 5, 6, 7, 8. At the far edge it dies back through 4 to
  // 0 and is removed.
  const Case cases[] = {{16, 1, {5, 8, 7, 6, 5, 8}}, {556, 0, {5, 6, 7, 8, 5, 6}}};
  for (const Case& c : cases) {
    // Wave 5 has no spark spawner, so the spark made here is the only one.
    OnWave(5, 1, 402);  // no spark spawner
    Obj* o = Make(Obj::kFireSpark, c.x, 186, c.d);
    o->HC = 2;
    std::vector<int> frames = {o->F};
    int igniteEnd = -1, burnOutAt = -1;
    float burnOutX = 0, minY = 186, maxY = 186;
    int start = GameClock();
    for (int i = 0; i < 600; ++i) {
      float x = o->X;
      int a = o->A;
      Frames(1);
      // Once the spark is removed, o is no longer read.
      if (CountObjects(Obj::kFireSpark) == 0) break;
      if (a == 0) {
        EXPECT_EQ(o->X, x) << "no move while igniting";
      } else if (a == 1) {
        EXPECT_EQ(o->X - x, c.d == 1 ? 2 : -2);
      }
      if (o->A == 1) {
        if (igniteEnd < 0) igniteEnd = GameClock() - start;
        minY = std::min(minY, o->Y);
        maxY = std::max(maxY, o->Y);
      }
      if (o->A == 2 && burnOutAt < 0) {
        burnOutAt = i;
        burnOutX = o->X;
      }
      if (frames.back() != o->F) frames.push_back(o->F);
    }
    EXPECT_EQ(CountObjects(Obj::kFireSpark), 0) << "from " << c.x;
    // 0 to 4 growing every 120 ms, then the sweep.
    ASSERT_GE(frames.size(), 11u);
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 5),
              (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_GE(igniteEnd, 5 * 120);
    EXPECT_EQ(std::vector<int>(frames.begin() + 5, frames.begin() + 11), c.flicker);
    // Burnt out at the far edge, then 4 down to 0 and gone.
    EXPECT_TRUE(c.d == 1 ? burnOutX >= 550 && burnOutX <= 560 : burnOutX <= 19 && burnOutX >= 9)
        << burnOutX;
    EXPECT_EQ(std::vector<int>(frames.end() - 5, frames.end()), (std::vector<int>{4, 3, 2, 1, 0}));
    // The bob carries it across its lane and back.
    EXPECT_LT(minY, 186 - 5);
    EXPECT_GT(maxY, 186 + 5);
    EXPECT_GT(maxY - minY, 15);
    EXPECT_LT(maxY - minY, 50);
    EXPECT_GT(CountParticles(Part::kEmber), 0) << "a trail";
  }
}

TEST_F(HazardsTest, ARockRollsAcrossBouncingOnLedgesAndLeavesAtTheFarEdge) {
  plat::SkipDrawing(true);
  struct Case {
    float x;
    int d;
    int firstFrame, step;
  };
  // Starting from the left at -36, the frames step 0, 1, 2, 3. Starting from the right at 588,
  // they step by 3 modulo 4, which is backwards.
  const Case cases[] = {{-36, 1, 0, 1}, {588, 0, 3, 3}};
  for (const Case& c : cases) {
    // Wave 15 on stage 8 has no rock spawner, so only this rock exists.
    OnWave(15, 8);  // a water stage without the rock spawner
    Obj* o = Make(Obj::kRock, c.x, 154, c.d);
    ASSERT_EQ(o->F, c.firstFrame);
    int bounces = 0, shakes = 0, sounds = 0, frames = 0;
    float lastX = o->X;
    while (CountObjects(Obj::kRock) == 1 && frames < 600) {
      int f = o->F, shakeTime = Arena.ShakeTime;
      lastX = o->X;
      sounds += Frames(1);
      ++frames;
      if (CountObjects(Obj::kRock) == 0) break;
      if (o->F != f) {
        EXPECT_EQ(o->F, (f + c.step) % 4) << "rolling its way";
      }
      // A bounce sets YI to -2, so each frame that ends with YI at -2 counts as one bounce. Every
      // bounce must bring one shake and one sound.
      bounces += o->YI == -2;
      shakes += Arena.ShakeCount == 0 && Arena.ShakeTime != shakeTime;
    }
    EXPECT_EQ(CountObjects(Obj::kRock), 0) << "from " << c.x;
    EXPECT_TRUE(c.d == 1 ? lastX > 586 : lastX < -35) << lastX;
    EXPECT_GE(bounces, 2) << "from " << c.x;
    EXPECT_EQ(shakes, bounces);
    EXPECT_EQ(sounds, bounces);
  }
}

TEST_F(HazardsTest, OnlyAFallingRockBouncesAndEveryBounceShakes) {
  OnWave(15, 8);
  // The height at which a rock at x 250 rolling right meets the ledge below.
  plat::SetScale(ScaleX, ScaleY);
  float x = 250, ground = -1;
  // The probe is a 6 by 1 strip under the rock's foot, at x + 2 + 5 * ScaleX and y + 16 * ScaleY.
  // The first y at which it hits the stage is the ledge height.
  for (float y = 100; y < 440 && ground < 0; y += 1) {
    if (PlatformHit(At(x + 2 + 5 * ScaleX), At(y + 16 * ScaleY), 6, 1)) ground = y;
  }
  ASSERT_GT(ground, 0);
  struct Case {
    std::string name;
    float y, yi;
    bool bounces;
    float yiAfter;
  };
  // Each step adds 0.05 to YI and then moves by the new YI: 0.5 becomes 0.55, -1 becomes -0.95,
  // and 3.98 is held at 4. Only a falling rock at the ledge bounces, to -2, starting a shake and
  // using one channel.
  const Case cases[] = {
      {"falling onto the ledge", ground, 0.5f, true, -2},
      {"level on the ledge", ground, 0, false, 0.05f},
      {"rising past the ledge", ground, -1, false, -0.95f},
      {"falling in the air", ground - 20, 0.5f, false, 0.55f},
      {"falling fast", ground - 20, 3.98f, false, 4},
  };
  for (const Case& c : cases) {
    ClearObjects();
    Arena.ShakeCount = -1;
    Obj* o = Make(Obj::kRock, x, c.y, 1);
    o->YI = c.yi;
    int channels = plat::ChannelsAllocated();
    Step(o);
    EXPECT_FLOAT_EQ(o->YI, c.yiAfter) << c.name;
    EXPECT_FLOAT_EQ(o->Y, c.y + c.yiAfter) << c.name;
    EXPECT_EQ(Arena.ShakeCount == 0, c.bounces) << c.name;
    EXPECT_EQ(plat::ChannelsAllocated() - channels, c.bounces ? 1 : 0) << c.name;
  }
}

TEST_F(HazardsTest, ACometReachingALedgeExplodesEvenWhenARiderTouchesIt) {
  OnWave(17, 12);
  // Down to the right from the top until the stage stops it.
  plat::SetScale(ScaleX, ScaleY);
  // The comet is walked 3 down and 3 right from (100, -32) until its next position overlaps the
  // stage picture. That leaves (x, y) one step short of the ledge.
  float x = 100, y = -32;
  while (!collide::ImagesTouch(CometImage.get(), x + 3, y + 3, 2, WorldImage.get(), 0, 0, 12)) {
    x += 3;
    y += 3;
    ASSERT_LT(y, 448);
  }
  struct Case {
    std::string name;
    float back;  // steps short of the ledge
    bool explodes;
  };
  const Case cases[] = {{"reaching a ledge", 0, true}, {"a step short of it", 1, false}};
  for (const Case& c : cases) {
    ClearObjects();
    ClearParticles();
    Arena.ShakeCount = -1;
    Obj* o = Make(Obj::kComet, x - 3 * c.back, y - 3 * c.back, 1);
    float nextX = o->X + 3, nextY = o->Y + 3;
    // The rider is placed over the comet's next position. When the comet explodes on the ledge,
    // the rider lives; one step short, the comet moves on and kills it.
    PlaceRider(0, nextX - 6, nextY - 14);
    ASSERT_TRUE(Touching(0, CometImage.get(), nextX, nextY, 2)) << c.name;
    int channels = plat::ChannelsAllocated();
    Step(o);
    EXPECT_EQ(CountObjects(Obj::kComet), c.explodes ? 0 : 1) << c.name;
    EXPECT_EQ(Dead(0), !c.explodes) << c.name;
    if (c.explodes) {
      EXPECT_EQ(Arena.ShakeCount, 0);
      EXPECT_EQ(plat::ChannelsAllocated() - channels, 1) << "the crash";
      EXPECT_EQ(CountParticles(Part::kSpark), 30);
    }
  }
}

TEST_F(HazardsTest, AnIcicleGrowsHarmlesslyHangsItsTimeThenFallsAndShatters) {
  plat::SkipDrawing(true);
  // Wave 7 on stage 3 has no icicle spawner.
  OnWave(7, 3);  // an ice stage without the icicle spawner
  Obj* o = Make(Obj::kIcicle, 300, 240);
  o->C2 = 1000;
  PlaceRider(0, 290, 225);  // in the icicle's way
  ASSERT_TRUE(Touching(0, IcicleImage.get(), o->X, o->Y, 0));
  int start = GameClock();
  std::vector<int> grown;
  // While growing (A 0), the icicle steps from frame 0 to 2, at least 350 ms apart, and the rider
  // held under it must survive.
  while (o->A == 0) {
    int f = o->F;
    Frames(1);
    ASSERT_EQ(Spawn.RespawnState[0], 0) << "growing icicles are harmless";
    // The rider is put back under the icicle and set standing each frame, so it stays in the
    // icicle's way.
    Rider.X[0] = 290;  // holding still under it
    Rider.Y[0] = 225;
    Rider.F[0] = 0;
    if (o->F != f) grown.push_back(GameClock() - start);
    ASSERT_LT(GameClock() - start, 3000);
  }
  ASSERT_EQ(grown.size(), 2u);
  EXPECT_GE(grown[0], 350);
  EXPECT_GE(grown[1] - grown[0], 350);
  EXPECT_EQ(o->F, 2);
  int hangs = o->T;

  // The rider is parked before the hang because a hanging icicle kills.
  ParkRider(0);
  while (o->A == 1) {
    Frames(1);
    ASSERT_LT(GameClock() - hangs, 2000);
  }
  // The clock reads the time of the frame that let it go.
  EXPECT_GE(GameClock() - hangs, 1000);
  EXPECT_LE(GameClock() - hangs, 1000 + 17);
  float y = o->Y;
  int frames = 0, sounds = 0;
  while (CountObjects(Obj::kIcicle) == 1) {
    sounds += Frames(1);
    ++frames;
    ASSERT_LT(frames, 60);
  }
  // At 3 a frame down to 354, an icicle at y 240 takes (354 - 240) / 3 + 1 = 39 frames, shattering
  // into one sound and 15 sparks.
  EXPECT_EQ(frames, static_cast<int>((354 - y) / 3) + 1) << "3 a frame down to 354";
  EXPECT_EQ(sounds, 1) << "it shatters";
  EXPECT_EQ(CountParticles(Part::kSpark), 15);
}

TEST_F(HazardsTest, AtAWaveChangeSparksDieOutAndIciclesDrop) {
  plat::SkipDrawing(true);
  OnWave(7, 3);
  // With the wave started 5000 ms ago, WaveStep moves to wave 8. The test requires the icicle to
  // be set falling and the spark dying at that moment.
  Waves.WaveStartTime = GameClock() - 5000;
  Obj* icicle = Make(Obj::kIcicle, 300, 240);
  Obj* spark = Make(Obj::kFireSpark, 300, 186, 1);
  spark->A = 1;
  spark->F = 7;
  WaveStep();
  ASSERT_EQ(Waves.Wave, 8);
  EXPECT_EQ(icicle->A, 2);
  EXPECT_EQ(icicle->F, 2);
  EXPECT_EQ(spark->A, 2);
  EXPECT_EQ(spark->F, 4);
  float y = icicle->Y;
  Frames(1);
  EXPECT_EQ(icicle->Y, y + 3) << "it falls at once";
  Frames(60);
  EXPECT_EQ(CountObjects(Obj::kFireSpark), 0);
  EXPECT_EQ(CountObjects(Obj::kIcicle), 0);
}

// ---- Riders ------------------------------------------------------------------------

TEST_F(HazardsTest, AHazardTouchingARiderKillsIt) {
  struct Case {
    std::string name;
    int kind, stage, c;
    std::function<void(Obj&)> state;
    bool kills;
  };
  // Only a sweeping spark, a hanging or falling icicle and a rock kill. A flame never does, so no
  // overlap is checked for it.
  const Case cases[] = {
      {"sweeping spark", Obj::kFireSpark, 1, 1, [](Obj& o) { o.A = 1, o.F = 5; }, true},
      {"igniting spark", Obj::kFireSpark, 1, 1, [](Obj& o) { o.F = 4; }, false},
      {"dying spark", Obj::kFireSpark, 1, 1, [](Obj& o) { o.A = 2, o.F = 4; }, false},
      {"growing icicle", Obj::kIcicle, 3, 0, [](Obj& o) { o.F = 2; }, false},
      {"hanging icicle", Obj::kIcicle, 3, 0, [](Obj& o) { o.A = 1, o.F = 2; }, true},
      {"falling icicle", Obj::kIcicle, 3, 0, [](Obj& o) { o.A = 2, o.F = 2; }, true},
      {"rolling rock", Obj::kRock, 8, 1, [](Obj&) {}, true},
      {"flame", Obj::kLavaFlame, 0, 1, [](Obj&) {}, false},
  };
  for (const Case& c : cases) {
    OnWave(5, c.stage);
    PlaceRider(0, 280, 60);
    Obj* o = Make(c.kind, 290, 75, c.c);
    // Setting T to now keeps the object's timed step from changing its state before the contact
    // check.
    o->T = GameClock();  // no timed step this frame
    c.state(*o);
    const plat::Image* image = c.kind == Obj::kFireSpark ? SparkImage.get()
                               : c.kind == Obj::kIcicle  ? IcicleImage.get()
                               : c.kind == Obj::kRock    ? RockImage.get()
                                                         : FlameImage.get();
    if (c.kind != Obj::kLavaFlame) {
      ASSERT_TRUE(Touching(0, image, o->X, o->Y, o->F)) << c.name;
    }
    Step(o);
    EXPECT_EQ(Dead(0), c.kills) << c.name;
    if (c.kind == Obj::kFireSpark && c.kills) {
      EXPECT_EQ(o->A, 2) << "a spark dies with its rider";
    }
  }
}

TEST_F(HazardsTest, OnlyTheFirstPlayerTouchedDies) {
  struct Case {
    int twoPlayers;
    bool touch0, touch1;
    bool dies0, dies1;
  };
  // Riders at (280, 60) and (284, 62) both overlap the rock, and only player 0 dies. Player 1
  // alone dies in a two-player game, but not in a one-player game.
  const Case cases[] = {
      {1, true, true, true, false}, {1, false, true, false, true}, {0, false, true, false, false}};
  for (const Case& c : cases) {
    OnWave(15, 8);
    Game.TwoPlayers = c.twoPlayers;
    Obj* o = Make(Obj::kRock, 290, 75, 1);
    PlaceRider(0, c.touch0 ? 280 : 100, c.touch0 ? 60 : 300);
    PlaceRider(1, c.touch1 ? 284 : 500, c.touch1 ? 62 : 300);
    Step(o);
    EXPECT_EQ(Dead(0), c.dies0) << c.twoPlayers << c.touch0 << c.touch1;
    EXPECT_EQ(Dead(1), c.dies1) << c.twoPlayers << c.touch0 << c.touch1;
  }
}

// Every colour row is drawn in its own colours but touches with the first
// row's shape.
TEST_F(HazardsTest, TheSparkTouchesWithTheFirstColourRowsShape) {
  struct Case {
    std::string name;
    std::vector<int> emptiedRows;
    bool kills;
  };
  const Case cases[] = {{"its own row emptied", {1, 2}, true},
                        {"the first row emptied", {0}, false}};
  for (const Case& c : cases) {
    std::vector<plat::Pixmap> kept;
    // The spark picture has 27 frames, three colour rows of 9. Every frame is saved here and
    // restored after each case.
    for (int f = 0; f < 27; ++f) kept.push_back(*plat::LockImage(*SparkImage, f));
    for (int row : c.emptiedRows) {
      for (int f = 9 * row; f < 9 * row + 9; ++f) {
        plat::Pixmap& p = *plat::LockImage(*SparkImage, f);
        std::fill(p.pixels.begin(), p.pixels.end(), 0u);
      }
    }
    OnWave(5, 1, 402);
    PlaceRider(0, 280, 60);
    Obj* o = Make(Obj::kFireSpark, 290, 75, 1);
    o->HC = 1;
    o->A = 1;
    o->F = 5;
    o->T = GameClock();
    Step(o);
    EXPECT_EQ(Dead(0), c.kills) << c.name;
    for (int f = 0; f < 27; ++f) *plat::LockImage(*SparkImage, f) = kept[f];
  }
}

// ---- Bridge flames ------------------------------------------------------------------

TEST_F(HazardsTest, TheBridgeFlamesBurnTheBridgesAndEndTheWaveThreeTransition) {
  OnWave(3, 0, 403);
  Waves.WaveTransition = 1;
  // The loop fails if the transition is still in phase 1 once a second has passed since
  // TransitionTime.
  Waves.TransitionTime = GameClock() - 1000;
  Waves.RosterLast = -1;
  while (Waves.WaveTransition == 1) {
    Frames(1);
    ASSERT_LT(GameClock() - Waves.TransitionTime, 1000);
  }
  ASSERT_EQ(Waves.WaveTransition, 2);
  ASSERT_EQ(CountObjects(Obj::kLavaFlame), 2);
  Obj* left = nullptr;
  Obj* right = nullptr;
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kLavaFlame) (o.D == 1 ? left : right) = &o;
  }
  ASSERT_TRUE(left && right);
  // Two flames rest at the screen edges: the left one, direction 1, at -7 * ScaleX and the right
  // one at 588. Both sit at y 370 with an alpha of 0.95.
  EXPECT_FLOAT_EQ(left->X, -(7 * ScaleX));
  EXPECT_EQ(right->X, 588);
  for (Obj* o : {left, right}) {
    EXPECT_EQ(o->Y, 370);
    EXPECT_FLOAT_EQ(o->Alp, 0.95f);
    EXPECT_EQ(o->A, 0);
  }
  EXPECT_EQ(Arena.WorldFrame, 0);

  // The bridges burn from the screen edges inwards (embers kept out of the
  // picture).
  Frames(99);
  // Embers are removed and particles cleared before the drawn frame, so they cannot cover the
  // bridge pixels tested below.
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kEmber) RemoveObj(&o);
  }
  ClearParticles();
  Frames(1);
  const plat::Pixmap& burning = Picture();
  EXPECT_EQ(burning.Read(5, 380) & 0xFFFFFF, 0u) << "burnt near the left edge";
  EXPECT_NE(burning.Read(80, 380) & 0xFFFFFF, 0u) << "not yet further in";
  EXPECT_EQ(burning.Read(582, 380) & 0xFFFFFF, 0u) << "burnt near the right edge";
  EXPECT_NE(burning.Read(510, 380) & 0xFFFFFF, 0u);
  EXPECT_EQ(Waves.WaveTransition, 2);

  int frames = 0;
  while (Waves.WaveTransition == 2) {
    int now = NextFrameClock();
    Frames(1);
    ++frames;
    if (Waves.WaveTransition == 0) {
      // The wave must begin at the clock of the frame that ended the transition.
      EXPECT_EQ(Waves.WaveStartTime, now);
    }
    ASSERT_LT(frames, 300);
  }
  // With 100 frames already run, the whole burn must take about 224 frames; 89 pixels at 0.4 a
  // frame is about 222.
  EXPECT_NEAR(frames + 100, 224, 2) << "0.4 a frame over 89 pixels";
  EXPECT_EQ(Arena.WorldFrame, 1) << "the stage without bridges";
  EXPECT_EQ(Waves.RosterNext, 0);
  EXPECT_EQ(Waves.RosterLast, 6) << "wave 3 of the second cycle set up";
  EXPECT_EQ(left->X, 38);
  EXPECT_EQ(right->X, 533);
  EXPECT_EQ(left->A, 1);
  EXPECT_EQ(right->A, 1);

  // The wave 6 transition fades them out.
  Waves.Wave = 5;
  Waves.WaveStartTime = GameClock() - 5000;
  Frames(1);
  ASSERT_EQ(Waves.Wave, 6);
  EXPECT_EQ(left->A, 2);
  frames = 0;
  float alp = left->Alp;
  while (CountObjects(Obj::kLavaFlame) > 0) {
    Frames(1);
    ++frames;
    if (CountObjects(Obj::kLavaFlame) > 0) {
      EXPECT_LT(left->Alp, alp);
    }
    alp = left->Alp;
    ASSERT_LT(frames, 200);
  }
  EXPECT_NEAR(frames, 95, 1) << "0.01 a frame from 0.95";
}

// A rider who dies for the last time while the bridges burn ends the game:
// the flames still come to rest, but no wave is set up behind the game over.
TEST_F(HazardsTest, FlamesArrivingAfterTheGameIsOverSetNothingUp) {
  OnWave(3, 0, 402);
  Waves.WaveTransition = 2;
  CreateBridgeFlames();
  Waves.Wave = 999;
  Waves.RosterLast = 0;
  int over = Waves.WaveStartTime = GameClock();
  // Both flames are placed so that one step brings them to rest (A 1). With the wave at 999, the
  // wave, its start time and its roster must not change.
  for (Obj& o : Objects.ObjList.Each()) o.X = o.D == 1 ? 73 : 498;
  for (Obj& o : Objects.ObjList.Each()) Step(&o);
  for (Obj& o : Objects.ObjList.Each()) EXPECT_EQ(o.A, 1);
  EXPECT_EQ(Waves.Wave, 999);
  EXPECT_EQ(Waves.WaveStartTime, over);
  EXPECT_EQ(Waves.RosterLast, 0);
}

// ---- Embers -------------------------------------------------------------------------

TEST_F(HazardsTest, AnEmberRisesLeapsAndFallsBackOnTheLooksGeneratorAlone) {
  OnWave(1, 0);
  // The game generator's state is kept so the test can show that embers never advance it.
  uint64_t game = Random.Game.state;
  for (int i = 0; i < 40; ++i) {
    CreateLavaEmber();
    const Obj& o = *CurrentObject();
    EXPECT_EQ(o.ID, Obj::kEmber);
    EXPECT_EQ(o.Y, 448);
    EXPECT_TRUE((o.X >= 0 && o.X <= 73) || (o.X >= 512 && o.X <= 580)) << o.X;
    EXPECT_EQ(o.D, 0);
    EXPECT_EQ(o.Alp, 1);
  }
  ClearObjects();
  // With the fixture's lava level of 434 and a bob of -2, the ember rises 0.25 a frame from 448 to
  // the surface at 432. That takes (448 - 432) * 4 + 1 = 65 steps.
  Arena.LavaBob = -2;
  CreateLavaEmber();
  Obj* o = CurrentObject();
  int rising = 0;
  while (o->D == 0) {
    Step(o);
    ++rising;
    ASSERT_LT(rising, 100);
  }
  EXPECT_EQ(rising, (448 - 432) * 4 + 1) << "0.25 a frame up to the surface";
  EXPECT_EQ(o->HC, 432);
  EXPECT_TRUE(o->S >= 1 && o->S < 2);
  // The leap's horizontal speed A is 5 to 15 in the direction given by the sign of S2.
  EXPECT_TRUE(o->S2 > 0 ? o->A >= 5 && o->A <= 15 : o->A >= -15 && o->A <= -5);
  float top = o->Y;
  while (CountObjects(Obj::kEmber) > 0) {
    top = std::min(top, o->Y);
    Step(o);
    ASSERT_LT(rising++, 300);
  }
  EXPECT_LT(top, 432 - 5) << "it leapt";
  int sparks = CountParticles(Part::kSpark);
  // An ember that falls back makes 3 to 5 sparks.
  EXPECT_TRUE(sparks >= 3 && sparks <= 5) << sparks;
  EXPECT_EQ(Random.Game.state, game) << "embers never touch the game's generator";
}
