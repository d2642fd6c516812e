// A line of news drawn over whatever screen is up, for a few seconds: a save
// that failed, or anything else the player should read without a stop.
#pragma once

#include <string>

struct MessageLine {
  std::string Text;    // upper-cased as drawn; empty when none is up
  int FramesLeft = 0;  // frames it stays up
};
inline MessageLine Message;

// Puts `line` up (in place of the one shown) for `frames` frames.
void ShowMessage(const std::string& line, int frames = 240);
// Draws the line, if one is up, over the frame and counts the frame; the
// frame's tail calls it once a frame, whatever the screen.
void DrawMessage();
// A save that failed: one line on stderr naming the file (with its folder)
// and the system's reason, and "Not saved: <what>" on screen (`what` in the player's words).
void ReportSaveFailure(const std::string& file, const std::string& what);
