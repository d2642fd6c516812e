// Vexlan: riders on flying mounts joust over a lava arena. `vexlan --help`
// lists the command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/flow.h"
#include "common/pictures.h"
#include "platform/link.h"
#include "platform/platform.h"
#include "shell/online.h"
#include "shell/replay.h"
#include "shell/selfcheck.h"
#include "shell/shell.h"

namespace {

// The ranges named here are the ones the checks in main enforce, so a change to one needs the same
// change to the other.
const char kHelp[] =
    "usage: vexlan [options]\n"
    "  --window          play in a window this time (the saved setting stays as it is)\n"
    "  --fullscreen      play in the full screen this time\n"
    "  --scale N         a window N times the game's 588 x 448, N from 1 to 8\n"
    "  --record FILE     play, recording the session into FILE\n"
    "  --replay FILE     play a recorded session back\n"
    "  --verify          with --replay: play it back headless at full speed and say\n"
    "                    whether it matches its recording (exit code 0 when it does)\n"
    "  --host [PORT]     host an online game for two (UDP port 26261 unless named)\n"
    "  --join HOST[:PORT]\n"
    "                    join the online game hosted at HOST\n"
    "  --delay N         with --host or --join: the online game's input delay in\n"
    "                    frames, 0 to 4 (chosen from the round trip unless named)\n"
    "  --rules-digest    print the digest of the rules' own check: two builds that\n"
    "                    print the same one play the same game\n"
    "  --version         print the game's version\n"
    "  --help            print this text\n";

// The files the player edits or the game rewrites in place, copied to the
// player's folder on its first start there; the rest is read from the game.
void SeedPlayerFiles() {
  for (const char* file : {"input.cfg", "netboard.cfg", "hiscore.dat"}) plat::SeedFromGame(file);
  // Each graphics set gets its own folder and its own copy of every high-score portrait.
  for (const std::string set : {"gfx/", "gfx/jpn/"}) {
    plat::MakeFolder(set);
    for (const auto& portrait : pictures::HiPortrait) plat::SeedFromGame(set + portrait.File);
  }
  plat::MakeFolder("snaps");
}

// A command-line mistake exits with code 2, apart from 0 for success and 1 for a playback that did
// not match.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "vexlan: %s (see vexlan --help)\n", why.c_str());
  return 2;
}

}  // namespace

// Reads every option first, checks how they combine, then runs exactly one mode: the rules digest,
// a recording, a playback, or the frame loop, online when asked.
int main(int argc, char** argv) {
  std::string record, replay;
  bool verify = false, rulesDigest = false;
  int online = 0;  // 1 host, 2 join
  std::string joinAddress;
  // An option that takes a value reads argv[i + 1] and steps i past it; `more` says whether that
  // value exists.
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
      // Naming the same switch twice is accepted; only the two opposite switches together are
      // refused.
      if (ThisRun.fullScreen >= 0 && ThisRun.fullScreen != fullScreen) {
        return Refuse("--window and --fullscreen together");
      }
      ThisRun.fullScreen = fullScreen;
    } else if (arg == "--scale") {
      char* end = nullptr;
      long n = more ? std::strtol(argv[i + 1], &end, 10) : 0;
      // The empty check matters because strtol on "" gives 0 with end already at the terminator;
      // "3x" fails because end stops on the 'x'.
      if (!more || *argv[i + 1] == '\0' || *end != '\0' || n < 1 || n > 8) {
        return Refuse("--scale takes a whole number from 1 to 8");
      }
      ThisRun.windowScale = static_cast<int>(n);
      ++i;
    } else if (arg == "--record" || arg == "--replay") {
      // The reference picks which string this option fills, so both options share the missing-file
      // and given-twice checks.
      std::string& file = arg == "--record" ? record : replay;
      if (!more) return Refuse(arg + " takes a file");
      if (!file.empty()) return Refuse(arg + " given twice");
      file = argv[++i];
    } else if (arg == "--verify") {
      verify = true;
    } else if (arg == "--host" || arg == "--join") {
      if (online != 0) return Refuse("--host or --join given twice");
      online = arg == "--host" ? 1 : 2;
      if (online == 2) {
        std::string host;
        int port = 0;
        // The address is only checked here; its text is kept whole and later handed to the front
        // end.
        if (!more || !plat::SplitHostPort(argv[i + 1], host, port)) {
          return Refuse("--join takes HOST or HOST:PORT, the port from 1 to 65535");
        }
        joinAddress = argv[++i];
      } else if (more && argv[i + 1][0] != '-') {
        char* end = nullptr;
        long port = std::strtol(argv[i + 1], &end, 10);
        if (*end != '\0' || port < 1 || port > 65535) {
          return Refuse("--host takes a port from 1 to 65535");
        }
        ThisRun.hostPort = static_cast<int>(port);
        ++i;
      }
    } else if (arg == "--delay") {
      char* end = nullptr;
      long n = more ? std::strtol(argv[i + 1], &end, 10) : -1;
      // Without the empty check, `--delay ""` would read as 0 and pass, since 0 is in range here.
      if (!more || *argv[i + 1] == '\0' || *end != '\0' || n < 0 || n > 4) {
        return Refuse("--delay takes a whole number from 0 to 4");
      }
      ThisRun.inputDelay = static_cast<int>(n);
      ++i;
    } else {
      return Refuse("unknown option '" + arg + "'");
    }
  }
  // Combinations are checked only after every option is read, so the order the options were given
  // in does not matter.
  if (!record.empty() && !replay.empty()) return Refuse("--record and --replay together");
  if (verify && replay.empty()) return Refuse("--verify needs --replay FILE");
  if (online != 0 && (!record.empty() || !replay.empty())) {
    return Refuse("--host and --join play without --record or --replay");
  }
  if (ThisRun.inputDelay >= 0 && online == 0) return Refuse("--delay needs --host or --join");
  // The game works in its own folder; the files named here are the player's.
  std::error_code ignored;
  // This runs before EnterGameFolder, so a relative FILE still names a place under the folder the
  // command was given from.
  if (!record.empty()) record = std::filesystem::absolute(record, ignored).string();
  if (!replay.empty()) replay = std::filesystem::absolute(replay, ignored).string();
  if (!plat::EnterGameFolder().empty()) SeedPlayerFiles();

  // Starts headless, prints the 64-bit digest zero-padded to 16 hex digits and exits without
  // playing.
  if (rulesDigest) {
    plat::Options options;
    options.headless = true;
    if (!plat::Init(options)) plat::Fatal("cannot start SDL headless");
    Startup();
    std::printf("%016llx\n", static_cast<unsigned long long>(RulesDigest()));
    plat::Shutdown();
    return 0;
  }
  // Recording and playback both leave main here, before the plat::Init below.
  if (!record.empty()) return RecordSession(record);
  if (!replay.empty()) {
    Playback result = PlayBack(replay, verify);
    std::printf("vexlan: %s\n", result.message.c_str());
    // Exit code 0 only when the playback reports it matched its recording, otherwise 1.
    return result.asRecorded ? 0 : 1;
  }
  if (!plat::Init(ThisRun.PlatformOptions())) plat::Fatal(plat::StartFailure());
  Startup();
  if (online != 0) {
    // The request goes through the same Flow fields the front end fills, and online's 1 for host
    // and 2 for join match OnlineAsk's values.
    Flow.OnlineAsk = online;
    Flow.OnlineAddress = joinAddress;
  }
  // The loop ends as soon as either call returns false, and PlayAskedOnline is not called in a
  // frame where RunFrame returned false.
  while (RunFrame() && PlayAskedOnline()) {
  }
  plat::Shutdown();
  return 0;
}
