// The whole game without a window or sound card, for tests and benchmarks:
// dummy video, software renderer off screen, virtual clock, scripted input,
// a fixed seed. Two runs with the same seed and script are the same game,
// frame for frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

// A key going down or up before a given frame of the run.
struct ScriptedKey {
  int frame;
  int vk;
  bool down;
};

// A one-player game with player 1 in play at the start position and nothing
// else to come: no enemy, no pterodactyl, no banner, no end of the wave. For
// tests and benchmarks of what happens in the arena.
void StartQuietGame();

// Tops the arena up to a crowd, for benchmarks and tests of a busy frame:
// both players in play with lives to spare, `riders` enemy riders of every
// rank in flight, and `particles` particles of every kind.
void KeepArenaCrowded(int riders, int particles);

class HeadlessGame {
 public:
  // Starts the platform headless and runs the start-up sequence in the
  // current working folder (which must hold the game's files). A cosmetic
  // seed of 0 derives the looks' generator from `seed`.
  explicit HeadlessGame(uint32_t seed = 1, int clockStart = 1000, uint32_t cosmeticSeed = 0);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Runs frames; false as soon as the game ends (the rest are not run).
  bool RunFrames(int count);
  // Runs frames applying the script's keys at their frames (counted from
  // the first frame of this game).
  bool RunScript(const std::vector<ScriptedKey>& script, int count);
  int FramesRun() const { return frames_; }
  // Pixels of the last presented frame.
  const plat::Pixmap& Frame() const { return plat::LastFrame(); }

 private:
  int frames_ = 0;
};
