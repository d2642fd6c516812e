// The front end: title and main menu, the score tables, the options and
// rider colours, name entry and the practice arena's choice of stage set.
#pragma once

// The front-end frame: the screen chosen by MenuScreen, then the input step
// shared by every screen. False once "End Game" was chosen.
bool FrontEndFrame();
// The screen chosen by MenuScreen, drawn alone.
void DrawFrontEnd();
