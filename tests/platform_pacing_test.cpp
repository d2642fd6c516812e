// Frame pacing of a real window, on SDL's dummy display and a clock of the
// test's own: the limiter holds 60 steps a second, runs the steps it fell
// behind by unseen, and does not race after a long stall; a display that
// holds presents to its refresh is followed the same way, and given up for
// our own timer when it keeps us waiting.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {

constexpr int64_t kMs = 1000000;

int64_t now = 0;
int64_t Now() {
  return now;
}
int64_t presentedAtLastSleep = -1;
void SleepUntil(int64_t deadline) {
  if (deadline > now) now = deadline;
  presentedAtLastSleep = plat::FramesPresented();
}

// A 60 Hz display: a present returns at its next refresh.
constexpr int64_t kRefresh = 1000 * kMs / 60;
void WaitForRefresh() {
  now = (now / kRefresh + 1) * kRefresh;
}

class Pacing : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("VEXLAN_RENDERER", "software", 1);
    now = 1000 * kMs;
    plat::detail::PaceBy(Now, SleepUntil);
    plat::Options options;
    options.vsyncOff = 1;
    ASSERT_TRUE(plat::Init(options));
    ASSERT_TRUE(plat::OpenGraphics(64, 48, false));
  }
  void TearDown() override {
    plat::Shutdown();
    plat::detail::PaceBy(nullptr, nullptr);
  }

  // One step of the game loop that takes `workMs` before its flip; true
  // when it was drawn (not a step run unseen).
  static bool Step(double workMs) {
    bool drawn = !plat::DrawingSkipped();
    now += static_cast<int64_t>(workMs * kMs);
    plat::Flip();
    return drawn;
  }
};

TEST_F(Pacing, StepsFallenBehindRunUnseenAndTheScheduleHolds) {
  int64_t start = now;
  EXPECT_TRUE(Step(5));
  EXPECT_EQ(now - start, 5 * kMs);  // the first frame waits for nothing
  for (int i = 0; i < 60; ++i) EXPECT_TRUE(Step(5));
  EXPECT_NEAR(now - start, 1000 * kMs, kMs);  // then one every 1/60 s

  struct Stall {
    double ms;
    int unseen;  // steps run unseen right after it
  } stalls[] = {
      {10, 0},   // done within its own slot: nothing owed
      {40, 1},   // the next slot passed meanwhile
      {70, 2},   // three passed: two is the most at a time
      {500, 0},  // a stall of half a second starts the schedule afresh
  };
  for (const Stall& stall : stalls) {
    for (int i = 0; i < 30; ++i) Step(2);  // settled on the schedule
    int64_t presented = plat::FramesPresented();
    Step(stall.ms);
    int unseen = 0;
    while (!Step(1)) ++unseen;
    EXPECT_EQ(unseen, stall.unseen) << stall.ms << " ms";
    EXPECT_EQ(plat::FramesPresented() - presented, 2) << stall.ms << " ms";
  }

  // Over a busy stretch (every fourth step takes 40 ms) no step is lost:
  // 240 steps still take 4 s.
  for (int i = 0; i < 30; ++i) Step(2);
  start = now;
  int unseen = 0;
  for (int i = 0; i < 240; ++i) unseen += !Step(i % 4 == 0 ? 40 : 2);
  EXPECT_GT(unseen, 0);
  EXPECT_NEAR(now - start, 4000 * kMs, 40 * kMs);
}

// The wait for the next slot comes after the present, not before it: a
// frame is shown as soon as it is drawn, so it answers the input its step
// took when the previous wait ended.
TEST_F(Pacing, AFrameIsShownBeforeTheWaitForTheNextSlot) {
  for (int i = 0; i < 30; ++i) Step(2);
  int64_t presented = plat::FramesPresented();
  int64_t drawnAt = now + 2 * kMs;
  Step(2);
  EXPECT_EQ(presentedAtLastSleep, presented + 1);
  EXPECT_NEAR(now - drawnAt, kRefresh - 2 * kMs, kMs);  // then the rest of the slot
}

TEST_F(Pacing, AStepThatDrawsAfterAllIsShown) {
  for (int i = 0; i < 30; ++i) Step(2);
  Step(40);
  ASSERT_TRUE(plat::DrawingSkipped());
  int64_t presented = plat::FramesPresented();
  plat::EndCatchUp();  // e.g. a picture painted and grabbed at load
  EXPECT_FALSE(plat::DrawingSkipped());
  Step(1);
  EXPECT_EQ(plat::FramesPresented(), presented + 1);
}

class VsyncPacing : public Pacing {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("VEXLAN_RENDERER", "software", 1);
    now = 1000 * kMs;
    plat::detail::PaceBy(Now, SleepUntil, WaitForRefresh);
    ASSERT_TRUE(plat::Init(plat::Options()));
    ASSERT_TRUE(plat::OpenGraphics(64, 48, false));
  }

  // Runs `steps` steps, drawn ones taking `drawnMs` (unseen ones 1 ms);
  // returns the steps per second of the clock and counts the steps run
  // unseen and the presents that came back on a refresh.
  static double Run(int steps, double drawnMs, int& unseen, int& onRefresh) {
    int64_t start = now;
    unseen = onRefresh = 0;
    for (int i = 0; i < steps; ++i) {
      bool drawn = Step(plat::DrawingSkipped() ? 1 : drawnMs);
      unseen += !drawn;
      onRefresh += drawn && now % kRefresh == 0;
    }
    return steps / (static_cast<double>(now - start) / (1000 * kMs));
  }
};

TEST_F(VsyncPacing, StepsHoldSixtyASecondWhateverTheRefreshesMissed) {
  int unseen = 0, onRefresh = 0;
  Run(60, 2, unseen, onRefresh);  // settle on the display's phase

  // Idle: every step shown, on every refresh.
  EXPECT_NEAR(Run(600, 2, unseen, onRefresh), 60.0, 0.2);
  EXPECT_EQ(unseen, 0);
  EXPECT_EQ(onRefresh, 600);

  // One frame in ten misses its refresh: the step whose slot passed runs
  // unseen, and the display still paces.
  int64_t start = now;
  int steps = 0;
  unseen = onRefresh = 0;
  while (now - start < 10000 * kMs) {
    bool drawn = Step(plat::DrawingSkipped() ? 1 : (steps % 10 == 0 ? 20 : 2));
    unseen += !drawn;
    onRefresh += drawn && now % kRefresh == 0;
    ++steps;
  }
  EXPECT_NEAR(steps / 10.0, 60.0, 0.2);
  EXPECT_GT(unseen, 0);
  EXPECT_EQ(onRefresh, steps - unseen);

  // Every frame misses: after a window of late presents our own timer
  // paces, and still no step is lost.
  Run(60, 20, unseen, onRefresh);
  EXPECT_NEAR(Run(1200, 20, unseen, onRefresh), 60.0, 0.2);
  EXPECT_GT(unseen, 100);
  EXPECT_LT(onRefresh, 100);
}

}  // namespace
