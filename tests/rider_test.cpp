// A player's rider in flight: flapping, gliding, walking, skidding, landing,
// bumping, wrapping and burning, played through headless frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/platform.h"
#include "rules/arena.h"
#include "shell/headless.h"
#include "shell/ingame.h"
#include "support/arena_fixture.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

// Player 1's keyboard: space flaps, the arrows steer.
constexpr int kFlapKey = plat::VK_SPACE;
constexpr int kLeftKey = plat::VK_LEFT;
constexpr int kRightKey = plat::VK_RIGHT;

// Places where the arena promises ground or open sky (window pixels).
constexpr float kPadX = 45, kPadY = 240 - 23 * 2;  // risen out of the left pad
// Both standing heights sit 48 rows above a surface: 242 - 48 = 194 on the pad, 378 - 48 = 330 on
// the floor.
constexpr float kFloorY = 378 - 48;                // standing on the main floor
constexpr float kSkyX = 115;                       // a column with no ledge in stage 0
// The left pad's ledge: surface row 242, underside row 255.
constexpr float kUnderPadY = 258;

}  // namespace

class RiderTest : public ArenaFixture {
 protected:
  // A rider in play at rest, facing right.
  void Stand(float x, float y, float speed = 0) {
    // Respawn state 0 puts the rider in play; the frame follows the speed: 1 moving left, 7 moving
    // right, 6 at rest, which later tests read as standing facing right.
    Spawn.RespawnState[0] = 0;
    Rider.X[0] = x;
    Rider.Y[0] = y;
    Rider.I[0] = speed;
    Rider.YI[0] = 0;
    Rider.D[0] = 0;
    Rider.F[0] = speed < 0 ? 1 : speed > 0 ? 7 : 6;
    Rider.Flap[0] = Rider.Fall[0] = Rider.Skid[0] = Rider.FlapCount[0] = 0;
    Rider.AnimTime[0] = GameClock();
    // Times a second in the past make the next flap a fresh one, with no 50 ms extra-lift wait or
    // 200 ms repeat pending.
    Rider.FlapTime[0] = Rider.FlapRepeatTime[0] = GameClock() - 1000;
  }

  void Fly(float x, float y, float yi, int flaps = 1) {
    Stand(x, y);
    Rider.YI[0] = yi;
    Rider.F[0] = 15;
    Rider.Flap[0] = Rider.Fall[0] = 1;
    Rider.FlapCount[0] = flaps;
  }

  // Runs one frame; returns the number of sounds it started.
  int Frame() { return Frames(1); }
  // The flap control pressed for this frame (and let go right after).
  int FlapFrame() {
    // Letting go right after the frame makes each call a single press, so the held-key repeat
    // cannot fire.
    plat::SimKey(kFlapKey, true);
    int sounds = Frame();
    plat::SimKey(kFlapKey, false);
    return sounds;
  }

  // A burnt rider is moved to -1000 on both axes; the lava test reads death from that.
  bool Dead() const { return Rider.X[0] == -1000 && Rider.Y[0] == -1000; }
};

// A flap from rest gives the lift plus one frame's gravity, and Y moves by the result: stage 0
// gives -2 + 0.1 = -1.9, stage 10 gives -2.5 + 0.08 = -2.42.
TEST_F(RiderTest, TakeOffFromRestLiftsByTwoAndByTwoAndAHalfOnTheSpaceStages) {
  struct Case {
    int stage;
    float lift, gravity;
  };
  const Case cases[] = {{0, -2, 0.1f}, {1, -2, 0.1f},      {3, -2, 0.1f},
                        {7, -2, 0.1f}, {10, -2.5f, 0.08f}, {13, -2.5f, 0.08f}};
  for (const Case& c : cases) {
    Arena.WorldFrame = c.stage;
    Stand(kPadX, kPadY);
    EXPECT_EQ(FlapFrame(), 1) << "stage " << c.stage << ": one flap sound";
    EXPECT_FLOAT_EQ(Rider.YI[0], c.lift + c.gravity) << "stage " << c.stage;
    EXPECT_EQ(Rider.Flap[0], 1);
    EXPECT_EQ(Rider.FlapCount[0], 1);
    EXPECT_EQ(Rider.F[0], 14) << "wings beating, facing right";
    EXPECT_FLOAT_EQ(Rider.Y[0], kPadY + Rider.YI[0]);
  }
}

