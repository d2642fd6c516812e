// The rider colour screen's pictures: the swatch painted as the player picks
// colours from the palette, and the rider sheets saved in the chosen colours.
#pragma once

#include <cstdint>

// Paints the player's swatch with the palette colour under (dx, dy) in the
// key colour of the slot being picked (or puts the swatch back as the master
// has it), and makes that colour the one picked.
void PickRiderColour(int player, int dx, int dy, bool reset);
// Puts the palette cursor on the grid cell of this colour, if it has one.
void FindPaletteColour(uint32_t argb);
// Saves the player's rider sheet, swatch and rising frame in the chosen
// colours, then reloads the pictures.
void SaveRiderColours(int player);
