// record_games OUTDIR: plays the recorded games kept with the tests, headless
// and with a scripted player, and writes them into OUTDIR:
//   one_player.vxr    a one-player game, paused once, played to game over,
//                     with a name entered into the score table
//   two_players.vxr   a two-player game in which a player who is out comes back
//   egg_wave.vxr, bridges_and_sparks.vxr, icicles.vxr, rocks.vxr, comets.vxr
//                     a game moved on to the egg wave or to the waves of each
//                     hazard (the lava rising and the bridges burning first)
// Run it again whenever the game's rules change on purpose.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/flow.h"
#include "hunter.h"
#include "platform/platform.h"
#include "rules/waves.h"
#include "shell/replay.h"
#include "shell/shell.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/object.h"

namespace {

constexpr int kMaxFrames = 60 * 60 * 15;

// Keys reach the game at the next tick, as from a keyboard, so the recording
// holds them.
void Key(int vk, bool down) {
  plat::ScheduleKey(plat::Millisecs(), vk, down);
}

struct Keys {
  int flap, left, right;
  bool held[2] = {false, false};  // left, right as last sent
};

void Hold(Keys& k, int side, bool down) {
  if (k.held[side] == down) return;
  k.held[side] = down;
  Key(side == 0 ? k.left : k.right, down);
}

// Flaps and steers in a fixed rhythm: flies about and meets riders.
void Fly(int frame, Keys& k) {
  if (frame % 19 == 0) Key(k.flap, true);
  if (frame % 19 == 2) Key(k.flap, false);
  Hold(k, 0, frame % 160 < 70);
  Hold(k, 1, frame % 160 >= 80 && frame % 160 < 150);
}

// Flies at the first rider from below, where its lance wins.
void Chase(int p, int frame, Keys& k) {
  const Obj* target = nullptr;
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kEnemyRider && o.A == 1) {
      target = &o;
      break;
    }
  }
  if (!target) {
    Fly(frame, k);
    return;
  }
  Hold(k, 0, target->X < Rider.X[p] - 8);
  Hold(k, 1, target->X > Rider.X[p] + 8);
  bool low = Rider.Y[p] > target->Y + 24;
  if (low && frame % 6 == 0) Key(k.flap, true);
  if (frame % 6 == 2) Key(k.flap, false);
}

int CountOf(int kind) {
  int n = 0;
  for (Obj& o : Objects.ObjList.Each()) n += o.ID == kind;
  return n;
}

// Plays for keeps.
void Hunt(int p, int frame, Keys& k) {
  HuntMove move = HuntMoveFor(p);
  Hold(k, 0, move.left);
  Hold(k, 1, move.right);
  if (Rider.Y[p] > move.wantY && frame % 4 == 0) Key(k.flap, true);
  if (frame % 4 == 1) Key(k.flap, false);
}

// Presses `keys` in turn from frame `from`, one every `gap` frames, each held
// for two frames; a key of 0 only waits.
void PressInTurn(int frame, int from, const std::vector<int>& keys, int gap) {
  int i = frame - from;
  if (i < 0 || i / gap >= static_cast<int>(keys.size())) return;
  int key = keys[static_cast<size_t>(i / gap)];
  if (key != 0 && i % gap == 0) Key(key, true);
  if (key != 0 && i % gap == 2) Key(key, false);
}

struct Session {
  std::vector<int> title;              // pressed on the title: they start the game
  std::vector<int> afterGame;          // pressed once the game is over (name entry, the table)
  const std::string* table = nullptr;  // a score table to play against, not the file's
};

