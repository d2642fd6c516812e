// Whole headless frames: the work the game does each frame, drawing included
// (our software rasteriser stands in for the GPU, so this is an upper bound).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "game_folder.h"
#include "persist/settings.h"
#include "platform/gfx_internal.h"
#include "shell/headless.h"
#include "shell/shell.h"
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

// The CRT look at the default level blended as the frame is copied out to be
// shown: it reads the frame and the overlay's terms and writes the window's
// pixels, one word each a pixel.
void BM_CrtCopyOut(benchmark::State& state) {
  if (!EnterGameFolder(state)) return;
  HeadlessGame game;
  Flow.CrtLevel = Settings.CrtSetting;
  game.RunFrames(60);
  const int w = game.Frame().width, h = game.Frame().height;
  DrawCrtOverlay();
  std::vector<uint32_t> window(static_cast<size_t>(w) * h);
  for (auto _ : state) {
    plat::gfx::SoftShow(0, 0, w, h, window.data(), static_cast<size_t>(w));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 3 * static_cast<int64_t>(window.size()) * 4);
}
// Load on a shared machine only adds time: the least of the runs is the one
// to set beside the floor's.
double Least(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
BENCHMARK(BM_CrtCopyOut)
    ->Repetitions(15)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

// The floor for the same bytes: two words read and one written a pixel with
// nothing worked out between.
void BM_CopyOutFloor(benchmark::State& state) {
  const size_t n = 588 * 448;
  std::vector<uint32_t> frame(n, 0x102030u), terms(n, 0x01010101u), window(n);
  for (auto _ : state) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
      __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&frame[i]));
      __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&terms[i]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&window[i]), _mm_or_si128(a, b));
    }
#endif
    for (; i < n; ++i) window[i] = frame[i] | terms[i];
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 3 * static_cast<int64_t>(n) * 4);
}
BENCHMARK(BM_CopyOutFloor)
    ->Repetitions(15)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
