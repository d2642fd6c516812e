// Recorded sessions. A recording holds what a session learnt from outside
// (the seed, the settings, the bindings, and every tick's time and input)
// with a digest of the game every 60 frames, so the session plays back
// exactly, in a window or headless, and a playback names the frame where it
// parts from its recording.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "online/wire.h"
#include "platform/ticks.h"
#include "shell/shell.h"

// A recorded scenario's move of its game to a later wave, after a frame.
struct ReplayJump {
  int frame, wave, cycle;
};

// A recording, read and checked.
struct Replay {
  SessionStart start;
  std::string bytes;                              // the whole file
  size_t records = 0;                             // where the ticks and digests begin
  std::vector<std::pair<int, uint64_t>> digests;  // frame and digest, in order
  std::vector<ReplayJump> jumps;                  // in frame order
  int frames = 0;                                 // frames the session ran
  // A game played online: the player this machine played, and both
  // players' controls frame by frame.
  bool online = false;
  int localPlayer = 0;
  std::vector<online::PlayerFrame> controls[2];
};

// Checks a recording; false with a one-line reason when it is not a whole
// one (cut short, another version, garbage).
bool ParseReplay(const std::string& bytes, Replay& out, std::string& error);
bool ReadReplay(const std::string& path, Replay& out, std::string& error);
// The ticks of a checked recording, and a recording of the same session with
// other ticks (for tools and tests that edit one).
std::vector<plat::Tick> ReplayTicks(const Replay& replay);
std::string EncodeReplay(const Replay& replay, const std::vector<plat::Tick>& ticks);

// Takes down a session: Start before the start-up (its first tick is the
// start-up's), FrameDone after every frame, Finish at the end.
class ReplayRecorder {
 public:
  void Start();
  void FrameDone();
  // Moves the game to a later wave now, and keeps the move: recorded
  // scenarios try the later waves this way.
  void Jump(int wave, int cycle);
  // The recording as a file's bytes.
  std::string Encode() const;
  // Writes it through a temporary file; false when the disk refused.
  bool Finish(const std::string& path);

 private:
  std::string body_;  // ticks and digests as they came
  int frames_ = 0;
  int lastMs_ = 0;
};

// Plays a game with the recorder on and writes `path` when it ends; returns
// the exit code.
int RecordSession(const std::string& path);

// A recording of a game played online: the session's start (its seed the
// game's), both players' controls of every frame both machines had, and
// this machine's digests of them.
std::string EncodeOnlineReplay(const SessionStart& start, int localPlayer,
                               const std::vector<online::PlayerFrame>& player1,
                               const std::vector<online::PlayerFrame>& player2,
                               const std::vector<std::pair<int, uint64_t>>& digests);

struct Playback {
  bool asRecorded = false;
  int partedAt = 0;     // the first frame whose digest differs, or 0
  int frames = 0;       // frames played back
  int gamesEnded = 0;   // games that ended in it
  std::string message;  // how it went, in one line
};
// Plays `path` back in a window, or with `verify` headless at full speed,
// checking every digest.
Playback PlayBack(const std::string& path, bool verify);
