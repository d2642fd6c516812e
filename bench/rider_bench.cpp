// One player step of a rider in flight: control, world and movement.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "actors/flight.h"
#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "shell/headless.h"
#include "world/clock.h"
#include "world/game.h"

namespace {

// Gliding right and sinking through open sky, so every step tests the feet
// and the wall ahead against the stage.
void PutInFlight() {
  Rider.X[0] = 115;
  Rider.Y[0] = 200;
  Rider.I[0] = 1.5f;
  Rider.YI[0] = 0.5f;
  Rider.F[0] = 15;
  Rider.Flap[0] = Rider.Fall[0] = 1;
  Rider.Skid[0] = 0;
}

void BM_RiderStepInFlight(benchmark::State& state) {
  // The step writes no files: the build's game folder will do.
  if (chdir(VEXLAN_GAME_DIR) != 0) {
    state.SkipWithError("no game folder");
    return;
  }
  HeadlessGame game;
  Flow.InMenu = 0;
  Arena.WorldFrame = 0;
  PutInFlight();
  for (auto _ : state) {
    PlayerControl(0);
    PlayerWorld(0);
    PlayerMove(0);
    benchmark::DoNotOptimize(Rider.Y[0]);
    // A few stores, far cheaper than pausing the timer.
    PutInFlight();
  }
}
BENCHMARK(BM_RiderStepInFlight)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
