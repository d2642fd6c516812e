// The arena: ledges from the stage on show, the spots the game relies on, the
// lava and its bob, the shake, stage fades and the water overlay.
#include "rules/arena.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "collide/collide.h"
#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/platform.h"
#include "present/particles.h"
#include "shell/headless.h"
#include "shell/ingame.h"
#include "support/arena_fixture.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/random.h"
#include "world/stage.h"

namespace {

int Red(uint32_t argb) {
  return (argb >> 16) & 0xFF;
}
int Green(uint32_t argb) {
  return (argb >> 8) & 0xFF;
}
int Blue(uint32_t argb) {
  return argb & 0xFF;
}

bool IsLava(uint32_t argb) {
  return std::abs(Red(argb) - 216) <= 2 && std::abs(Green(argb) - 40) <= 2 && Blue(argb) <= 2;
}

// Pixels of a and b (b moved by dx, dy) that differ inside the box.
int Mismatches(const plat::Pixmap& a, const plat::Pixmap& b, int dx, int dy, int x0, int y0, int x1,
               int y1) {
  int bad = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if ((a.Read(x + dx, y + dy) & 0xFFFFFF) != (b.Read(x, y) & 0xFFFFFF)) ++bad;
    }
  }
  return bad;
}

}  // namespace

class ArenaTest : public ArenaFixture {
 protected:
  ArenaTest() { ParkRider(0); }

  // The picture of one frame, with the water overlay held on its first frame
  // and no weather (snow and rain differ from frame to frame).
  plat::Pixmap Render() {
    if (holdWater_) {
      Arena.WaterFrame = 0;
      Arena.WaterTime = GameClock();
    }
    Frames(1);
    return Still();
  }
  // The picture of the state as it stands, with no step and no weather.
  static plat::Pixmap Still() {
    ClearParticles();
    return DrawnNow();
  }

  bool holdWater_ = true;
};

TEST_F(ArenaTest, PlatformTestAnswersFromTheStageOnShowAndNothingElse) {
  // A box on the left bridge (stage 0 only) and one on a ledge that only the
  // second and fourth stages of a set have.
  struct Probe {
    float x, y, w, h;
    std::vector<int> solidIn;
  };
  const Probe probes[] = {
      {10, 379, 10, 1, {0}},
      {130, 202, 2, 1, {3, 5, 7, 9, 11, 13}},
  };
  for (const Probe& probe : probes) {
    for (int stage = 0; stage < 14; ++stage) {
      Arena.WorldFrame = stage;
      bool solid = false;
      for (int s : probe.solidIn) solid = solid || s == stage;
      EXPECT_EQ(PlatformHit(probe.x, probe.y, probe.w, probe.h), solid)
          << "(" << probe.x << ", " << probe.y << ") in stage " << stage;
    }
  }
  // The very next test after a change uses the new stage, and whatever another
  // test left in the layers does not count.
  Arena.WorldFrame = 0;
  EXPECT_TRUE(PlatformHit(10, 379, 10, 1));
  Arena.WorldFrame = 1;
  EXPECT_FALSE(PlatformHit(10, 379, 10, 1));
  collide::TestRect(0, 0, 588, 448, 0, 1, nullptr);
  EXPECT_FALSE(PlatformHit(10, 379, 10, 1));
  Arena.WorldFrame = 0;
  EXPECT_TRUE(PlatformHit(10, 379, 10, 1));
}

// Most boxes lie in open sky and are answered from a summary of the stage;
// that answer must never differ from the exact one.
TEST_F(ArenaTest, TheQuickAnswerForOpenSkyAgreesWithTheExactTest) {
  int hits = 0;
  for (int stage = 0; stage < 14; ++stage) {
    Arena.WorldFrame = stage;
    for (int i = 0; i < 2000; ++i) {
      float x = Rnd(-40, 620), y = Rnd(-40, 470);
      float w = static_cast<float>(Rand(1, 16)), h = static_cast<float>(Rand(1, 24));
      bool exact = collide::ImageHitsRect(WorldImage.get(), 0, 0, stage, x, y, w, h);
      ASSERT_EQ(PlatformHit(x, y, w, h), exact)
          << "(" << x << ", " << y << ") " << w << " x " << h << " in stage " << stage;
      hits += exact;
      // Raindrops ask with their own stretch.
      float stretch = static_cast<float>(Rand(2, 5));
      if (collide::ImagesTouchTransformed(WorldImage.get(), 0, 0, stage, 0, ScaleX, ScaleY,
                                          RainImage.get(), x, y, 0, 0, ScaleX, stretch)) {
        ASSERT_TRUE(StageSolidNear(x, y, RainImage->width * ScaleX, RainImage->height * stretch))
            << "drop at (" << x << ", " << y << ") in stage " << stage;
      }
    }
  }
  EXPECT_GT(hits, 1000) << "the boxes met ledges too";
}

