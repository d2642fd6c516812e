// The developer's view of player 1's rider during play (F4): three lines of
// figures and the outlines of the rider's contact probes.
#pragma once

#include <cstdint>
#include <string>

// A float as the overlay prints it: decimal, 9 significant digits, always
// with a decimal point (0.15 gives "0.150000006", -2 gives "-2.00000000").
std::string FloatText(float v);
// The overlay's three lines from the game's state, with `heapBytes` as the
// memory figure.
void DebugOverlayLines(uint64_t heapBytes, std::string lines[3]);
// Draws the lines and the probes on top of the frame; white afterwards.
void DrawDebugOverlay();
