// simulate: plays whole games headless at full speed, from the title through
// the games, game over and name entry, and checks the game's invariants after
// every frame. Run it from the game folder (or name it with --game); it plays
// in a scratch copy of that folder, so the player's files stay as they are.
//
//   simulate [--seed N] [--frames N | --games N] [--input random|player]
//            [--lives] [--cycles N] [--from-cycle N] [--draw] [--hotkeys] [--game DIR]
//            [--quiet]
//
// --input random  presses both players' controls at random (hot keys and
//                 Escape only with --hotkeys); player: flies at enemies from
//                 above, flaps away from the lava, comes back in when out
// --lives         tops the lives up, so the waves of several cycles are
//                 reached; once cycle --cycles (3) is over the game may end
// --from-cycle N  every game starts at wave 1 of cycle N (1, the first, when
//                 not given), to time the later cycles
// --draw          draws every frame (the logic alone otherwise)
//
// Exit code 0 when every invariant held, 1 on the first failure (printed
// with the seed and the frame), 2 on bad arguments.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/defaults.h"
#include "common/flow.h"
#include "common/units.h"
#include "hunter.h"
#include "persist/bindings.h"
#include "persist/hiscore.h"
#include "platform/platform.h"
#include "present/particles.h"
#include "rules/waves.h"
#include "shell/shell.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/object.h"

namespace fs = std::filesystem;

namespace {

struct Args {
  uint32_t seed = 1;
  long frames = -1;
  long games = -1;
  bool player = false;
  bool lives = false;
  int cycles = 3;
  int fromCycle = 1;
  bool draw = false;
  bool hotkeys = false;
  bool quiet = false;
  std::string game = ".";
};

bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    bool more = i + 1 < argc;
    if (s == "--seed" && more) {
      a.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (s == "--frames" && more) {
      a.frames = std::strtol(argv[++i], nullptr, 10);
    } else if (s == "--games" && more) {
      a.games = std::strtol(argv[++i], nullptr, 10);
    } else if (s == "--cycles" && more) {
      a.cycles = std::atoi(argv[++i]);
    } else if (s == "--from-cycle" && more) {
      a.fromCycle = std::atoi(argv[++i]);
    } else if (s == "--game" && more) {
      a.game = argv[++i];
    } else if (s == "--input" && more) {
      std::string kind = argv[++i];
      if (kind != "random" && kind != "player") return false;
      a.player = kind == "player";
    } else if (s == "--lives") {
      a.lives = true;
    } else if (s == "--draw") {
      a.draw = true;
    } else if (s == "--hotkeys") {
      a.hotkeys = true;
    } else if (s == "--quiet") {
      a.quiet = true;
    } else {
      return false;
    }
  }
  if (a.frames < 0 && a.games < 0) a.frames = 100000;
  return a.frames != 0 && a.games != 0 && a.cycles > 0 && a.fromCycle > 0;
}

// ---- Input ---------------------------------------------------------------------------

// The simulator's own generator: the game's stays the game's, so a seed
// plays the same game whatever the simulator draws.
std::mt19937 gRng;

bool Chance(double p) {
  return std::uniform_real_distribution<double>(0, 1)(gRng) < p;
}

struct Pad {
  int key[7] = {};  // by Control
  bool held[7] = {};
};
Pad gPads[2];
std::vector<int> gTaps;  // keys pressed this frame, let go before the next

void Hold(int p, int control, bool down) {
  Pad& pad = gPads[p];
  if (pad.held[control] == down) return;
  pad.held[control] = down;
  plat::SimKey(pad.key[control], down);
}

void Tap(int vk) {
  plat::SimKey(vk, true);
  gTaps.push_back(vk);
}

void LetGoOfAll() {
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) Hold(p, c, false);
  }
}

// The keys the controls are bound to; a control bound to no key gets its
// shipped one.
void ReadPads() {
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) {
      const std::string& b = Controls.Bindings[p][c];
      int vk = b.size() > 1 && b[0] == 'K' ? std::atoi(b.c_str() + 1) : 0;
      if (vk <= 0 || vk > 255) vk = std::atoi(defaults::Bindings[p][c] + 1);
      gPads[p].key[c] = vk;
      gPads[p].held[c] = false;
    }
  }
}

