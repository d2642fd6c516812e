// The actors' share of a frame: one enemy rider's whole update against two
// players within reach, and a crowded arena frame (twelve riders, two
// players, three hundred particles) with and without drawing.
#include <benchmark/benchmark.h>

#include "actors/kinds.h"
#include "common/flow.h"
#include "game_folder.h"
#include "platform/gfx.h"
#include "present/present.h"
#include "shell/headless.h"
#include "world/game.h"
#include "world/object.h"

namespace {

// A hunter flying right in open sky; player 2 touches its right edge with
// the parry latched (so every box is tested and the contact goes on), player
// 1 flies just out of reach (so its boxes are all tested too).
void PlaceForClash(Obj& o) {
  o.X = 300;
  o.Y = 60;
  o.YI = 0;
  o.D = 1;
  o.R = 1;
  o.F = 13;
  o.HC2 = 1;
  Rider.X[0] = 300;
  Rider.Y[0] = 60 - 24 * 2 - 4;
  Rider.F[0] = 15;
  Rider.X[1] = 330;
  Rider.Y[1] = 60;
  Rider.F[1] = 6;
}

void BM_EnemyRiderUpdate(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeadlessGame game;
  StartQuietGame();
  Game.TwoPlayers = 1;
  plat::SkipDrawing(state.range(0) == 0);
  Obj* o = Obj::Create(300, 60, 1, Obj::kEnemyRider, 2, 0);
  Objects.ObjList.Append(o);
  for (auto _ : state) {
    PlaceForClash(*o);
    UpdateObject(*o, 0);
    PlayEvents();
    benchmark::DoNotOptimize(o->Y);
  }
  state.SetLabel(state.range(0) ? "drawn" : "not drawn");
}
BENCHMARK(BM_EnemyRiderUpdate)->Arg(1)->Arg(0)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CrowdedArenaFrame(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeadlessGame game;
  StartQuietGame();
  Flow.CrtLevel = 0;
  plat::SkipDrawing(state.range(0) == 0);
  for (int i = 0; i < 120; ++i) {
    KeepArenaCrowded(12, 300);
    game.RunFrames(1);
  }
  for (auto _ : state) {
    KeepArenaCrowded(12, 300);
    game.RunFrames(1);
  }
  state.SetLabel(state.range(0) ? "drawn" : "logic only");
}
BENCHMARK(BM_CrowdedArenaFrame)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