TEST_F(RiderTest, FlapLiftDependsOnTheRiderMotion) {
  struct Case {
    const char* what;
    float yi;
    int flaps;
    float after;  // vertical speed after the flap frame (gravity included)
  };
  const Case cases[] = {
      {"falling", 1.0f, 0, 1.0f - 1.7f + 0.1f},
      {"falling fast", 3.0f, 0, 3.0f - 1.7f + 0.1f},
      {"at the top of a climb", 0.0f, 2, -1.7f + 0.1f},
      {"rising, extra lift long due", -1.0f, 1, -1.0f - 1.5f + 0.1f},
      {"rising at full speed", -5.5f, 1, -6.0f + 0.1f},
  };
  for (const Case& c : cases) {
    Fly(kSkyX, 200, c.yi, c.flaps);
    EXPECT_EQ(FlapFrame(), 1) << c.what;
    EXPECT_FLOAT_EQ(Rider.YI[0], c.after) << c.what;
    // Still falling after the flap counts as falling: the next flap from
    // rest would take off again.
    EXPECT_EQ(Rider.FlapCount[0], c.after > 0 ? 0 : c.flaps + 1) << c.what;
  }
}

// Frames are 1000/60 ms, so flaps one or two frames apart are about 17 or 33 ms apart and add no
// lift; three or four frames reach 50 ms or more and add 1.5.
TEST_F(RiderTest, SecondFlapWhileRisingAddsLiftOnlyFiftyMillisecondsAfterTheLast) {
  struct Case {
    int gap;  // frames between the two flaps, 1000/60 ms each
    bool lift;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
    Stand(kPadX, kPadY);
    FlapFrame();
    int takeOff = Rider.FlapTime[0];
    Frames(c.gap - 1);
    float before = Rider.YI[0];
    ASSERT_LT(before, 0);
    EXPECT_EQ(FlapFrame(), 1) << "gap " << c.gap << ": the flap sounds either way";
    EXPECT_EQ(Rider.FlapTime[0] - takeOff >= 50, c.lift);
    EXPECT_FLOAT_EQ(Rider.YI[0], before + (c.lift ? -1.5f : 0.0f) + 0.1f) << "gap " << c.gap;
    EXPECT_EQ(Rider.FlapCount[0], 2) << "gap " << c.gap << ": counted either way";
  }
}

// Held for 75 frames, 1250 ms, from a fall at y 300: seven flaps fit, six gaps of 200 ms making
// 1200, each with exactly one sound.
TEST_F(RiderTest, HeldFlapRepeatsEveryTwoHundredMillisecondsWithASoundEachTime) {
  Fly(kSkyX, 300, 2);
  plat::SimKey(kFlapKey, true);
  std::vector<int> flapTimes;
  for (int i = 0; i < 75; ++i) {
    int before = Rider.FlapTime[0];
    int sounds = Frame();
    bool flapped = Rider.FlapTime[0] != before;
    if (flapped) flapTimes.push_back(Rider.FlapTime[0]);
    EXPECT_EQ(sounds, flapped ? 1 : 0) << "frame " << i;
  }
  plat::SimKey(kFlapKey, false);
  ASSERT_EQ(flapTimes.size(), 7u);
  for (size_t k = 1; k < flapTimes.size(); ++k) {
    EXPECT_EQ(flapTimes[k] - flapTimes[k - 1], 200) << "repeat " << k;
  }
}