// Start pauses the game, and the pause loop waits for another press inside
// the frame. Every press of Start brings that second press along, due a
// millisecond later; when no pause came of it, it is read away after the
// frame so it cannot pause the next one.
void PressStart(int p) {
  int vk = gPads[p].key[CtlStart];
  int now = plat::Millisecs();
  Tap(vk);
  plat::ScheduleKey(now + 1, vk, false);
  plat::ScheduleKey(now + 2, vk, true);
  plat::ScheduleKey(now + 3, vk, false);
}

// F1 to F5 now and then, and very rarely Escape, which ends the session.
void HotKeys() {
  for (int vk = plat::VK_F1; vk <= plat::VK_F5; ++vk) {
    if (Chance(1.0 / 4000)) Tap(vk);
  }
  if (Chance(1.0 / 50000)) Tap(plat::VK_ESCAPE);
}

void RandomPlay() {
  for (int p = 0; p < 2; ++p) {
    Pad& pad = gPads[p];
    Hold(p, CtlFlap, pad.held[CtlFlap] ? !Chance(0.5) : Chance(0.3));
    for (int c : {CtlLeft, CtlRight}) Hold(p, c, pad.held[c] ? !Chance(0.04) : Chance(0.04));
    for (int c : {CtlUp, CtlDown, CtlBack}) Hold(p, c, pad.held[c] ? !Chance(0.2) : Chance(0.01));
    if (Chance(1.0 / 3000)) PressStart(p);
  }
}

// Plays for keeps, and never low over the lava.
void Hunt(int p, long frame) {
  HuntMove move = HuntMoveFor(p);
  float py = Rider.Y[p];
  float lavaGap = static_cast<float>(Arena.LavaLevel) - (py + 16 * ScaleY);
  if (lavaGap < 60) move.wantY = std::min(move.wantY, py - 60);
  Hold(p, CtlLeft, move.left);
  Hold(p, CtlRight, move.right);
  Hold(p, CtlFlap, py > move.wantY && frame % 4 == 0);
}

void PlayerPlay(long frame) {
  for (int p = 0; p < 1 + Game.TwoPlayers; ++p) {
    if (Game.PlayerOut[p] == 1) {
      // Back in on a life of the partner's.
      if (Game.Lives[1 - p] >= 1 && Waves.Wave != 999 && frame % 30 == 0) PressStart(p);
      continue;
    }
    Hunt(p, frame);
  }
}

// The front end: starts a game of one or two players, types a name of a
// letter or two when the score gets in and files it with END, and closes
// the score table. One move every four frames, as a person would.
struct Pilot {
  int wantPlayers = 0;
  int wantLetters = 1;
  int moves = 0;
};
Pilot gPilot;

void FrontEnd(long frame) {
  LetGoOfAll();
  if (frame % 4 != 0) return;
  int p = Flow.MenuPlayer == 1 ? 1 : 0;
  const int* key = gPads[p].key;
  switch (Flow.MenuScreen) {
    case 0:
      if (Flow.MenuCursor < gPilot.wantPlayers) {
        Tap(gPads[0].key[CtlDown]);
      } else if (Flow.MenuCursor > gPilot.wantPlayers) {
        Tap(gPads[0].key[CtlUp]);
      } else {
        Tap(gPads[0].key[CtlFlap]);
      }
      break;
    case 5: {
      constexpr int kEndX = 414, kEndY = 311, kUploadY = 343;
      bool typing = static_cast<int>(Flow.EntryName.size()) < gPilot.wantLetters;
      if (typing) {
        // Now and then a step to another letter first.
        if (++gPilot.moves % 2 == 1 && Chance(0.5) && Flow.SelX < 478) {
          Tap(key[CtlRight]);
        } else {
          Tap(key[CtlFlap]);
        }
      } else if (Flow.SelY == kUploadY) {
        Tap(key[CtlUp]);
      } else if (Flow.SelY < kEndY) {
        Tap(key[CtlDown]);
      } else if (Flow.SelX < kEndX) {
        Tap(key[CtlRight]);
      } else if (Flow.SelX > kEndX) {
        Tap(key[CtlLeft]);
      } else {
        Tap(key[CtlFlap]);
      }
      break;
    }
    case 4:
      Tap(gPads[0].key[CtlFlap]);
      break;
    default:
      // Nowhere the pilot goes: back out.
      Tap(gPads[0].key[CtlBack]);
      break;
  }
}

