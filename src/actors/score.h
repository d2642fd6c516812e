// Every point of the game is paid here, and the extra lives with it.
#pragma once

// Adds points to player p's score; crossing a multiple of 20,000 (up to
// 1,000,000) grants one extra life, at most nine in reserve, with its jingle.
void AddScore(int p, int points);
