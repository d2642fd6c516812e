// The front end: title, menus, score tables, name entry.
#pragma once

// The front-end frame: the screen chosen by MenuScreen, then its input step.
void FrontEndFrame();
