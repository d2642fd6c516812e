// Lettering drawn from the 8 x 8 bitmap font.
#pragma once

#include <string>

#include "present/font_table.h"

// Draws upper-cased text at window (x, y); x = -1 centres it on x 294.
// Every character advances the pen by trunc(8 x ScaleX), blanks included.
void DrawFontText(const std::string& text, int x, int y);
// The x at which DrawFontText starts `text` to centre it.
int CentredX(const std::string& text);
// The same with the pen starting at the options screen's value column.
void DrawOptionText(const std::string& text, int y);
// Text from outside (a partner's version, a host's name) as the font can
// draw it: each character it has no glyph for (or whose glyph is a life
// icon) becomes '?'.
std::string Drawable(const std::string& text);
// "1234" -> "1,234" for 4 to 6 characters; any other length unchanged.
std::string GroupThousands(const std::string& digits);
