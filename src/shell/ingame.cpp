#include "shell/ingame.h"

#include "actors/player.h"
#include "arena/arena.h"
#include "persist/bindings.h"
#include "platform/platform.h"
#include "shell/shell.h"

int TwoPlayers = 0;

namespace {

void PlayDrawingState() {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
}

}  // namespace

void EnterArena() {
  TwoPlayers = 0;
  ResetArena();
  ResetRiders();
  InMenu = 0;
}

void InGameFrame() {
  PlayDrawingState();
  DrawArena();

  PlayDrawingState();
  for (int p = 0; p <= TwoPlayers && p < 2; ++p) DrawPlayerRider(p);

  DrawWaterOverlay();

  PlayDrawingState();
  for (int p = 0; p <= TwoPlayers && p < 2; ++p) {
    PlayerControl(p);
    PlayerWorld(p);
    PlayerMove(p);
  }
  EmitAmbient();

  if (ControlActive(0, CtlStart, 0)) StartPause();
}
