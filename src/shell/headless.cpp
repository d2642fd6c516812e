#include "shell/headless.h"

#include "shell/shell.h"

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
      if (key.frame == frames_) plat::SimKey(key.vk, key.down);
    }
    ++frames_;
    if (!RunFrame()) return false;
  }
  return true;
}
