// Front-end state shared by the menu screens and the rider colour editor.
#pragma once

#include <cstdint>

extern int MenuPlayer;        // the player acting on the front end
extern int ColorSlot;         // colour slot being edited, 0..2
extern int SelX, SelY;        // colour-screen cursor, window pixels
extern uint32_t PickedColor;  // ARGB under the colour-screen cursor
extern int ShowNetBoard;      // score screen: 0 local table, 1 network board

void ResetFrontEnd();
// The front-end frame: the screen chosen by MenuScreen, then its input step.
void FrontEndFrame();
