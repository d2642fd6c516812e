// A whole cycle of waves 1 to 20, played headless at full speed: how many
// game frames a second of wall time, with and without drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "actors/object.h"
#include "arena/state.h"
#include "arena/waves.h"
#include "common/flow.h"
#include "common/game.h"
#include "platform/platform.h"
#include "shell/headless.h"

namespace {

// These frames write no files, so the build's game folder will do.
bool EnterGameFolder(benchmark::State& state) {
  if (chdir(VEXLAN_GAME_DIR) == 0) return true;
  state.SkipWithError("no game folder");
  return false;
}

// A scripted player: flaps and steers in a rhythm, never runs out of lives,
// unseats a rider every four seconds, and collects every egg and fells every
// pterodactyl at once (neither can do a thing yet), so the waves keep coming.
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

}  // namespace

BENCHMARK_MAIN();
