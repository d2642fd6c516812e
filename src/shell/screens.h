// What the front end's screens share: the moves the input step hands them,
// flushing input and showing scores, and the handlers of the screens that
// live in their own files (the input step in frontend.cpp calls them).
#pragma once

#include <string>

enum class Move { None, Up, Down, Left, Right };
// The frame's menu move, for a menu outside the front end's input step: the
// first direction either player moved in (a held stick moves once until it
// is centred again).
Move ReadMenuMove();

// Drops what is held or counted on the keyboard and joysticks (and what the
// game holds of them), so that a control acts once per press across a change
// of screen.
void FlushInput();
// One frame of the front end while the network or the uploader is waited
// for: the screen drawn with a line saying so, the controls read. False
// once Back, Escape (which then ends the program) or closing the window
// gives the wait up. With the frame's tail, in shell.cpp.
bool KeepWaiting();
// A score as the tables show it: digits grouped by thousands.
std::string ScoreText(int score);

// The options screen and the rider colour screen.
constexpr int kOptionsControlsItem = 7;  // the item that opens the controls screen
void DrawOptions();
void OptionsMove(Move move);
void OptionsConfirm(int player);
void DrawColours();
void ColoursMove(Move move, int player);
void ColoursConfirm(int player);

// Name entry.
void DrawNameEntry();
void NameEntryMove(Move move, int player);
void NameEntryBack();
void NameEntryConfirm(int player);
