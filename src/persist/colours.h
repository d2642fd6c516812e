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
// colours, in both graphics sets, and the colours in the settings file, as
// one (a kill leaves the old pictures and colours or the new ones), then
// reloads the pictures. A failure is reported and keeps the old ones.
void SaveRiderColours(int player);
// LoadGraphics, with the rider pictures looked after: at start-up (required)
// a save cut short is finished or dropped first, in both sets; a player's
// picture that cannot be read is made again from the masters in the saved
// colours (one line on stderr) and the pictures are loaded again. One that
// cannot be made again (a folder in its place) is one line too, and ends a
// start-up.
void LoadGraphicsMended(int filter, bool required = false, bool titleFirst = false);
// Tests stop a save here, after each of its file operations.
inline void (*ColourSaveStep)() = nullptr;
