// Instruction counts of the frames the figures are about, for callgrind
// (counts do not wobble with the machine's load as times do):
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=OUT
//            build/bench/counts SCENE [frames]
// collects only the measured frames; the total is OUT's "summary" line.
// bench/counts.sh runs every scene and prints the counts per frame.
// Scenes, all late in the fourth cycle at its fullest (bench/heavy.h):
//   logic   steps not shown (the rules, particles and stars moving on)
//   drawn   steps drawn and presented at the default CRT level
//   nocrt   the same with the CRT overlay off
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT  // counts nothing without valgrind
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/flow.h"
#include "heavy.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "rules/game.h"
#include "rules/waves.h"
#include "shell/headless.h"
#include "world/game.h"

int main(int argc, char** argv) {
  std::string scene = argc > 1 ? argv[1] : "";
  int frames = argc > 2 ? std::atoi(argv[2]) : 100;
  if ((scene != "logic" && scene != "drawn" && scene != "nocrt") || frames <= 0) {
    std::fprintf(stderr, "usage: counts logic|drawn|nocrt [frames]\n");
    return 2;
  }
  if (chdir(VEXLAN_GAME_DIR) != 0) return 1;
  HeadlessGame game;
  Flow.CrtLevel = scene == "drawn" ? Settings.CrtSetting : 0;
  plat::SkipDrawing(scene == "logic");
  NewGame(1);
  JumpToWave(19, 3);
  for (int i = 0; i < 300; ++i) {
    KeepHeaviest();
    game.RunFrames(1);
  }
  long riders = 0;
  for (int i = 0; i < frames; ++i) {
    KeepHeaviest();
    for (int p = 0; p < 2; ++p) riders += Spawn.RespawnState[p] == 0;
    riders += Count(Obj::kEnemyRider);
    CALLGRIND_TOGGLE_COLLECT;
    game.RunFrames(1);
    CALLGRIND_TOGGLE_COLLECT;
  }
  std::printf("%s: %d frames, %.1f riders present a frame\n", scene.c_str(), frames,
              static_cast<double>(riders) / frames);
  return 0;
}