// ---- Invariants ----------------------------------------------------------------------

struct Failure {
  bool failed = false;
  std::string what;
};
Failure gFail;

void Fail(const std::string& what) {
  if (!gFail.failed) gFail = {true, what};
}

bool Finite(float v) {
  return std::isfinite(v);
}

// Wave keepers outside the play area by more than this are off-screen.
constexpr float kMargin = 64;
constexpr int kOffScreenLimitMs = 60000;
std::map<const Obj*, int> gOffSince;  // game clock ms each keeper left the screen

bool KeepsWave(const Obj& o) {
  return o.ID == Obj::kEnemyRider || o.ID == Obj::kEgg || o.ID == Obj::kPter ||
         o.ID == Obj::kRock || o.ID == Obj::kComet;
}

struct Scores {
  int last[2] = {};
};
Scores gScores;

void CheckFrame(const Args& a, bool playing) {
  if (Objects.ObjCount != Objects.ObjList.Length()) {
    Fail("ObjCount " + std::to_string(Objects.ObjCount) + " but ObjList holds " +
         std::to_string(Objects.ObjList.Length()));
  }
  if (Particles.PartCount != Particles.PartList.Length()) {
    Fail("PartCount " + std::to_string(Particles.PartCount) + " but PartList holds " +
         std::to_string(Particles.PartList.Length()));
  }
  int now = GameClock();
  std::map<const Obj*, int> off;
  for (Obj& o : Objects.ObjList.Each()) {
    if (!(Finite(o.X) && Finite(o.Y) && Finite(o.XI) && Finite(o.YI) && Finite(o.R) &&
          Finite(o.S) && Finite(o.S2) && Finite(o.Alp) && Finite(o.D))) {
      Fail("object of kind " + std::to_string(o.ID) + " has a value that is not finite");
    }
    if (!KeepsWave(o)) continue;
    bool outside = o.X < -kMargin || o.X > 588 + kMargin || o.Y < -kMargin || o.Y > 448 + kMargin;
    if (!outside) continue;
    auto it = gOffSince.find(&o);
    int since = it == gOffSince.end() ? now : it->second;
    off[&o] = since;
    if (now - since > kOffScreenLimitMs) {
      char where[96];
      std::snprintf(where, sizeof where, " off-screen at (%.0f, %.0f) for %d s", o.X, o.Y,
                    (now - since) / 1000);
      Fail("object of kind " + std::to_string(o.ID) + where);
    }
  }
  gOffSince.swap(off);
  for (Part& p : Particles.PartList.Each()) {
    if (!(Finite(p.X) && Finite(p.Y) && Finite(p.YI) && Finite(p.R) && Finite(p.S) &&
          Finite(p.S2) && Finite(p.Alp) && Finite(p.D) && Finite(p.Iner))) {
      Fail("particle of kind " + std::to_string(p.ID) + " has a value that is not finite");
    }
  }
  for (int p = 0; p < 2; ++p) {
    if (!(Finite(Rider.X[p]) && Finite(Rider.Y[p]) && Finite(Rider.I[p]) && Finite(Rider.YI[p]))) {
      Fail("player " + std::to_string(p + 1) + "'s rider has a value that is not finite");
    }
    if (!a.lives && (Game.Lives[p] < 0 || Game.Lives[p] > 10)) {
      Fail("player " + std::to_string(p + 1) + " has " + std::to_string(Game.Lives[p]) + " lives");
    }
    if (playing && Game.Scores[p] < gScores.last[p]) {
      Fail("player " + std::to_string(p + 1) + "'s score went down from " +
           std::to_string(gScores.last[p]) + " to " + std::to_string(Game.Scores[p]));
    }
    gScores.last[p] = Game.Scores[p];
  }
  if (!((Waves.Wave >= 1 && Waves.Wave <= 20) || Waves.Wave == 999)) {
    Fail("wave " + std::to_string(Waves.Wave));
  }
}

