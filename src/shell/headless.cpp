/*
 * Drives the whole game without a window for tests and benchmarks. HeadlessGame starts the
 * platform headless with the given seeds and clock start, runs Startup, and shuts the platform
 * down when destroyed. RunScript presses or releases each scripted key just before its frame and
 * then runs that frame. StartQuietGame and KeepArenaCrowded rewrite the game's state directly and
 * are meant to be called between frames.
 */
#include "shell/headless.h"

#include "common/looks.h"
#include "present/particles.h"
#include "rules/game.h"
#include "shell/shell.h"
#include "world/clock.h"
#include "world/events.h"
#include "world/game.h"
#include "world/random.h"

void StartQuietGame() {
  NewGame(0);
  Game.PlayersEntered = 1;
  Game.Lives[0] = 4;  // one spent on coming in
  // A first wave of a later cycle, as if its riders had come in at once and
  // it had not yet begun: nothing enters, no banner, it never ends.
  Waves.WaveCycle = 1;
  // Pushing both times about ten million clock units past now means neither the wave nor the
  // pterodactyl's turn comes during any test.
  Waves.WaveStartTime = Spawn.PterTime = GameClock() + 10000000;
}

void KeepArenaCrowded(int riders, int particles) {
  Game.TwoPlayers = 1;
  for (int p = 0; p < 2; ++p) {
    Game.Lives[p] = 9;
    Game.PlayerOut[p] = 0;
    // A player with no respawn pending and on screen (x above -100) is left alone. Any other
    // player is put back at x 150 or 400, y 60.
    if (Spawn.RespawnState[p] == 0 && Rider.X[p] > -100) continue;
    Spawn.RespawnState[p] = 0;
    Rider.X[p] = 150.0f + 250 * p;
    Rider.Y[p] = 60;
    Rider.F[p] = 14;
  }
  int inFlight = 0;
  for (Obj& o : Objects.ObjList.Each()) inFlight += o.ID == Obj::kEnemyRider;
  // Tops up only the shortfall. With 2 riders already in flight and riders = 5, three are made, at
  // inFlight 2, 3 and 4, so the arguments cycle across the new riders.
  for (; inFlight < riders; ++inFlight) {
    Obj* o = Obj::Create(static_cast<float>(Rand(0, 540)), static_cast<float>(Rand(20, 300)),
                         inFlight % 3, Obj::kEnemyRider, 1 + inFlight % 2, 0);
    Objects.ObjList.Append(o);
  }
  // Kind steps as kind % 8 + 1, so after 8 it wraps to 1. New particles are made until PartCount
  // reaches `particles`.
  for (int kind = Part::kSpark; Particles.PartCount < particles; kind = kind % 8 + 1) {
    MakeParticle(static_cast<float>(LooksRand(0, 580)), static_cast<float>(LooksRand(0, 440)),
                 kind == Part::kPoints ? 2 : 0, kind, kind == Part::kAfterimage ? 1 : 0);
  }
}

HeadlessGame::HeadlessGame(uint32_t seed, int clockStart, uint32_t cosmeticSeed) {
  plat::Options options;
  options.headless = true;
  options.seed = seed;
  options.cosmeticSeed = cosmeticSeed;
  options.clockStart = clockStart;
  if (!plat::Init(options)) plat::Fatal("cannot start SDL headless");
  Startup();
}

HeadlessGame::~HeadlessGame() {
  plat::Shutdown();
}

bool HeadlessGame::RunFrames(int count) {
  return RunScript({}, count);
}

bool HeadlessGame::RunScript(const std::vector<ScriptedKey>& script, int count) {
  for (int i = 0; i < count; ++i) {
    for (const ScriptedKey& key : script) {
      // A key is applied when its frame equals the count before the frame runs, so a key for frame
      // 0 acts on the very first frame.
      if (key.frame == frames_) plat::SimKey(key.vk, key.down);
    }
    ++frames_;
    // The frame that ended the game is still counted in FramesRun.
    if (!RunFrame()) return false;
  }
  return true;
}
