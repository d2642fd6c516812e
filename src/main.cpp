// Vexlan: riders on flying mounts joust over a lava arena. `vexlan --help`
// lists the command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/pictures.h"
#include "platform/platform.h"
#include "shell/replay.h"
#include "shell/selfcheck.h"
#include "shell/shell.h"

namespace {

const char kHelp[] =
    "usage: vexlan [options]\n"
    "  --window          play in a window this time (the saved setting stays as it is)\n"
    "  --fullscreen      play in the full screen this time\n"
    "  --scale N         a window N times the game's 588 x 448, N from 1 to 8\n"
    "  --record FILE     play, recording the session into FILE\n"
    "  --replay FILE     play a recorded session back\n"
    "  --verify          with --replay: play it back headless at full speed and say\n"
    "                    whether it matches its recording (exit code 0 when it does)\n"
    "  --rules-digest    print the digest of the rules' own check: two builds that\n"
    "                    print the same one play the same game\n"
    "  --version         print the game's version\n"
    "  --help            print this text\n";

// The files the player edits or the game rewrites in place, copied to the
// player's folder on its first start there; the rest is read from the game.
void SeedPlayerFiles() {
  for (const char* file : {"input.cfg", "netboard.cfg", "hiscore.dat"}) plat::SeedFromGame(file);
  for (const std::string set : {"gfx/", "gfx/jpn/"}) {
    plat::MakeFolder(set);
    for (const auto& portrait : pictures::HiPortrait) plat::SeedFromGame(set + portrait.File);
  }
  plat::MakeFolder("snaps");
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "vexlan: %s (see vexlan --help)\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string record, replay;
  bool verify = false, rulesDigest = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool more = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("vexlan %s\n", VEXLAN_VERSION);
      return 0;
    } else if (arg == "--rules-digest") {
      rulesDigest = true;
    } else if (arg == "--window" || arg == "--fullscreen") {
      int fullScreen = arg == "--fullscreen" ? 1 : 0;
      if (ThisRun.fullScreen >= 0 && ThisRun.fullScreen != fullScreen) {
        return Refuse("--window and --fullscreen together");
      }
      ThisRun.fullScreen = fullScreen;
    } else if (arg == "--scale") {
      char* end = nullptr;
      long n = more ? std::strtol(argv[i + 1], &end, 10) : 0;
      if (!more || *argv[i + 1] == '\0' || *end != '\0' || n < 1 || n > 8) {
        return Refuse("--scale takes a whole number from 1 to 8");
      }
      ThisRun.windowScale = static_cast<int>(n);
      ++i;
    } else if (arg == "--record" || arg == "--replay") {
      std::string& file = arg == "--record" ? record : replay;
      if (!more) return Refuse(arg + " takes a file");
      if (!file.empty()) return Refuse(arg + " given twice");
      file = argv[++i];
    } else if (arg == "--verify") {
      verify = true;
    } else {
      return Refuse("unknown option '" + arg + "'");
    }
  }
  if (!record.empty() && !replay.empty()) return Refuse("--record and --replay together");
  if (verify && replay.empty()) return Refuse("--verify needs --replay FILE");
  // The game works in its own folder; the files named here are the player's.
  std::error_code ignored;
  if (!record.empty()) record = std::filesystem::absolute(record, ignored).string();
  if (!replay.empty()) replay = std::filesystem::absolute(replay, ignored).string();
  if (!plat::EnterGameFolder().empty()) SeedPlayerFiles();

  if (rulesDigest) {
    plat::Options options;
    options.headless = true;
    if (!plat::Init(options)) plat::Fatal("cannot start SDL headless");
    Startup();
    std::printf("%016llx\n", static_cast<unsigned long long>(RulesDigest()));
    plat::Shutdown();
    return 0;
  }
  if (!record.empty()) return RecordSession(record);
  if (!replay.empty()) {
    Playback result = PlayBack(replay, verify);
    std::printf("vexlan: %s\n", result.message.c_str());
    return result.asRecorded ? 0 : 1;
  }
  if (!plat::Init(ThisRun.PlatformOptions())) plat::Fatal("cannot start SDL");
  Startup();
  while (RunFrame()) {
  }
  plat::Shutdown();
  return 0;
}
