// The game as a value: a game saved, played on, put back and stepped again
// with the same input is the same game, and what it was heard and seen doing
// the first time is not heard or seen again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/platform.h"
#include "present/particles.h"
#include "present/present.h"
#include "rules/game.h"
#include "rules/waves.h"
#include "shell/digest.h"
#include "shell/headless.h"
#include "shell/selfcheck.h"
#include "support/alloc_counter.h"
#include "support/game_folder.h"
#include "support/random_input.h"
#include "world/events.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/input.h"

namespace {

// The game's digest and the looks a step decides, which a restore must give
// back as well.
uint64_t ValueDigest() {
  return GameDigest() ^ (Random.Cosmetic.state * 31) ^ static_cast<uint64_t>(TheGame.Step);
}

// A two-player game moved on to `wave` of `cycle`.
void GameAt(int wave, int cycle) {
  NewGame(1);
  JumpToWave(wave, cycle);
}

}  // namespace

TEST(Snapshot, RestoringAndSteppingAgainWithTheSameInputIsTheSameGame) {
  ScratchGameFolder folder;
  HeadlessGame game(7);
  plat::SkipDrawing(true);
  constexpr int kKeep = 31;  // a snapshot before each of the last 30 frames
  std::vector<GameValue> saved(kKeep);
  std::vector<FrameInput> inputs(kKeep);
  std::mt19937 pick(11);
  RandomInput input(3);
  const int kWaves[] = {1, 3, 5, 8, 9, 13, 14, 18, 19};
  int kept = 0, rewinds = 0, waves = 0;
  for (int frame = 0; frame < 12000; ++frame) {
    // A new game now and then (and whenever one ends), on the waves of
    // every hazard, in the first cycles and later ones.
    if (frame % 1500 == 0) {
      GameAt(kWaves[waves % 9], waves % 4);
      ++waves;
      kept = 0;
    }
    SaveGame(saved[frame % kKeep]);
    inputs[frame % kKeep] = input.Next();
    bool going = StepGame(inputs[frame % kKeep]);
    DiscardEvents();
    if (kept < kKeep - 1) ++kept;
    if (!going) {
      GameAt(1, 0);
      kept = 0;
      continue;
    }
    if (kept < 1 || pick() % 4 != 0) continue;
    // Back n frames and forward again.
    int n = static_cast<int>(pick() % kept) + 1;
    uint64_t now = ValueDigest();
    RestoreGame(saved[(frame + 1 - n) % kKeep]);
    for (int k = n - 1; k >= 0; --k) StepGame(inputs[(frame - k) % kKeep]);
    DiscardEvents();
    ASSERT_EQ(ValueDigest(), now) << "frame " << frame << ", " << n << " frames back";
    ++rewinds;
  }
  EXPECT_GT(rewinds, 2000);
}

TEST(Snapshot, StepsMadeAgainAfterARestorePlayNoSoundAndMakeNoParticleTwice) {
  ScratchGameFolder folder;
  HeadlessGame game(5);
  plat::SkipDrawing(true);
  RandomInput input(9);
  GameAt(18, 2);  // comets, their sparks and crashes
  // A frame of play as the frame loop presents it; counts what it played.
  int sounds = 0, particles = 0;
  auto present = [&] {
    int channels = plat::ChannelsAllocated(), parts = Particles.PartCount;
    PlayEvents();
    AdvanceLooks();
    sounds += plat::ChannelsAllocated() - channels;
    particles += Particles.PartCount - parts;
  };
  GameValue saved;
  std::vector<FrameInput> inputs;
  int again = 0;
  for (int round = 0; round < 40; ++round) {
    KeepArenaCrowded(8, 0);
    SaveGame(saved);
    inputs.clear();
    sounds = particles = 0;
    for (int f = 0; f < 20; ++f) {
      inputs.push_back(input.Next());
      StepGame(inputs.back());
      present();
    }
    int heard = sounds, seen = particles;
    // The same twenty frames again, each presented as it is made.
    RestoreGame(saved);
    sounds = 0;
    int madeBefore = Particles.PartCount;
    for (const FrameInput& in : inputs) {
      StepGame(in);
      int channels = plat::ChannelsAllocated();
      PlayEvents();
      sounds += plat::ChannelsAllocated() - channels;
      EXPECT_EQ(Particles.PartCount, madeBefore) << "round " << round;
    }
    EXPECT_EQ(sounds, 0) << "round " << round << " after " << heard << " sounds the first time";
    again += heard + seen;
    if (Waves.Wave == 999) GameAt(18, 2);
  }
  EXPECT_GT(again, 100) << "the rounds were busy";
  // Steps past the ones presented are heard and seen as ever.
  sounds = particles = 0;
  for (int f = 0; f < 120; ++f) {
    StepGame(input.Next());
    present();
  }
  EXPECT_GT(sounds + particles, 0);
}

TEST(Snapshot, RewindingACrowdedGameAllocatesNothingOnceWarm) {
  ScratchGameFolder folder;
  HeadlessGame game(2);
  plat::SkipDrawing(true);
  RandomInput input(4);
  GameAt(19, 3);
  GameValue saved;
  FrameInput inputs[8];
  // Eight frames played, then put back and played again, as a correction
  // does; the first rounds grow the pools.
  auto round = [&] {
    KeepArenaCrowded(12, 200);
    SaveGame(saved);
    for (FrameInput& in : inputs) {
      in = input.Next();
      StepGame(in);
      PlayEvents();
      AdvanceLooks();
    }
    RestoreGame(saved);
    for (const FrameInput& in : inputs) StepGame(in);
    DiscardEvents();
  };
  for (int i = 0; i < 200; ++i) round();
  size_t before = AllocationCount();
  for (int i = 0; i < 60; ++i) round();
  EXPECT_EQ(AllocationCount() - before, 0u);
}

// The check two builds compare before they play together: a fixed game
// played in a value of its own, leaving the game in progress alone.
TEST(Snapshot, TheRulesCheckPlaysItsOwnGameAndLeavesThisOneAlone) {
  ScratchGameFolder folder;
  HeadlessGame game(6);
  plat::SkipDrawing(true);
  NewGame(1);
  game.RunFrames(200);
  uint64_t before = GameDigest(), full = FullDigest();
  int channels = plat::ChannelsAllocated();
  uint64_t check = RulesDigest();
  EXPECT_EQ(GameDigest(), before);
  EXPECT_EQ(FullDigest(), full);
  PlayEvents();
  EXPECT_EQ(plat::ChannelsAllocated(), channels) << "nothing heard of it";
  EXPECT_EQ(RulesDigest(), check) << "the same game every time";
  // Its game collides with the pictures loaded: with no ledges to stand on
  // it is another game.
  for (int frame = 0; frame < WorldImage->FrameCount(); ++frame) {
    plat::Pixmap* stage = plat::LockImage(*WorldImage, frame);
    std::fill(stage->pixels.begin(), stage->pixels.end(), 0u);
  }
  EXPECT_NE(RulesDigest(), check);
}
