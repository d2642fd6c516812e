/*
 * Draws and prepares text in the 8 x 8 bitmap font. Every pen position comes from Advance, so
 * CentredX measures text the same way DrawFontText steps through it.
 */
#include "present/text.h"

#include "common/settings.h"
#include "common/units.h"
#include "world/graphics.h"

namespace {

// One glyph's advance: trunc(x + 8 x ScaleX) per character.
int Advance(int x) {
  return static_cast<int>(static_cast<float>(x) + 8 * ScaleX);
}

}  // namespace

// Truncation happens at each glyph, so the pen can lose up to a pixel per glyph. With ScaleX 1.1,
// two glyphs give 8 then trunc(16.8) = 16, not 17. With ScaleX 1, "AB" totals 16 and starts at
// 286.
int CentredX(const std::string& text) {
  int total = 0;
  for (size_t i = 0; i < text.size(); ++i) total = Advance(total);
  return 294 - total / 2;
}

void DrawFontText(const std::string& text, int x, int y) {
  if (x == -1) x = CentredX(text);
  int frame = 0;
  for (char c : text) {
    // The colour set for '>' stays on the following glyphs. After a '^', the glyphs that follow
    // are drawn in the cyan set just after it.
    frame = FontFrameOf(c, frame);
    // The life icons carry their player's colours.
    if (c == '>') {
      if (Settings.GfxSet == 1) {
        plat::SetColor(240, 188, 60);
      } else {
        plat::SetColor(255, 255, 255);
      }
    } else if (c == '^') {
      plat::SetColor(255, 255, 255);
    }
    plat::DrawImage(FontImage.get(), static_cast<float>(x), static_cast<float>(y), frame);
    if (c == '^') plat::SetColor(0, 232, 216);
    x = Advance(x);
  }
}

void DrawOptionText(const std::string& text, int y) {
  DrawFontText(text, 362, y);
}

std::string Drawable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // The life icons stand for no character.
    if (!FontHas(c) || c == '>' || c == '^') c = '?';
  }
  return out;
}

// "123456" becomes "123,456"; "123" and "1234567" come back unchanged.
std::string GroupThousands(const std::string& digits) {
  size_t n = digits.size();
  if (n < 4 || n > 6) return digits;
  return digits.substr(0, n - 3) + "," + digits.substr(n - 3);
}