// Facing left, frame 12 beats and 13 glides; the loop waits out flap, fall and vertical speed (120
// frames at most), then three frames settle it to frame 0.
TEST_F(RiderTest, AFlapFromTheLedgeFliesAndLandsBackStandingStill) {
  Stand(kPadX, kPadY);
  Rider.F[0] = 0;  // facing left
  FlapFrame();
  EXPECT_EQ(Rider.F[0], 12);
  Frames(4);
  EXPECT_EQ(Rider.F[0], 13) << "gliding once the wings have beaten";
  int frames = 0;
  while ((Rider.Flap[0] == 1 || Rider.Fall[0] == 1 || Rider.YI[0] != 0) && frames++ < 120) Frame();
  Frames(3);
  // Feet on the surface row: the rider's rows are whole window pixels.
  EXPECT_NEAR(Rider.Y[0], kPadY, 1.0);
  EXPECT_FLOAT_EQ(Rider.X[0], kPadX);
  EXPECT_EQ(Rider.Flap[0], 0);
  EXPECT_EQ(Rider.F[0], 0) << "standing, facing left";
  EXPECT_EQ(Rider.FlapCount[0], 0);
}

// With no key the speed holds: x gains 1.5 a frame, 150 + 180 = 330 after 120 frames, frames stay
// within 7..10, and each StepToggle change is the frame's one sound.
TEST_F(RiderTest, AWalkingRiderKeepsItsSpeedWithNoDirectionHeldAndStepsInTurn) {
  Stand(150, kFloorY, 1.5f);
  int toggles = 0;
  for (int i = 0; i < 120; ++i) {
    int toggle = Rider.StepToggle[0];
    int sounds = Frame();
    bool stepped = Rider.StepToggle[0] != toggle;
    toggles += stepped;
    EXPECT_EQ(sounds, stepped ? 1 : 0) << "a footstep is the only sound, frame " << i;
    ASSERT_GE(Rider.F[0], 7);
    ASSERT_LE(Rider.F[0], 10);
  }
  EXPECT_FLOAT_EQ(Rider.I[0], 1.5f);
  EXPECT_FLOAT_EQ(Rider.X[0], 150 + 120 * 1.5f);
  EXPECT_FLOAT_EQ(Rider.Y[0], kFloorY);
  EXPECT_EQ(Rider.Flap[0], 0);
  EXPECT_GE(toggles, 4);
}

// Pressing against the motion starts a skid at frame 11; ten frames later the speed is 3 - 1.5 =
// 1.5 on stages 0 and 6, and 3 - 0.75 = 2.25 on icy stages 2 and 5.
TEST_F(RiderTest, SkiddingBrakesAndBrakesAtHalfTheRateOnIce) {
  struct Case {
    int stage;
    float perFrame;
  };
  for (const Case c : {Case{0, 0.15f}, Case{2, 0.075f}, Case{5, 0.075f}, Case{6, 0.15f}}) {
    Arena.WorldFrame = c.stage;
    Stand(200, kFloorY, 3);
    plat::SimKey(kLeftKey, true);
    Frame();
    EXPECT_EQ(Rider.Skid[0], 1) << "stage " << c.stage;
    EXPECT_EQ(Rider.F[0], 11);
    EXPECT_TRUE(ChannelPlaying(Rider.SkidChannels[0])) << "the skid sounds";
    Frames(9);
    plat::SimKey(kLeftKey, false);
    EXPECT_NEAR(Rider.I[0], 3 - 10 * c.perFrame, 1e-4) << "stage " << c.stage;
    EXPECT_EQ(Rider.Skid[0], 1);
  }
}

// Once the key is let go the skid still brakes 0.15 a frame down to exactly 0; then the skid sound
// stops, the frame is 6 and x stays put.
TEST_F(RiderTest, ASkidWithNoDirectionHeldBrakesToAStandstill) {
  Stand(150, kFloorY, 2);
  plat::SimKey(kLeftKey, true);
  Frame();
  plat::SimKey(kLeftKey, false);
  ASSERT_EQ(Rider.Skid[0], 1);
  float speed = Rider.I[0];
  Frame();
  EXPECT_FLOAT_EQ(Rider.I[0], speed - 0.15f) << "braking with nothing held";
  int frames = 0;
  while (Rider.I[0] != 0 && frames++ < 60) Frame();
  EXPECT_EQ(Rider.I[0], 0);
  EXPECT_EQ(Rider.Skid[0], 0);
  EXPECT_EQ(Rider.F[0], 6) << "standing, facing right";
  EXPECT_FALSE(ChannelPlaying(Rider.SkidChannels[0]));
  float x = Rider.X[0];
  Frames(10);
  EXPECT_EQ(Rider.X[0], x) << "and stays there";
}

