// A whole cycle of waves 1 to 20, played headless at full speed: how many
// game frames a second of wall time, with and without drawing; and the
// heaviest frame the game has, late in the fourth cycle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/flow.h"
#include "game_folder.h"
#include "heavy.h"
#include "platform/platform.h"
#include "present/particles.h"
#include "present/present.h"
#include "rules/game.h"
#include "rules/waves.h"
#include "shell/headless.h"
#include "world/game.h"
#include "world/input.h"
#include "world/object.h"
#include "world/random.h"

namespace {

// A scripted player: flaps and steers in a rhythm, never runs out of lives,
// unseats a rider every four seconds, and collects every egg and fells every
// pterodactyl at once, so the waves keep coming.
void PlayerTurn(int frame) {
  plat::SimKey(plat::VK_SPACE, frame % 17 == 0);
  plat::SimKey(plat::VK_LEFT, frame % 200 < 90);
  plat::SimKey(plat::VK_RIGHT, frame % 200 >= 100 && frame % 200 < 190);
  Game.Lives[0] = 5;
  bool unseat = frame % 240 == 0;
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kEgg || o.ID == Obj::kPter ||
        (unseat && o.ID == Obj::kEnemyRider && o.A == 1)) {
      unseat = unseat && o.ID != Obj::kEnemyRider;
      RemoveObj(&o);
    }
  }
}

void BM_WholeCycle(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeadlessGame game;
  Flow.CrtLevel = 0;
  plat::SkipDrawing(state.range(0) == 0);
  int64_t frames = 0;
  for (auto _ : state) {
    NewGame(0);
    int frame = 0;
    while (Waves.WaveCycle == 0 && frame < 60 * 60 * 60) {
      PlayerTurn(frame++);
      game.RunFrames(1);
    }
    if (Waves.WaveCycle != 1) state.SkipWithError("the cycle did not end");
    frames += frame;
  }
  state.counters["game_frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames_per_cycle"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.SetLabel(state.range(0) ? "drawn" : "logic only");
}
BENCHMARK(BM_WholeCycle)
    ->Arg(0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeCycle)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeaviestFrame(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeadlessGame game;
  Flow.CrtLevel = 0;
  plat::SkipDrawing(state.range(0) == 0);
  NewGame(1);
  JumpToWave(19, 3);
  for (int i = 0; i < 300; ++i) {
    KeepHeaviest();
    game.RunFrames(1);
  }
  for (auto _ : state) {
    KeepHeaviest();
    game.RunFrames(1);
  }
  state.counters["objects"] = Objects.ObjCount;
  state.counters["particles"] = Particles.PartCount;
  state.SetLabel(state.range(0) ? "drawn" : "logic only");
}
BENCHMARK(BM_HeaviestFrame)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The fastest and the slowest of the repetitions, beside their median.
double Least(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
double Most(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

// The heaviest game as above, after a few seconds of it, with its input from
// here on made up frame by frame.
struct HeavyGame {
  HeadlessGame game;
  double ms = 0;
  int64_t sound = 0;

  HeavyGame() {
    Flow.CrtLevel = 0;
    plat::SkipDrawing(true);
    NewGame(1);
    JumpToWave(19, 3);
    for (int i = 0; i < 300; ++i) {
      KeepHeaviest();
      game.RunFrames(1);
    }
    ms = plat::Millisecs();
    sound = plat::SoundClock();
  }
  FrameInput Next(int frame) {
    FrameInput in;
    ms += 1000.0 / 60;
    sound += 735;
    in.ms = static_cast<int>(ms);
    in.soundClock = sound;
    SourceInput& flap = in.controls.source[0][CtlFlap][0];
    flap.key = flap.held = frame % 17 < 2;
    flap.presses = frame % 17 == 0;
    return in;
  }
};

int64_t SnapshotBytes() {
  return static_cast<int64_t>(sizeof(GameValue)) +
         int64_t{Objects.ObjList.InUse()} * static_cast<int64_t>(sizeof(Obj));
}

// Saving the game and putting it back, as a rollback does every frame.
void BM_SaveAndRestore(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeavyGame heavy;
  GameValue saved;
  SaveGame(saved);  // the snapshot's pool grows once
  for (auto _ : state) {
    SaveGame(saved);
    RestoreGame(saved);
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = Objects.ObjCount;
  state.counters["snapshot_bytes"] = static_cast<double>(SnapshotBytes());
}
BENCHMARK(BM_SaveAndRestore)
    ->Repetitions(10)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A correction of eight frames: the game put back and stepped eight frames
// on, unseen and unheard.
void BM_RestepEightFrames(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeavyGame heavy;
  GameValue saved;
  SaveGame(saved);
  FrameInput inputs[8];
  for (int f = 0; f < 8; ++f) inputs[f] = heavy.Next(f);
  for (auto _ : state) {
    RestoreGame(saved);
    for (const FrameInput& in : inputs) StepGame(in);
    DiscardEvents();
  }
  state.counters["objects"] = Objects.ObjCount;
}
BENCHMARK(BM_RestepEightFrames)
    ->Repetitions(10)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
