#include "shell/selfcheck.h"

#include "common/defaults.h"
#include "common/flow.h"
#include "common/settings.h"
#include "present/present.h"
#include "rules/game.h"
#include "rules/waves.h"
#include "shell/digest.h"
#include "world/game.h"
#include "world/input.h"
#include "world/random.h"

namespace {

constexpr int kFramesPerWave = 600;

// Both players flap in a rhythm of their own and sweep from side to side.
FrameInput ScriptedFrame(int frame) {
  FrameInput in;
  in.ms = 1000 + frame * 1000 / 60;
  in.soundClock = int64_t{frame} * 735;
  for (int p = 0; p < 2; ++p) {
    int t = frame + 37 * p;
    SourceInput& flap = in.controls.source[p][CtlFlap][0];
    flap.key = true;
    flap.presses = t % (9 + 4 * p) == 0 ? 1 : 0;
    flap.held = flap.presses > 0;
    bool right = t % 240 < 120;
    for (int c : {CtlLeft, CtlRight}) {
      SourceInput& steer = in.controls.source[p][c][0];
      steer.key = true;
      steer.held = (c == CtlRight) == right;
      steer.presses = steer.held && t % 120 == 0 ? 1 : 0;
    }
  }
  return in;
}

}  // namespace

uint64_t RulesDigest() {
  GameValue game;
  SaveGame(game);
  // The check's game is the same whatever the player has chosen, but for
  // the pictures it collides with.
  FlowState flow = Flow;
  SettingsState settings = Settings;
  Flow = FlowState{};
  Settings.SfxVolume = defaults::SfxVolume;
  Settings.MusicVolume = defaults::MusicVolume;

  TheGame = GameValue{};
  SeedRandom({20261217, 20261217});
  int frame = 0;
  TakeInput(ScriptedFrame(frame));
  NewGame(1);
  for (int wave : {13, 18}) {
    JumpToWave(wave, 1);
    for (int f = 0; f < kFramesPerWave; ++f) StepGame(ScriptedFrame(++frame));
  }
  uint64_t digest = PlayDigest();

  DiscardEvents();
  RestoreGame(game);
  Flow = flow;
  Settings = settings;
  return digest;
}