// ---- Figures -------------------------------------------------------------------------

struct Figures {
  long frames = 0;
  long gamesStarted = 0, gamesEnded = 0, restarts = 0, namesFiled = 0;
  int highest = 0;  // waves reached, counted over the cycles (wave 3 of cycle 2 is 23)
  long wavesPlayed = 0;
  long deaths[4] = {};  // lava, pterodactyl, hazard, riders
  int maxObjects = 0, maxParticles = 0;
  // Time and frames by cycle in play (the last slot for later cycles), and
  // in the front end.
  double seconds[5] = {};  // processor time
  long framesIn[5] = {};
  double menuSeconds = 0;
  double cpu = 0;
  long menuFrames = 0;
};
Figures gFig;

// This thread's processor time in seconds: on a busy machine the wall clock
// says more about the neighbours than about the game.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}
const char* const kCauses[4] = {"lava", "pterodactyl", "hazard", "riders"};

// A death's burst is marked when the lava burned the rider; other deaths go
// to the nearest pterodactyl or hazard, else to the riders.
int DeathCause(float x, float y, int since) {
  for (Part& part : Particles.PartList.Each()) {
    if (part.ID == Part::kBurst && part.T >= since && part.S2 == 1) return 0;
  }
  int cause = 3;
  float best = 56;
  for (Obj& o : Objects.ObjList.Each()) {
    bool pter = o.ID == Obj::kPter;
    bool hazard = o.ID == Obj::kRock || o.ID == Obj::kIcicle || o.ID == Obj::kComet ||
                  o.ID == Obj::kFireSpark || o.ID == Obj::kLavaFlame;
    if (!pter && !hazard) continue;
    float d = std::fabs(Towards(x, o.X)) + std::fabs(o.Y - y);
    if (d < best) {
      best = d;
      cause = pter ? 1 : 2;
    }
  }
  return cause;
}

std::string MakeScratch(const std::string& game) {
  char name[] = "/tmp/vexlan-sim-XXXXXX";
  if (!mkdtemp(name)) return "";
  std::error_code ec;
  fs::copy(game, name, fs::copy_options::recursive, ec);
  if (ec) {
    fs::remove_all(name, ec);
    return "";
  }
  return name;
}

// Games file their scores into a table in memory, one of small scores that
// almost every game gets into, so name entry is played too.
void SmallScoreTable() {
  std::string table;
  for (int i = 0; i < 10; ++i) {
    table += "SQUIRE";
    plat::PutInt32LE(table, 100 - 10 * i);
  }
  KeepHiScoresInMemory(table);
}

