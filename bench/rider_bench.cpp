// One player step of a rider in flight: control, world and movement.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "actors/player.h"
#include "arena/arena.h"
#include "shell/headless.h"
#include "shell/shell.h"

using namespace Rider;

namespace {

// Gliding right and sinking through open sky, so every step tests the feet
// and the wall ahead against the stage.
void PutInFlight() {
  X[0] = 115;
  Y[0] = 200;
  I[0] = 1.5f;
  YI[0] = 0.5f;
  F[0] = 15;
  Flap[0] = Fall[0] = 1;
  Skid[0] = 0;
}

void BM_RiderStepInFlight(benchmark::State& state) {
  // The step writes no files: the build's game folder will do.
  if (chdir(VEXLAN_GAME_DIR) != 0) {
    state.SkipWithError("no game folder");
    return;
  }
  HeadlessGame game;
  InMenu = 0;
  WorldFrame = 0;
  PutInFlight();
  for (auto _ : state) {
    PlayerControl(0);
    PlayerWorld(0);
    PlayerMove(0);
    benchmark::DoNotOptimize(Y[0]);
    // A few stores, far cheaper than pausing the timer.
    PutInFlight();
  }
}
BENCHMARK(BM_RiderStepInFlight)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
