// What the front end's screens share: the moves the input step hands them,
// flushing input and showing scores, and the handlers of the screens that
// live in their own files (the input step in frontend.cpp calls them).
#pragma once

#include <string>

enum class Move { None, Up, Down, Left, Right };

// Drops what is held or counted on the keyboard and joysticks (and what the
// game holds of them), so that a control acts once per press across a change
// of screen.
void FlushInput();
// A score as the tables show it: digits grouped by thousands.
std::string ScoreText(int score);

// The options screen and the rider colour screen.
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