bool StartSession(uint32_t seed, bool draw) {
  plat::Options options;
  options.headless = true;
  options.seed = seed;
  if (!plat::Init(options)) return false;
  Startup();
  SmallScoreTable();
  plat::SkipDrawing(!draw);
  ReadPads();
  gTaps.clear();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!ParseArgs(argc, argv, a)) {
    std::fprintf(stderr,
                 "usage: simulate [--seed N] [--frames N | --games N] [--input random|player]\n"
                 "                [--lives] [--cycles N] [--from-cycle N] [--draw] [--hotkeys]\n"
                 "                [--game DIR] [--quiet]\n");
    return 2;
  }
  if (!fs::exists(fs::path(a.game) / "gfx")) {
    std::fprintf(stderr, "simulate: %s is no game folder (run it there or name it with --game)\n",
                 a.game.c_str());
    return 2;
  }
  std::string scratch = MakeScratch(a.game);
  if (scratch.empty() || chdir(scratch.c_str()) != 0) {
    std::fprintf(stderr, "simulate: cannot make a scratch copy of %s\n", a.game.c_str());
    return 2;
  }
  gRng.seed(a.seed);
  if (!StartSession(a.seed, a.draw)) {
    std::fprintf(stderr, "simulate: cannot start SDL headless\n");
    return 2;
  }

  using Steady = std::chrono::steady_clock;
  auto begin = Steady::now();
  std::vector<uint64_t> heap;  // sampled every 64 frames
  bool wasPlaying = false;
  int lastWave = 0;
  long menuSince = 0;
  long failedAt = -1;
  for (long frame = 0;; ++frame) {
    if (a.frames > 0 && frame >= a.frames) break;
    if (a.games > 0 && gFig.gamesEnded >= a.games) break;
    for (int vk : gTaps) plat::SimKey(vk, false);
    gTaps.clear();

    bool playing = Flow.InMenu == 0;
    if (playing) {
      if (a.lives && Waves.WaveCycle < a.cycles) {
        for (int p = 0; p < 1 + Game.TwoPlayers; ++p) Game.Lives[p] = std::max(Game.Lives[p], 3);
      }
      a.player ? PlayerPlay(frame) : RandomPlay();
      if (a.hotkeys) HotKeys();
    } else {
      FrontEnd(frame);
    }

    bool inPlay[2];
    float riderX[2], riderY[2];
    for (int p = 0; p < 2; ++p) {
      inPlay[p] = playing && Spawn.RespawnState[p] == 0 && Game.PlayerOut[p] == 0 &&
                  (p == 0 || Game.TwoPlayers == 1) && Rider.X[p] > -999;
      riderX[p] = Rider.X[p];
      riderY[p] = Rider.Y[p];
    }
    int pausedBefore = Clock.PausedTotal;
    TickClock(plat::Millisecs());  // the time the frame will run at
    int clockBefore = GameClock();
    int screen = Flow.InMenu == 1 ? Flow.MenuScreen : -1;
    int cycle = std::min(Waves.WaveCycle, 4);

    double t0 = CpuSeconds();
    bool going = RunFrame();
    double took = CpuSeconds() - t0;
    gFig.cpu += took;
    ++gFig.frames;

    if (playing) {
      gFig.seconds[cycle] += took;
      ++gFig.framesIn[cycle];
    } else {
      gFig.menuSeconds += took;
      ++gFig.menuFrames;
    }
    // A second press of Start that found no pause to end is read away.
    if (Clock.PausedTotal == pausedBefore) {
      for (int p = 0; p < 2; ++p) plat::KeyHit(gPads[p].key[CtlStart]);
    }

    if (!going) {
      // Escape (with --hotkeys) or End Game: a new session on the next seed.
      ++gFig.restarts;
      plat::Shutdown();
      if (!StartSession(a.seed + static_cast<uint32_t>(gFig.restarts), a.draw)) {
        Fail("cannot start SDL again");
      }
      wasPlaying = false;
      gOffSince.clear();
      continue;
    }

    bool nowPlaying = Flow.InMenu == 0;
    if (nowPlaying && !wasPlaying) {
      ++gFig.gamesStarted;
      if (a.fromCycle > 1) {
        TickClock(plat::Millisecs());  // between frames: at the next one's time
        JumpToWave(1, a.fromCycle - 1);
      }
      gScores = Scores{};
      lastWave = 0;
      SmallScoreTable();
      gPilot.wantPlayers = Chance(0.5) ? 1 : 0;
      gPilot.wantLetters = Chance(0.5) ? 2 : 1;
      LetGoOfAll();
    }
    if (!nowPlaying && wasPlaying) {
      ++gFig.gamesEnded;
      gOffSince.clear();
      menuSince = frame;
      LetGoOfAll();
    }
    if (nowPlaying) {
      menuSince = frame;
      if (Waves.Wave != 999) {
        int reached = Waves.WaveCycle * 20 + Waves.Wave;
        if (reached != lastWave) ++gFig.wavesPlayed;
        lastWave = reached;
        gFig.highest = std::max(gFig.highest, reached);
      }
      for (int p = 0; p < 2; ++p) {
        if (inPlay[p] && Rider.X[p] <= -999 && Rider.Y[p] <= -999) {
          ++gFig.deaths[DeathCause(riderX[p], riderY[p], clockBefore)];
        }
      }
    } else if (frame - menuSince > 60 * 60) {
      Fail("the front end held on to screen " + std::to_string(Flow.MenuScreen) + " for a minute");
    }
    if (screen == 5 && Flow.MenuScreen == 4) ++gFig.namesFiled;
    wasPlaying = nowPlaying;
    gFig.maxObjects = std::max(gFig.maxObjects, Objects.ObjList.Length());
    gFig.maxParticles = std::max(gFig.maxParticles, Particles.PartList.Length());
    CheckFrame(a, nowPlaying);
    if (frame % 64 == 0) heap.push_back(plat::HeapBytes());
    if (gFail.failed) {
      failedAt = frame;
      break;
    }
  }
  double wall = std::chrono::duration<double>(Steady::now() - begin).count();

  // Heap use after warm-up: the peak of the second half may not outgrow the
  // first half's by more than a little (pools grow with the busiest frame).
  uint64_t firstPeak = 0, secondPeak = 0;
  for (size_t i = 0; i < heap.size(); ++i) {
    (i < heap.size() / 2 ? firstPeak : secondPeak) =
        std::max(i < heap.size() / 2 ? firstPeak : secondPeak, heap[i]);
  }
  uint64_t tolerance = std::max<uint64_t>(1 << 20, firstPeak / 10);
  if (!gFail.failed && heap.size() >= 64 && secondPeak > firstPeak + tolerance) {
    failedAt = gFig.frames;
    Fail("heap use kept growing: peak " + std::to_string(firstPeak) + " bytes in the first half, " +
         std::to_string(secondPeak) + " in the second");
  }

  plat::Shutdown();
  if (chdir("/") == 0) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }

  if (!a.quiet || gFail.failed) {
    std::printf(
        "seed %u, input %s%s%s%s: %ld frames in %.2f s, %.0f frames/s; "
        "%.0f frames/s of processor time in the frames\n",
        a.seed, a.player ? "player" : "random", a.lives ? ", unlimited lives" : "",
        a.draw ? ", drawn" : ", logic only", a.hotkeys ? ", hot keys" : "", gFig.frames, wall,
        gFig.frames / std::max(wall, 1e-9), gFig.frames / std::max(gFig.cpu, 1e-9));
    for (int c = 0; c < 5; ++c) {
      if (gFig.framesIn[c] == 0) continue;
      std::printf("  cycle %d%s: %ld frames, %.0f frames/s\n", c + 1, c == 4 ? " and later" : "",
                  gFig.framesIn[c], gFig.framesIn[c] / std::max(gFig.seconds[c], 1e-9));
    }
    std::printf("  front end: %ld frames, %.0f frames/s\n", gFig.menuFrames,
                gFig.menuFrames / std::max(gFig.menuSeconds, 1e-9));
    std::printf("  games: %ld started, %ld ended, %ld names filed; sessions restarted: %ld\n",
                gFig.gamesStarted, gFig.gamesEnded, gFig.namesFiled, gFig.restarts);
    std::printf("  waves: %ld played, highest reached cycle %d wave %d\n", gFig.wavesPlayed,
                gFig.highest > 0 ? (gFig.highest - 1) / 20 + 1 : 0,
                gFig.highest > 0 ? (gFig.highest - 1) % 20 + 1 : 0);
    std::printf("  deaths:");
    for (int c = 0; c < 4; ++c)
      std::printf(" %s %ld%s", kCauses[c], gFig.deaths[c], c < 3 ? "," : "");
    std::printf("\n  most objects %d, most particles %d; heap peak %llu KB, then %llu KB\n",
                gFig.maxObjects, gFig.maxParticles,
                static_cast<unsigned long long>(firstPeak / 1024),
                static_cast<unsigned long long>(secondPeak / 1024));
  }
  if (gFail.failed) {
    std::printf("FAILED seed %u frame %ld: %s\n", a.seed, failedAt, gFail.what.c_str());
    return 1;
  }
  return 0;
}
