#include "shell/frontend.h"

#include "arena/graphics.h"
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
  // The menus arrive with the title screen; until then the front end is the
  // title picture.
  plat::DrawImage(TitleImage.get(), 0, 0, 0);
}
