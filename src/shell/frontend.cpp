#include "shell/frontend.h"

#include "arena/graphics.h"
#include "persist/bindings.h"
#include "shell/ingame.h"
#include "shell/shell.h"

int MenuPlayer = 0;
int ColorSlot = 0;
int SelX = 126, SelY = 252;
uint32_t PickedColor = 0;
int ShowNetBoard = 0;

void ResetFrontEnd() {
  MenuPlayer = 0;
  ColorSlot = 0;
  SelX = 126;
  SelY = 252;
  PickedColor = 0;
  ShowNetBoard = 0;
}

void FrontEndFrame() {
  plat::DrawImage(TitleImage.get(), 0, 0, 0);
  // Until the main menu arrives, player 1's Start or Flap takes off into the
  // arena alone.
  if (ControlActive(0, CtlStart, 0) || ControlActive(0, CtlFlap, 0)) {
    plat::FlushKeys();
    plat::FlushJoy();
    EnterArena();
  }
}
