// Whole headless frames: the work the game does each frame, drawing included
// (our software rasteriser stands in for the GPU, so this is an upper bound).
#include <benchmark/benchmark.h>

#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "game_folder.h"
#include "persist/settings.h"
#include "shell/headless.h"
#include "world/clock.h"
#include "world/game.h"

namespace {

void BM_TitleFrame(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeadlessGame game;
  Flow.CrtLevel = static_cast<int>(state.range(0));
  game.RunFrames(60);
  for (auto _ : state) game.RunFrames(1);
}
// CRT levels 0 (off), 1 (the default) and 4 (strongest).
BENCHMARK(BM_TitleFrame)->Arg(0)->Arg(1)->Arg(4)->Repetitions(5)->ReportAggregatesOnly(true);

// The front end's screens at the default CRT level: 0 the main menu,
// 2 options, 3 rider colours (a live preview), 4 the score table with its
// portraits, 5 name entry.
void BM_FrontEndFrame(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeadlessGame game;
  Flow.CrtLevel = Settings.CrtSetting;
  Flow.MenuScreen = static_cast<int>(state.range(0));
  Flow.SelX = Flow.MenuScreen == 5 ? 94 : 126;
  Flow.SelY = Flow.MenuScreen == 5 ? 119 : 252;
  game.RunFrames(60);
  for (auto _ : state) game.RunFrames(1);
}
BENCHMARK(BM_FrontEndFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ArenaFrame(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeadlessGame game;
  Flow.CrtLevel = Settings.CrtSetting;
  Flow.InMenu = 0;
  Arena.WorldFrame = static_cast<int>(state.range(0));
  game.RunFrames(60);
  for (auto _ : state) game.RunFrames(1);
}
BENCHMARK(BM_ArenaFrame)->Arg(0)->Arg(6)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