TEST_F(ArenaTest, DuringAFadeThePlatformTestStillUsesTheOutgoingStage) {
  Waves.Wave = 7;
  Waves.WaveTransition = 1;
  Arena.WorldFrame = 2;
  Arena.WorldFadeOut = 0.1f;
  Arena.WorldFadeIn = 0.9f;
  Render();
  EXPECT_FALSE(PlatformHit(130, 202, 2, 1));
  Arena.WorldFrame = 3;
  EXPECT_TRUE(PlatformHit(130, 202, 2, 1));
}

TEST_F(ArenaTest, BoxesFarOutsideThePictureAreNeverSolid) {
  const float boxes[][4] = {{-1000, -1000, 10, 1}, {1e9f, 1e9f, 10, 1}, {-1e9f, 200, 10, 1},
                            {588, 0, 10, 224},     {-30, 0, 10, 224},   {0, 448, 256, 10},
                            {0, -30, 256, 10}};
  for (int stage = 0; stage < 14; ++stage) {
    Arena.WorldFrame = stage;
    for (const auto& b : boxes) {
      EXPECT_FALSE(PlatformHit(b[0], b[1], b[2], b[3]))
          << "(" << b[0] << ", " << b[1] << ") in stage " << stage;
    }
  }
}

// Every stage keeps the spots the game places things at meaningful.
TEST_F(ArenaTest, EveryStageHasLedgesWhereTheGamePlacesThings) {
  // Pads and entry points: a rider risen out of the spot stands on a ledge
  // with free space around it.
  const int pads[4][2] = {{45, 240}, {468, 224}, {248, 376}, {211, 144}};
  const float eggs[7][2] = {{16.5f, 57.5f}, {88, 65.5f},  {136, 65.5f}, {120.5f, 129.5f},
                            {233, 113.5f},  {64, 181.5f}, {144, 181.5f}};
  const int icicles[4][3] = {{1, 79, 256}, {438, 494, 240}, {529, 568, 256}, {216, 315, 288}};
  for (int stage = 0; stage < 14; ++stage) {
    Arena.WorldFrame = stage;
    for (const auto& pad : pads) {
      float x = pad[0], y = pad[1] - 23 * ScaleY;
      EXPECT_TRUE(
          PlatformHit(static_cast<int>(3 * ScaleX + x), static_cast<int>(24 * ScaleY + y), 10, 1))
          << "ground under (" << pad[0] << ", " << pad[1] << ") in stage " << stage;
      EXPECT_FALSE(PlatformHit(x, y, 16, 23.5f))
          << "room at (" << pad[0] << ", " << pad[1] << ") in stage " << stage;
    }
    for (const auto& egg : eggs) {
      int x = static_cast<int>(egg[0] * ScaleX), y = static_cast<int>(egg[1] * ScaleY);
      EXPECT_TRUE(
          PlatformHit(static_cast<int>(2 * ScaleX) + x, static_cast<int>(7 * ScaleY) + y, 3, 1))
          << "egg at (" << egg[0] << ", " << egg[1] << ") rests in stage " << stage;
      EXPECT_FALSE(PlatformHit(x, y, 7, 6))
          << "egg at (" << egg[0] << ", " << egg[1] << ") is free in stage " << stage;
    }
    for (const auto& spot : icicles) {
      for (int x : {spot[0], spot[1]}) {
        EXPECT_TRUE(PlatformHit(x, spot[2] - 2, 1, 1))
            << "ledge above icicle spot x " << x << " in stage " << stage;
        EXPECT_FALSE(PlatformHit(x, spot[2], 1, 10))
            << "room below icicle spot x " << x << " in stage " << stage;
      }
    }
    // The pools are free from the highest lava down.
    EXPECT_FALSE(PlatformHit(0, 402, 54, 23)) << "left pool, stage " << stage;
    EXPECT_FALSE(PlatformHit(201 * ScaleX, 402, 55, 23)) << "right pool, stage " << stage;
    // The bottom bridges only before they burn.
    EXPECT_EQ(PlatformHit(0, 378, 20, 1), stage == 0) << "left bridge, stage " << stage;
    EXPECT_EQ(PlatformHit(static_cast<int>(236 * ScaleX), 378, 20, 1), stage == 0)
        << "right bridge, stage " << stage;
  }
}

