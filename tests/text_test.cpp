// Bitmap-font lettering: the character table, pen advance, centring.
#include "present/text.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/input.h"
#include "shell/headless.h"
#include "support/drawing.h"
#include "support/game_folder.h"
#include "world/clock.h"
#include "world/graphics.h"

TEST(FontTable, CharactersMapToTheirFrames) {
  struct Case {
    char c;
    int previous;
    int frame;
  };
  const Case cases[] = {
      {' ', 5, 0},
      {'0', 0, 1},
      {'9', 0, 10},
      {'A', 0, 11},
      {'Z', 0, 36},
      {'a', 0, 11},
      {'z', 0, 36},
      {'-', 0, 38},
      {'.', 0, 39},
      {',', 0, 40},
      {':', 0, 41},
      {'=', 0, 42},
      {'>', 0, 43},
      {'^', 0, 44},
      {'!', 0, 45},
      {'\'', 0, 37},
      {'?', 0, 46},
      {'#', 0, 47},
      {'*', 0, 47},
      {';', 0, 48},
      {'(', 0, 49},
      {')', 0, 50},
      {'%', 0, 51},
      {'+', 0, 52},
      {'$', 0, 53},
      {'&', 0, 54},
      {'/', 0, 55},
      {'_', 0, 56},
      {'[', 0, 57},
      {']', 0, 58},
      {'\\', 0, 59},
      {'`', 0, 60},
      // Anything else repeats the frame before it (blank at the start).
      {'~', 11, 11},
      {'~', 0, 0},
      {'@', 47, 47},
      {'|', 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontFrameOf(c.c, c.previous), c.frame) << "character '" << c.c << "'";
  }
}

// Every text the game draws can be drawn by the font: each line it writes
// in its source (lines for a terminal or a file, with a control character,
// and the debug overlay's TrueType lettering aside), every key's name, and
// text from outside once made drawable.
TEST(FontTable, EveryTextTheGameDrawsHasItsGlyphs) {
  namespace fs = std::filesystem;
  auto undrawable = [](const std::string& text) {
    std::string lacking;
    for (char c : text) {
      if (!FontHas(c)) lacking += c;
    }
    return lacking;
  };
  int lines = 0;
  for (const auto& entry : fs::recursive_directory_iterator(VEXLAN_SOURCE_DIR "/src")) {
    std::string path = entry.path().string();
    if (path.find("/present/debug.cpp") != std::string::npos) continue;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos || line.compare(first, 2, "//") == 0 || line[first] == '#') {
        continue;
      }
      // Each string literal of the line, its escapes read.
      for (size_t at = line.find('"'); at != std::string::npos; at = line.find('"', at + 1)) {
        if (at > 0 && line[at - 1] == '\'') continue;  // the character '"'
        std::string text;
        bool control = false;
        for (++at; at < line.size() && line[at] != '"'; ++at) {
          if (line[at] != '\\') {
            text += line[at];
          } else if (++at < line.size()) {
            control |= line[at] != '\\' && line[at] != '\'' && line[at] != '"';
            text += line[at];
          }
        }
        if (control) continue;
        ++lines;
        EXPECT_EQ(undrawable(text), "") << path << ":" << number << ": \"" << text << "\"";
      }
    }
  }
  EXPECT_GT(lines, 300);
  for (int vk = 1; vk < 256; ++vk) {
    EXPECT_EQ(undrawable(plat::KeyName(vk)), "") << plat::KeyName(vk);
  }
  EXPECT_EQ(Drawable("v1.2 <\x1b[2J> ~x|^y"), "v1.2 ??[2J? ?x??y");
}

TEST(GroupThousands, OneCommaForFourToSixDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"999", "999"},        {"1234", "1,234"},      {"12345", "12,345"},
      {"100000", "100,000"}, {"1234567", "1234567"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(GroupThousands(in), out) << in;
}

class TextDrawing : public ::testing::Test {
 protected:
  ScratchGameFolder folder_;
  HeadlessGame game_;
};

TEST_F(TextDrawing, CentredTextStartsHalfItsAdvanceLeftOfTheMiddle) {
  // Each glyph advances trunc(8 x 2.299) = 18 pixels, so five centred glyphs
  // start at 294 - 45 = 249. A tilde, which the font lacks, repeats the
  // glyph before it.
  plat::Pixmap text = DrawnAlone([] { DrawFontText("W~2 X", -1, 100); });
  plat::Pixmap glyphs = DrawnAlone([] {
    const int frames[] = {FontFrameOf('W', 0), FontFrameOf('W', 0), FontFrameOf('2', 0), 0,
                          FontFrameOf('X', 0)};
    for (int i = 0; i < 5; ++i) plat::DrawImage(FontImage.get(), 249.0f + 18 * i, 100, frames[i]);
  });
  ASSERT_EQ(text.pixels.size(), glyphs.pixels.size());
  EXPECT_TRUE(text.pixels == glyphs.pixels);
}

TEST_F(TextDrawing, LifeIconsSetTheirPlayersColours) {
  int r, g, b;
  DrawnAlone([] { DrawFontText(">=5", 10, 10); });
  plat::GetColor(r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 255, 255}));
  DrawnAlone([] { DrawFontText("^=5", 10, 10); });
  plat::GetColor(r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 232, 216}));
}

TEST_F(TextDrawing, EmptyTextDrawsNothing) {
  plat::Pixmap blank = DrawnAlone([] {});
  plat::Pixmap empty = DrawnAlone([] { DrawFontText("", -1, 100); });
  EXPECT_TRUE(blank.pixels == empty.pixels);
}