TEST_F(RiderTest, AFlapEndsASkid) {
  Stand(150, kFloorY, 2);
  plat::SimKey(kLeftKey, true);
  Frame();
  ASSERT_TRUE(ChannelPlaying(Rider.SkidChannels[0]));
  FlapFrame();
  plat::SimKey(kLeftKey, false);
  EXPECT_EQ(Rider.Skid[0], 0);
  EXPECT_FALSE(ChannelPlaying(Rider.SkidChannels[0]));
  EXPECT_EQ(Rider.Flap[0], 1);
}

// Rising at -3 under the top edge or three rows below the pad's underside, the speed turns
// positive within 20 frames; only the ledge sounds, and FlapCount falls to 0.
TEST_F(RiderTest, RisingIntoTheTopBouncesSilentlyAndUnderALedgeWithTheBump) {
  struct Case {
    const char* what;
    float x, y;
    int sounds;
  };
  const Case cases[] = {{"top of the screen", kSkyX, 4, 0},
                        {"under the left pad's ledge", kPadX, kUnderPadY, 1}};
  for (const Case& c : cases) {
    Fly(c.x, c.y, -3, 2);
    int sounds = 0, frames = 0;
    while (Rider.YI[0] < 0 && frames++ < 20) sounds = Frame();
    EXPECT_GT(Rider.YI[0], 0) << c.what << ": bounced down";
    EXPECT_EQ(sounds, c.sounds) << c.what;
    EXPECT_EQ(Rider.Flap[0], 1) << c.what << ": airborne after the bounce";
    EXPECT_EQ(Rider.FlapCount[0], 0) << c.what << ": the next flap from rest takes off again";
    if (c.y > 200) {
      EXPECT_GE(Rider.Y[0], 255) << c.what << ": the head stays below the ledge";
    }
  }
}

TEST_F(RiderTest, WallsThrowTheRiderBackWithTheBump) {
  // The centre ledge: window columns 207..347 on rows 274..287.
  struct Case {
    float x, speed, after;
  };
  // Flying at y 260 beside the centre ledge, a hit reverses the speed with at least 0.5 kept: -2
  // becomes 2, -0.3 becomes 0.5, with one bump sound.
  const Case cases[] = {{349, -2, 2}, {349, -0.3f, 0.5f}, {170, 2, -2}, {171, 0.3f, -0.5f}};
  for (const Case& c : cases) {
    Fly(c.x, 260, 0);
    Rider.I[0] = c.speed;
    int sounds = 0, frames = 0;
    while ((Rider.I[0] < 0) == (c.speed < 0) && frames++ < 20) sounds = Frame();
    EXPECT_FLOAT_EQ(Rider.I[0], c.after) << "from " << c.x << " at " << c.speed;
    EXPECT_EQ(sounds, 1) << "from " << c.x << " at " << c.speed;
  }
}

TEST_F(RiderTest, WalkingOffEitherSideReappearsOnTheOtherStillWalking) {
  struct Case {
    float x, speed, wrapped;
  };
  // Right from 570.5 the rider reappears at -(10 * ScaleX), left from -20 at 574; five more frames
  // then move it 5 * speed along the pad row without falling.
  const Case cases[] = {{570.5f, 2, -(10 * ScaleX)}, {-20, -2, 574}};
  for (const Case& c : cases) {
    Stand(c.x, kPadY, c.speed);
    int frames = 0;
    while ((c.speed > 0 ? Rider.X[0] > 0 : Rider.X[0] < 0) && frames++ < 10) Frame();
    EXPECT_FLOAT_EQ(Rider.X[0], c.wrapped);
    for (int i = 0; i < 5; ++i) {
      Frame();
      EXPECT_EQ(Rider.Flap[0], 0) << "still walking";
      EXPECT_EQ(Rider.Fall[0], 0);
      EXPECT_FLOAT_EQ(Rider.Y[0], kPadY);
    }
    EXPECT_FLOAT_EQ(Rider.X[0], c.wrapped + 5 * c.speed);
  }
}