TEST_F(ArenaTest, LavaPoolsShowOnTheLavaStagesAtTheSurfacePlusTheBob) {
  struct Case {
    int stage, level, bob, probeY;
    bool lava;
  };
  const Case cases[] = {
      {0, 434, 0, 440, true},  {1, 434, 0, 440, true},   {0, 434, 0, 432, false},
      {1, 402, 0, 405, true},  {0, 434, -3, 432, true},  {0, 434, -2, 431, false},
      {2, 434, 0, 440, false}, {10, 434, 0, 440, false},
  };
  for (const Case& c : cases) {
    Arena.WorldFrame = c.stage;
    Arena.LavaLevel = c.level;
    Arena.LavaBob = c.bob;
    Arena.LavaBobTime = GameClock();
    plat::Pixmap frame = Render();
    for (int x : {10, 100, 480, 580}) {
      EXPECT_EQ(IsLava(frame.Read(x, c.probeY)), c.lava)
          << "(" << x << ", " << c.probeY << ") stage " << c.stage << " level " << c.level
          << " bob " << c.bob;
    }
  }
}

TEST_F(ArenaTest, LavaBobsEveryHalfSecondAndHoldsStillThroughTransitions) {
  std::vector<int> bobs;
  int lastStep = Arena.LavaBobTime;
  while (bobs.size() < 10) {
    Render();
    if (Arena.LavaBobTime != lastStep) {
      EXPECT_GE(Arena.LavaBobTime - lastStep, 500);
      EXPECT_LT(Arena.LavaBobTime - lastStep, 517);
      lastStep = Arena.LavaBobTime;
      bobs.push_back(Arena.LavaBob);
    }
  }
  EXPECT_EQ(bobs, (std::vector<int>{-1, -2, -3, -3, -2, -1, 0, 0, -1, -2}));

  // A transition stops the bob where it is; it then carries on from there.
  Waves.Wave = 2;
  Waves.WaveTransition = 1;
  int held = Arena.LavaBob;
  for (int i = 0; i < 90; ++i) Render();
  EXPECT_EQ(Arena.LavaBob, held);
  EXPECT_GT(Arena.LavaBobTime, lastStep) << "the half-second steps still pass";
  Waves.WaveTransition = 0;
  int step = Arena.LavaBobTime;
  while (Arena.LavaBobTime == step) Render();
  EXPECT_EQ(Arena.LavaBob, held - 1) << "sinking on from -2";
}

TEST_F(ArenaTest, AShakeMovesTheStageByOnePixelForSixSteps) {
  Arena.WorldFrame = 2;
  const plat::Pixmap still = Render();
  StartShake();
  EXPECT_EQ(Arena.ShakeCount, 0);
  std::vector<int> counts;
  for (int i = 0; i < 30 && Arena.ShakeCount != -1; ++i) {
    int before = Arena.ShakeCount;
    int beforeDir = Arena.ShakeDir;
    plat::Pixmap shaken = Render();
    if (Arena.ShakeCount != before) {
      counts.push_back(Arena.ShakeCount);
      EXPECT_NE(Arena.ShakeDir, beforeDir) << "a new direction at every step";
    }
    // The stage moves, the scores below it do not; the frame whose step
    // ends the shake shows the stage at rest.
    const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    int dir = Arena.ShakeDir;
    bool moved = Arena.ShakeCount != -1;
    EXPECT_EQ(Mismatches(still, shaken, moved ? -dx[dir] : 0, moved ? -dy[dir] : 0, 8, 8, 580, 380),
              0)
        << "frame " << i << " direction " << dir;
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, -1}));
  EXPECT_EQ(Mismatches(still, Render(), 0, 0, 0, 0, 588, 400), 0) << "still again";

  // A shake started during another starts counting afresh.
  StartShake();
  for (int i = 0; i < 6; ++i) Render();
  ASSERT_GT(Arena.ShakeCount, 0);
  StartShake();
  EXPECT_EQ(Arena.ShakeCount, 0);
}

