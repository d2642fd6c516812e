#include "shell/frontend.h"

#include "arena/graphics.h"
#include "persist/bindings.h"
#include "platform/platform.h"
#include "shell/ingame.h"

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
