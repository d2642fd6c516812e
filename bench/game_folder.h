// Benchmarks run whole headless frames in the build's game folder: they write
// no files, and the folder holds every picture and sound the game loads.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

inline bool EnterGameFolder(benchmark::State& state) {
  if (chdir(VEXLAN_GAME_DIR) == 0) return true;
  state.SkipWithError("no game folder");
  return false;
}