TEST_F(ArenaTest, StageChangesFadeFromTheOutgoingToTheIncomingStage) {
  // Reference pictures of single stages.
  auto stagePicture = [&](int stage) {
    Waves.Wave = 1;
    Waves.WaveTransition = 0;
    Arena.WorldFrame = stage;
    return Render();
  };
  struct Case {
    int wave, stage;
    float out, in;
    int looksLike;
  };
  const Case cases[] = {
      {6, 1, 1, 0, 1},  {6, 1, 0, 1, 2},  // lava to ice, alpha cross-fade
      {7, 2, 1, 0, 2},  {7, 2, 0, 1, 3},  // within the ice set, additive
      {13, 7, 0, 1, 8}, {18, 11, 0, 1, 12},
  };
  for (const Case& c : cases) {
    plat::Pixmap expected = stagePicture(c.looksLike);
    Waves.Wave = c.wave;
    Waves.WaveTransition = 1;
    Arena.WorldFrame = c.stage;
    Arena.WorldFadeOut = c.out;
    Arena.WorldFadeIn = c.in;
    EXPECT_EQ(Mismatches(expected, Still(), 0, 0, 0, 0, 588, 430), 0)
        << "wave " << c.wave << " at fade " << c.out << "/" << c.in;
  }
  // Half way through a set change both stages show at half strength.
  plat::Pixmap ice = stagePicture(2);
  Waves.Wave = 6;
  Waves.WaveTransition = 1;
  Arena.WorldFrame = 1;
  Arena.WorldFadeOut = Arena.WorldFadeIn = 0.5f;
  plat::Pixmap half = Still();
  int checked = 0;
  for (int y = 0; y < 370; y += 3) {
    for (int x = 0; x < 588; x += 3) {
      uint32_t i = ice.Read(x, y);
      if ((i & 0xFFFFFF) == 0) continue;
      ++checked;
      EXPECT_NE(half.Read(x, y) & 0xFFFFFF, i & 0xFFFFFF) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_GT(checked, 100);
}

TEST_F(ArenaTest, WaterOverlayShowsOnTheWaterStagesAndFadesWithThem) {
  auto poolBlue = [&](int wave, int transition, int stage, float out, float in) {
    Waves.Wave = wave;
    Waves.WaveTransition = transition;
    Arena.WorldFrame = stage;
    Arena.WorldFadeOut = out;
    Arena.WorldFadeIn = in;
    int sum = 0;
    plat::Pixmap frame = Render();
    for (int x = 0; x < 120; x += 4) sum += Blue(frame.Read(x, 446));
    return sum;
  };
  int full = poolBlue(12, 0, 7, 0, 1);
  EXPECT_GT(full, 0);
  EXPECT_EQ(poolBlue(9, 0, 5, 0, 1), 0) << "no water on the ice";
  EXPECT_EQ(poolBlue(17, 0, 10, 0, 1), 0) << "none in space";
  int fadingIn = poolBlue(11, 1, 5, 0.75f, 0.25f);
  EXPECT_NEAR(fadingIn, full / 3, full / 20) << "a third of full strength at 0.25";
  EXPECT_NEAR(poolBlue(11, 1, 5, 0.1f, 0.9f), full, full / 20) << "never above 0.75";
  int fadingOut = poolBlue(16, 1, 9, 0.5f, 0.5f);
  EXPECT_NEAR(fadingOut, full * 2 / 3, full / 20) << "two thirds at 0.5";
  EXPECT_NEAR(poolBlue(16, 1, 9, 0.9f, 0.1f), full, full / 20);

  // The overlay steps through its three frames every 200 ms.
  holdWater_ = false;
  Waves.Wave = 12;
  Waves.WaveTransition = 0;
  Arena.WorldFrame = 7;
  std::vector<int> frames;
  int last = Arena.WaterTime;
  while (frames.size() < 4) {
    Render();
    if (Arena.WaterTime != last) {
      EXPECT_GE(Arena.WaterTime - last, 200);
      last = Arena.WaterTime;
      frames.push_back(Arena.WaterFrame);
    }
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1}));
}
