// Which frame of the 8 x 8 bitmap font draws a character. The asset
// generator letters its pictures with the same table.
#pragma once

// Font frame of a character (upper-cased first); `previous` is the frame of
// the character before it (0 for the first), which characters the font has
// no glyph for repeat. Nothing the game draws has one (see FontHas).
inline int FontFrameOf(char c, int previous) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= '0' && c <= '9') return c - 47;
  if (c >= 'A' && c <= 'Z') return c - 54;
  switch (c) {
    case ' ':
      return 0;
    case '-':
      return 38;
    case '.':
      return 39;
    case ',':
      return 40;
    case ':':
      return 41;
    case '=':
      return 42;
    case '>':
      return 43;
    case '^':
      return 44;
    case '!':
      return 45;
    case '\'':
      return 37;
    case '?':
      return 46;
    case '#':
    case '*':
      return 47;
    case ';':
      return 48;
    case '(':
      return 49;
    case ')':
      return 50;
    case '%':
      return 51;
    case '+':
      return 52;
    case '$':
      return 53;
    case '&':
      return 54;
    case '/':
      return 55;
    case '_':
      return 56;
    case '[':
      return 57;
    case ']':
      return 58;
    case '\\':
      return 59;
    case '`':
      return 60;
    default:
      return previous;
  }
}

// Whether the font has a glyph for the character.
inline bool FontHas(char c) {
  return FontFrameOf(c, -1) >= 0;
}
