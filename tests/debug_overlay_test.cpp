// The debug overlay: its three lines of figures, the float text they use,
// and the outlines of player 1's contact probes.
#include <gtest/gtest.h>

#include <string>

#include "common/flow.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "present/debug.h"
#include "present/particles.h"
#include "support/arena_fixture.h"
#include "support/drawing.h"
#include "world/game.h"
#include "world/object.h"

namespace {

// 0.15f is stored as 0.150000006, so nine significant digits show its error. 123456789 becomes the
// float 123456792 and keeps a bare trailing point. 1e-5 is written out with leading zeros, not as
// an exponent.
TEST(FloatText, NineSignificantDigitsAlwaysWithAPointAndNoExponent) {
  struct Case {
    float v;
    const char* text;
  };
  const Case cases[] = {
      {0.15f, "0.150000006"},       {-2.0f, "-2.00000000"},      {0.0f, "0.00000000"},
      {12.5f, "12.5000000"},        {-0.0625f, "-0.0625000000"}, {1e-5f, "0.00000999999975"},
      {123456789.0f, "123456792."}, {3.0f, "3.00000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatText(c.v), c.text) << c.v;
}

class DebugOverlayTest : public ArenaFixture {
 protected:
  // A rider in mid-air, its probes well below the lines of figures.
  static void Pose(float x, float y, float i, int skid) {
    Rider.X[0] = x;
    Rider.Y[0] = y;
    Rider.I[0] = i;
    Rider.Skid[0] = skid;
  }
};

TEST_F(DebugOverlayTest, TheLinesShowPlayer1sRiderTheWaveAndTheLoad) {
  Pose(123.7f, -4.2f, 0.15f, 1);
  Rider.D[0] = -1;
  Rider.F[0] = 7;
  Rider.Flap[0] = 1;
  Rider.Fall[0] = 0;
  Rider.YI[0] = -2;
  Waves.EnemyC = 5;
  Waves.Wave = 12;
  Flow.FpsShown = 60;
  // The real counters are saved here and put back at the end, so that they equal their lists'
  // lengths again.
  int objects = Objects.ObjCount, parts = Particles.PartCount;
  Objects.ObjCount = 3;
  Particles.PartCount = 250;
  struct Case {
    uint64_t heap;
    const char* last;
  };
  // Mem is the heap divided by 1024 and truncated. 5000000 gives 4882, 1023 gives 0, and
  // 5000000000 gives 4882812, which is beyond 32 bits.
  for (const Case& c : {Case{5000000, "FPS: 60, Objects: 3, Parts: 250, Mem: 4882 kb"},
                        Case{1023, "FPS: 60, Objects: 3, Parts: 250, Mem: 0 kb"},
                        Case{5000000000ull, "FPS: 60, Objects: 3, Parts: 250, Mem: 4882812 kb"}}) {
    std::string lines[3];
    DebugOverlayLines(c.heap, lines);
    EXPECT_EQ(lines[0], "X: 123, Y: -4 | D: -1, I: 0.150, Skid: 1, F: 7");
    EXPECT_EQ(lines[1], "Flap: 1, Fall: 0, YI: -2.00, EnemyC: 5, Wave: 12");
    EXPECT_EQ(lines[2], c.last);
  }
  Objects.ObjCount = objects;
  Particles.PartCount = parts;
}

TEST_F(DebugOverlayTest, TheFiguresAreDrawnInYellowAtTheirThreeRows) {
  Pose(200, 300, -1.5f, 0);
  plat::Pixmap overlay = DrawnAlone(DrawDebugOverlay);
  int r, g, b;
  plat::GetColor(r, g, b);
  // The overlay must leave the drawing color white once it is done.
  EXPECT_EQ(r + g + b, 3 * 255) << "white after";
  // The first two lines exactly; the third holds the heap figure, which
  // moves with every allocation, so it is only looked for.
  std::string lines[3];
  DebugOverlayLines(0, lines);
  // The reference draws only the first two lines, in yellow at scale 1, at rows 16 and 32.
  plat::Pixmap two = DrawnAlone([&] {
    plat::SetScale(1, 1);
    plat::SetColor(255, 255, 0);
    plat::DrawText(lines[0], 16, 16);
    plat::DrawText(lines[1], 16, 32);
  });
  int yellowInThird = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < overlay.width; ++x) {
      if (y < 48) {
        ASSERT_EQ(overlay.Read(x, y), two.Read(x, y)) << x << "," << y;
      } else {
        // Rows 48 to 99 count yellow pixels in the overlay minus those in the reference. More than
        // 50 extra means a third line was drawn.
        yellowInThird += (overlay.Read(x, y) == 0xFFFFFF00u) - (two.Read(x, y) == 0xFFFFFF00u);
      }
    }
  }
  EXPECT_GT(yellowInThird, 50);
}

TEST_F(DebugOverlayTest, TheFeetProbeNarrowsToTheLeadingFootOfASkidAwayFromTheEdges) {
  // If the right edge is 552, then Trunc(16 * ScaleX) is 36.
  const int rightEdge = 588 - Trunc(16 * ScaleX);  // 552
  struct Case {
    const char* what;
    float x, i;
    int skid;
    float g, w;
  };
  // g is the foot probe's offset and w its width. A rightward skid narrows it to 5 wide at offset
  // 9, and a leftward or standing skid to 5 wide at offset 2. Running, or skidding at or past an
  // edge, keeps it 10 wide at offset 3.
  const Case cases[] = {
      {"skidding right", 200, 1.5f, 1, 9, 5},
      {"skidding left", 200, -1.5f, 1, 2, 5},
      {"skidding at a standstill", 200, 0, 1, 2, 5},
      {"running right", 200, 1.5f, 0, 3, 10},
      {"skidding right at X 0", 0, 1.5f, 1, 3, 10},
      {"skidding left just right of X 0", 0.5f, -1.5f, 1, 2, 5},
      {"skidding right at the right edge", static_cast<float>(rightEdge), 1.5f, 1, 3, 10},
      {"skidding right just inside it", rightEdge - 0.5f, 1.5f, 1, 9, 5},
      {"skidding off the left edge", -3, -1.5f, 1, 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fractional y exercises the truncation of every outline's position.
    const float y = 300.7f;
    Pose(c.x, y, c.i, c.skid);
    plat::Pixmap overlay = DrawnAlone(DrawDebugOverlay);
    // Every outline at whole window pixels, in logical sizes.
    auto at = [](float v) { return static_cast<float>(Trunc(v)); };
    plat::Pixmap expected = DrawnAlone([&] {
      // The expected outlines are a red foot probe 24 below, a yellow one 16 below, a red head
      // probe one above, and two 18-tall side probes at the left and 15 across.
      plat::SetColor(255, 0, 0);
      plat::DrawRect(at(c.x + c.g * ScaleX), at(y + 24 * ScaleY), c.w, 1);
      plat::SetColor(255, 255, 0);
      plat::DrawRect(at(c.x + 2 * ScaleX), at(y + 16 * ScaleY), 12, 1);
      plat::SetColor(255, 0, 0);
      plat::DrawRect(at(c.x + 3 * ScaleX), at(y - ScaleY), 10, 1);
      plat::DrawRect(at(c.x), at(y), 1, 18);
      plat::DrawRect(at(c.x + 15 * ScaleX), at(y), 1, 18);
    });
    // Below the lines of figures.
    bool same = true;
    // Only rows from 100 down are compared. The flag stops both loops at the first difference, so
    // each case reports at most one failure.
    for (int row = 100; row < overlay.height && same; ++row) {
      for (int col = 0; col < overlay.width && same; ++col) {
        same = overlay.Read(col, row) == expected.Read(col, row);
        if (!same) ADD_FAILURE() << "first difference at " << col << "," << row;
      }
    }
  }
}

}  // namespace
