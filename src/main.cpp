// Vexlan: riders on flying mounts joust over a lava arena.
//   vexlan                          play
//   vexlan --record FILE            play, and record the session into FILE
//   vexlan --replay FILE            play a recorded session back in the window
//   vexlan --replay FILE --verify   play it back headless, and say whether it
//                                   matches its recording
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "shell/replay.h"
#include "shell/shell.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vexlan [--record FILE | --replay FILE [--verify]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string record, replay;
  bool verify = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--record" && i + 1 < argc && record.empty()) {
      record = argv[++i];
    } else if (arg == "--replay" && i + 1 < argc && replay.empty()) {
      replay = argv[++i];
    } else if (arg == "--verify") {
      verify = true;
    } else {
      return Usage();
    }
  }
  if ((!record.empty() && !replay.empty()) || (verify && replay.empty())) return Usage();
  // The game works in its own folder; the files named here are the player's.
  std::error_code ignored;
  if (!record.empty()) record = std::filesystem::absolute(record, ignored).string();
  if (!replay.empty()) replay = std::filesystem::absolute(replay, ignored).string();
  plat::EnterProgramFolder();

  if (!record.empty()) return RecordSession(record);
  if (!replay.empty()) {
    Playback result = PlayBack(replay, verify);
    std::printf("vexlan: %s\n", result.message.c_str());
    return result.asRecorded ? 0 : 1;
  }
  plat::Options options;
  if (!plat::Init(options)) plat::Fatal("cannot start SDL");
  Startup();
  while (RunFrame()) {
  }
  plat::Shutdown();
  return 0;
}
