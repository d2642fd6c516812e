#include "shell/ingame.h"

#include "actors/flight.h"
#include "arena/arena.h"
#include "arena/stage.h"
#include "common/clock.h"
#include "common/flow.h"
#include "common/game.h"
#include "common/sound.h"
#include "common/units.h"
#include "persist/bindings.h"
#include "platform/platform.h"

namespace {

void PlayDrawingState() {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
}

}  // namespace

void StartPause() {
  Clock.Paused = 1;
  PlaySfx(SndPause);
  plat::FlushKeys();
  plat::FlushJoy();
  Clock.PauseStart = GameClock();
  plat::PauseChannel(MusicChannel);
}

void EnterArena() {
  Game.TwoPlayers = 0;
  ResetArena();
  ResetRiders();
  Flow.InMenu = 0;
}

void InGameFrame() {
  PlayDrawingState();
  DrawArena();

  PlayDrawingState();
  for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) DrawPlayerRider(p);

  DrawWaterOverlay();

  PlayDrawingState();
  for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) {
    PlayerControl(p);
    PlayerWorld(p);
    PlayerMove(p);
  }
  EmitAmbient();

  if (ControlActive(0, CtlStart, 0)) StartPause();
}
