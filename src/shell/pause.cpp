#include "shell/pause.h"

#include "common/units.h"
#include "platform/platform.h"
#include "present/text.h"
#include "shell/controls_screen.h"
#include "shell/screens.h"
#include "world/controls.h"
#include "world/game.h"

namespace {

const char* const kItems[3] = {"Resume", "Controls", "Quit to title"};

// Whether either player pressed the control since it was last read (both
// are read, so neither keeps its press).
bool EitherPressed(int control) {
  bool two = ControlActive(1, control, 0);
  return ControlActive(0, control, 0) || two;
}

// The controls screen as the front end runs it: Flap or Start picks a row,
// Back returns to the menu.
void ControlsStep(PauseMenu& menu) {
  if (ControlsScreen.Waiting == 1) {
    ControlsScreenWaitStep();
    return;
  }
  Move move = ReadMenuMove();
  bool confirm = EitherPressed(CtlFlap);
  confirm = EitherPressed(CtlStart) || confirm;
  bool back = EitherPressed(CtlBack);
  if (move != Move::None) ControlsScreenMove(move);
  if (back || (confirm && ControlsScreenConfirm())) {
    menu.controls = false;
    FlushInput();
  }
}

// The menu's answer to the frame's Start, moves, Flap and Back.
PauseChoice MenuStep(PauseMenu& menu) {
  bool one = ControlActive(0, CtlStart, 0);
  bool two = ControlActive(1, CtlStart, 0) && Game.TwoPlayers == 1;
  if (one || two) return PauseChoice::kResume;
  Move move = ReadMenuMove();
  bool confirm = EitherPressed(CtlFlap);
  bool back = EitherPressed(CtlBack);
  if (move == Move::Up && menu.cursor > 0) menu.cursor -= 1;
  if (move == Move::Down && menu.cursor < 2) menu.cursor += 1;
  if (back) return PauseChoice::kResume;
  if (!confirm) return PauseChoice::kStay;
  if (menu.cursor == 0) return PauseChoice::kResume;
  if (menu.cursor == 2) return PauseChoice::kTitle;
  OpenControlsScreen();
  menu.controls = true;
  return PauseChoice::kStay;
}

}  // namespace

void DrawPaused(int cursor) {
  // A dark box in the middle of the play area keeps the letters legible.
  int rows = cursor < 0 ? 0 : 3;
  int height = 48 + 22 * rows + (rows > 0 ? 12 : 0);
  int top = 224 - height / 2;
  float y = static_cast<float>(top), h = static_cast<float>(height);
  plat::SetScale(1, 1);
  plat::SetColor(0, 0, 0);
  plat::SetAlpha(0.8f);
  plat::DrawRect(150, y, 288, h);
  plat::SetAlpha(1.0f);
  plat::SetColor(122, 213, 241);
  plat::DrawRect(150, y, 288, 2);
  plat::DrawRect(150, y + h - 2, 288, 2);
  plat::DrawRect(150, y, 2, h);
  plat::DrawRect(436, y, 2, h);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(251, 255, 134);
  DrawFontText("Paused", -1, top + 16);
  for (int i = 0; i < rows; ++i) {
    i == cursor ? plat::SetColor(251, 255, 134) : plat::SetColor(252, 252, 252);
    DrawFontText(kItems[i], -1, top + 52 + 22 * i);
  }
  plat::SetColor(255, 255, 255);
}

PauseChoice PauseMenuStep(PauseMenu& menu) {
  if (!menu.controls) return MenuStep(menu);
  ControlsStep(menu);
  return PauseChoice::kStay;
}

void DrawPauseMenu(const PauseMenu& menu) {
  if (menu.controls) {
    DrawControlsScreen();
  } else {
    DrawPaused(menu.cursor);
  }
}
