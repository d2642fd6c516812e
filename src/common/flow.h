// Which screen is on, the display switches and the front end's cursors:
// the shell sets them, every subsystem may read them.
#pragma once

#include <cstdint>
#include <string>

struct FlowState {
  int InMenu = 1;      // 1 = front end, 0 = game
  int MenuScreen = 0;  // 0 title, 2 options, 3 rider colours, 4 score table, 5 name entry,
                       // 6 the practice arena's choice of stage set, 7 online play,
                       // 8 the address to join, 9 the controls
  int MenuCursor = 0;
  int Windowed = 1;     // 1 when this run opened a window
  int FilterInUse = 0;  // filter flag the pictures in memory were loaded with
  int CrtLevel = 0;     // CRT overlay level 0..4
  int FpsTimer = 0, FpsCount = 0, FpsShown = 0;
  float StarSpeed = 1.25f;  // how fast the space stages fly through the stars
  int DebugMode = 0;        // 1 = hit boxes and the debug overlay
  int SnapAsked = 0;        // 1 = F1 was read this frame: the picture is taken once drawn
  int CheatOn = 0;          // 1 = the hidden mode: ten lives in the next game
  int PracticeOn = 0;       // 1 = a practice game in the arena: no score is filed
  int ReturnGuard = 0;      // 1 on the first front-end frame after a game
  int QuitAfterWait = 0;    // 1 when Escape went while the board was waited for
  std::string CheatInput;   // the last letters of player 1's menu inputs (at most ten)
  // Menu moves along an axis are blocked until that player's stick is back
  // near the centre (1 = blocked).
  int VertLatch1 = 0, HorzLatch1 = 0, VertLatch2 = 0, HorzLatch2 = 0;
  // Front end: the acting player, the colour screen's slot and cursor (or the
  // name-entry cursor), the colour under it, and which score table is shown.
  int MenuPlayer = 0;
  int ColorSlot = 0;
  int SelX = 126, SelY = 252;
  uint32_t PickedColor = 0;
  int ShowNetBoard = 0;
  int NetScroll = 0;  // first board line shown: 0, 10, ... 90
  // Name entry: the name so far, the letter under the cursor, the row the
  // score will take, the rows the table highlights (1-based, -1 none) and the
  // turn of the cursor.
  std::string EntryName;
  int EntryLetter = 'A';
  int EntryRank = 0;
  int HiMarkA = -1, HiMarkB = -1;
  float AxisAngle = 0;
  int Playback = 0;  // 1 while a recording plays: the player's files are left alone
  // Online play: what the front end asks the frame loop for (0 nothing, 1
  // host, 2 join), the address to join as the player picks it and the
  // cursor in it, and whether a game with a partner is on (its pictures
  // stay those the two machines agreed on).
  int OnlineAsk = 0;
  std::string OnlineAddress;
  int OnlineCursor = 0;
  int OnlineGame = 0;
};
inline FlowState Flow;
