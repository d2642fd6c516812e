#include "shell/frontend.h"

#include "arena/graphics.h"
#include "arena/waves.h"
#include "common/sound.h"
#include "persist/bindings.h"
#include "platform/platform.h"

void FrontEndFrame() {
  plat::DrawImage(TitleImage.get(), 0, 0, 0);
  // Until the main menu arrives, confirming with player 1's controls starts a
  // one-player game and with player 2's a two-player game.
  for (int p = 0; p < 2; ++p) {
    if (ControlActive(p, CtlStart, 0) || ControlActive(p, CtlFlap, 0)) {
      PlaySfx(SndEgg2);
      NewGame(p);
      plat::FlushKeys();
      plat::FlushJoy();
      return;
    }
  }
}