TEST_F(RiderTest, OnlyARiderMovingDownBurnsInTheLava) {
  struct Case {
    const char* what;
    int stage, lava;
    float y, yi;
    bool burns;
  };
  const Case cases[] = {
      {"rising below the bridge line", 1, 434, 420, -3, false},
      {"rising out of the high lava", 1, 402, 390, -4, false},
      {"falling at the bridge line", 1, 434, 378, 0.5f, true},
      {"falling just above it", 1, 434, 377, 0.5f, false},
      {"feet reaching the high lava", 1, 402, 369, 0, true},
      {"feet just above it", 1, 402, 368, 0, false},
      {"resting where the high lava reaches", 1, 402, 372, 0, true},
  };
  for (const Case& c : cases) {
    Arena.WorldFrame = c.stage;
    Arena.LavaLevel = c.lava;
    Fly(40, c.y, c.yi);
    Frame();
    EXPECT_EQ(Dead(), c.burns) << c.what;
  }
  // The climb out of the lava goes on until the rider starts to fall.
  Arena.WorldFrame = 1;
  Arena.LavaLevel = 434;
  // Rising out at -3 it survives each frame while YI is negative; twenty frames after it starts to
  // fall it has burned.
  Fly(40, 420, -3);
  while (Rider.YI[0] < 0) {
    Frame();
    ASSERT_FALSE(Dead());
  }
  Frames(20);
  EXPECT_TRUE(Dead()) << "and burns once it falls back";
}

TEST_F(RiderTest, LandingCorrectionsLiftASunkenRiderOntoTheLedge) {
  // Sunk into the pad's ledge by rows: one world step lifts by up to 10.
  struct Case {
    float y, after;
  };
  // Sunk up to 10 rows into the ledge, one silent frame lifts the rider onto the surface; sunk 12,
  // it rises only 10, to kPadY + 2.
  const Case cases[] = {{kPadY, kPadY},     {kPadY + 1, kPadY},  {kPadY + 3, kPadY},
                        {kPadY + 7, kPadY}, {kPadY + 10, kPadY}, {kPadY + 12, kPadY + 2}};
  for (const Case& c : cases) {
    Stand(kPadX, c.y);
    EXPECT_EQ(Frame(), 0);
    EXPECT_FLOAT_EQ(Rider.Y[0], c.after) << "sunk by " << c.y - kPadY;
    EXPECT_EQ(Rider.Flap[0], 0);
  }
  // A rider dropping fast comes to rest with its feet on the surface.
  Fly(kPadX, 150, 6);
  int frames = 0;
  while ((Rider.Fall[0] == 1 || Rider.YI[0] != 0) && frames++ < 30) Frame();
  Frames(2);
  EXPECT_NEAR(Rider.Y[0], kPadY, 1.0);
  EXPECT_EQ(Rider.Flap[0], 0);
}

TEST_F(RiderTest, RidersFarOutsideThePlayAreaOrMovingWildlyNeverCrash) {
  struct Case {
    float x, y, i, yi;
  };
  // Off-screen, huge, infinite and NaN positions and speeds must still run 30 frames, and
  // PlatformHit must report nothing at each start point.
  const Case cases[] = {
      {-1000, -1000, 0, 0},
      {-1000, -1000, 0, 6},
      {1e30f, 1e30f, 1e30f, 1e30f},
      {-1e30f, 1e9f, -1e30f, -1e30f},
      {294, 200, INFINITY, -INFINITY},
      {294, 200, NAN, NAN},
  };
  for (const Case& c : cases) {
    Fly(c.x, c.y, c.yi);
    Rider.I[0] = c.i;
    EXPECT_TRUE(game_.RunFrames(30));
    EXPECT_FALSE(PlatformHit(c.x, c.y, 10, 1));
  }
}
