// Bitmap-font lettering: the character table, pen advance, centring.
#include "present/text.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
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
      {'#', 0, 47},
      {'*', 0, 47},
      {')', 0, 50},
      {'%', 0, 51},
      {'+', 0, 52},
      {'$', 0, 53},
      {'&', 0, 54},
      {'/', 0, 55},
      {'_', 0, 56},
      // Anything else repeats the frame before it (blank at the start).
      {'?', 11, 11},
      {'?', 0, 0},
      {'(', 47, 47},
      {'~', 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontFrameOf(c.c, c.previous), c.frame) << "character '" << c.c << "'";
  }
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
  // start at 294 - 45 = 249. A question mark repeats the glyph before it.
  plat::Pixmap text = DrawnAlone([] { DrawFontText("W?2 X", -1, 100); });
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
