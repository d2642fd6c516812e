// Which screen is on, the display switches and the front end's cursors:
// the shell sets them, every subsystem may read them.
#pragma once

#include <cstdint>

struct FlowState {
  int InMenu = 1;      // 1 = front end, 0 = game
  int MenuScreen = 0;  // 0 title, 2 options, 3 rider colours, 4 score table, 5 name entry
  int MenuCursor = 0;
  int Windowed = 1;     // 1 when this run opened a window
  int FilterInUse = 0;  // filter flag the pictures in memory were loaded with
  int CrtLevel = 0;     // CRT overlay level 0..4
  int FpsTimer = 0, FpsCount = 0, FpsShown = 0;
  float StarSpeed = 1.25f;  // how fast the space stages fly through the stars
  int DebugMode = 0;        // 1 = hit boxes and the debug overlay
  int CheatOn = 0;          // 1 = the hidden mode: ten lives in the next game
  int ReturnGuard = 0;      // 1 on the first front-end frame after a game
  // Front end: the acting player, the colour screen's slot and cursor, the
  // colour under it, and which score table is shown.
  int MenuPlayer = 0;
  int ColorSlot = 0;
  int SelX = 126, SelY = 252;
  uint32_t PickedColor = 0;
  int ShowNetBoard = 0;
};
inline FlowState Flow;