// Plays one session: the title keys start the game, `play` gives the input
// of each frame of the game and says whether to play on; once the game is
// over the after-game keys are pressed, and the session quits a second
// later (or as soon as `play` has had enough).
bool Record(const std::string& path, uint32_t seed, const Session& session,
            const std::function<bool(int, ReplayRecorder&)>& play) {
  constexpr int kGap = 20;
  plat::Options options;
  options.headless = true;
  options.seed = seed;
  if (!plat::Init(options)) return false;
  ReplayRecorder recorder;
  if (session.table) {
    // The recording starts from this table and, like its playback, files
    // into it and not into the game folder.
    Startup();
    SessionStart start = StartedWith();
    start.hiscores = *session.table;
    recorder.Start();
    Startup(&start);
  } else {
    recorder.Start();
    Startup();
  }
  plat::SkipDrawing(true);
  bool started = false, ended = false;
  int frame = 0, endedAt = -1, quitAt = -1;
  for (bool going = true; going && frame < kMaxFrames; ++frame) {
    PressInTurn(frame, 30, session.title, 4);
    if (Flow.InMenu == 0 && !ended) {
      started = true;
      if (!play(frame, recorder)) {
        ended = true;
        quitAt = frame + 1;
      }
    } else if (started && !ended) {
      ended = true;
      endedAt = frame;
      quitAt = frame + 30 + kGap * static_cast<int>(session.afterGame.size()) + 60;
      // The after-game keys are for name entry: a game that did not get in
      // is no recording of it.
      if (!session.afterGame.empty() && Flow.MenuScreen != 5) quitAt = frame;
    }
    if (endedAt >= 0) PressInTurn(frame, endedAt + 30, session.afterGame, kGap);
    if (frame == quitAt) Key(plat::VK_ESCAPE, true);
    going = RunFrame();
    recorder.FrameDone();
  }
  bool entered = session.afterGame.empty() || (ended && quitAt > endedAt);
  bool written = ended && entered && recorder.Finish(path);
  plat::Shutdown();
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_games OUTDIR (run in the game folder)\n");
    return 2;
  }
  std::string out = argv[1];

  // Ten seconds of flying about with a pause of a second in them, then at the
  // riders from below until the last life is gone. A game in which the
  // player unseats every rider would never end while eggs stay: the first
  // seed that gives an ending is kept. Against a table of small scores the
  // game gets in: the name "AW" is entered and the table shown for a while.
  std::string smallScores;
  for (int i = 0; i < 10; ++i) {
    smallScores += std::string("SQUIRE").substr(0, 6);
    plat::PutInt32LE(smallScores, 100 - 10 * i);
  }
  const Session oneSession{
      {plat::VK_SPACE},
      {plat::VK_SPACE, plat::VK_DOWN, plat::VK_DOWN, plat::VK_DOWN, plat::VK_RIGHT, plat::VK_SPACE,
       plat::VK_RIGHT, plat::VK_RIGHT, plat::VK_RIGHT, plat::VK_RIGHT, plat::VK_SPACE, 0, 0, 0, 0,
       0, plat::VK_SPACE},
      &smallScores};
  bool one = false;
  for (uint32_t seed = 101; !one && seed < 151; ++seed) {
    Keys keys{plat::VK_SPACE, plat::VK_LEFT, plat::VK_RIGHT};
    auto play = [&](int frame, ReplayRecorder&) {
      if (frame == 400) {
        int now = plat::Millisecs();
        plat::ScheduleKey(now, plat::VK_RETURN, true);
        plat::ScheduleKey(now + 50, plat::VK_RETURN, false);
        plat::ScheduleKey(now + 1000, plat::VK_RETURN, true);  // read by the pause
        plat::ScheduleKey(now + 1050, plat::VK_RETURN, false);
      }
      if (frame < 30 + 600) {
        Fly(frame, keys);
      } else {
        Chase(0, frame, keys);
      }
      return true;
    };
    one = Record(out + "/one_player.vxr", seed, oneSession, play) && Clock.PausedTotal >= 900;
  }

  // Player 1 goes at the riders from below and is soon out; player 2 waits
  // where it came in, brings player 1 back with one of its lives, and then
  // both go at the riders until the game is over. Whether player 2 still has
  // a life by then depends on the riders: again the first seed that gives
  // such a game is kept.
  bool two = false;
  for (uint32_t seed = 202; !two && seed < 252; ++seed) {
    Keys keys[2] = {{plat::VK_SPACE, plat::VK_LEFT, plat::VK_RIGHT}, {'F', 'A', 'D'}};
    const int start[2] = {plat::VK_RETURN, '2'};
    int returns = 0;
    auto play = [&](int frame, ReplayRecorder&) {
      Chase(0, frame, keys[0]);
      if (returns > 0) Chase(1, frame, keys[1]);
      for (int p = 0; p < 2; ++p) {
        bool canReturn = Game.PlayerOut[p] == 1 && Game.Lives[1 - p] >= 1 && Waves.Wave != 999;
        if (canReturn && frame % 30 == 0) Key(start[p], true);
        if (canReturn && frame % 30 == 2) {
          Key(start[p], false);
          ++returns;
        }
      }
      return true;
    };
    two = Record(out + "/two_players.vxr", seed, Session{{'S', 'F'}, {}, nullptr}, play) &&
          returns > 0;
  }
  if (!one) std::fprintf(stderr, "record_games: the one-player game did not end\n");
  if (!two) std::fprintf(stderr, "record_games: no two-player game with a return\n");

  // A player who plays for keeps, moved on at once to a later wave, until
  // what the wave is about has been seen for a while. The first seed that
  // shows it is kept.
  struct Scenario {
    const char* file;
    int wave;
    int kind;   // the object the wave is about
    int least;  // seen this many at once at least
  };
  const Scenario scenarios[] = {{"egg_wave.vxr", 5, Obj::kEgg, 7},
                                {"bridges_and_sparks.vxr", 2, Obj::kFireSpark, 1},
                                {"icicles.vxr", 8, Obj::kIcicle, 1},
                                {"rocks.vxr", 13, Obj::kRock, 1},
                                {"comets.vxr", 18, Obj::kComet, 1}};
  bool all = true;
  for (const Scenario& sc : scenarios) {
    bool done = false;
    for (uint32_t seed = 300; !done && seed < 340; ++seed) {
      Keys keys{plat::VK_SPACE, plat::VK_LEFT, plat::VK_RIGHT};
      int seenAt = -1, burning = 0;
      auto play = [&](int frame, ReplayRecorder& recorder) {
        if (seenAt == -1 && Waves.Wave == 1) {
          recorder.Jump(sc.wave, 0);
          seenAt = -2;
        }
        Hunt(0, frame, keys);
        burning += Waves.WaveTransition == 2;
        if (seenAt < 0 && CountOf(sc.kind) >= sc.least) seenAt = frame;
        return seenAt < 0 ? frame < 60 * 240 : frame < seenAt + 60 * 12;
      };
      done = Record(out + "/" + sc.file, seed, Session{{plat::VK_SPACE}, {}, nullptr}, play) &&
             seenAt >= 0 && (sc.wave != 2 || burning > 0);
    }
    if (!done) std::fprintf(stderr, "record_games: no game showed %s\n", sc.file);
    all = all && done;
  }
  return one && two && all ? 0 : 1;
}
