// The star field of the space stages (how a star flies, when it comes back,
// how it fades and where it is drawn) and the name-entry cursor's ring.
#include "present/stars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/flow.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "platform/matrix.h"
#include "present/axis.h"
#include "support/arena_fixture.h"
#include "support/drawing.h"
#include "world/game.h"
#include "world/graphics.h"

namespace {

// Fixture for the star tests; being an ArenaFixture, each test has a fresh headless game whose
// StarField and world frame it can set and step.
class StarsTest : public ArenaFixture {
 protected:
  // A star of depth z and speed 4 at (xPos, yPos), not fading.
  static Star At(float z, float xPos, float yPos) {
    // Create's values are overwritten field by field, so each case starts from a known depth,
    // speed, place and fade whatever Create chose.
    Star s = Star::Create(StarImageCentred);
    s.zPos = z;
    s.zVel = 4;
    s.xPos = xPos;
    s.yPos = yPos;
    s.fade = 0;
    return s;
  }
};

TEST_F(StarsTest, AStarComesCloserBySpeedTimesItsOwnAndReturnsOnlyOnTheSpaceStages) {
  // The expected depths below assume this speed: each update moves a speed-4 star by 1.25 × 4 = 5.
  ASSERT_EQ(Flow.StarSpeed, 1.25f);
  struct Case {
    const char* what;
    int worldFrame;
    float z, xPos, yPos;
    int framesInView;  // frames before the one on which it leaves
  };
  // A star starting at depth 138 goes to 133, then 128, where 256 × 0.5 / 128 puts x at exactly 1,
  // still in view; the third update takes it to 123, past the edge.
  const Case cases[] = {
      {"passes the viewer, first space stage", 10, 11, 0, 0, 2},  // 6, 1 (not below 1), -4
      {"passes the viewer, last space stage", 13, 11, 0, 0, 2},
      {"passes the viewer, last water stage", 9, 11, 0, 0, 2},
      {"passes the viewer, lava", 0, 11, 0, 0, 2},
      {"leaves to the right", 10, 138, 0.5f, 0.1f, 2},  // at depth 128 x is exactly 1
      {"leaves to the left", 12, 138, -0.5f, 0.1f, 2},
      {"leaves at the top", 11, 138, 0.1f, -0.5f, 2},
      {"leaves at the bottom", 10, 138, 0.1f, 0.5f, 2},
      {"leaves to the right, ice", 5, 138, 0.5f, 0.1f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arena.WorldFrame = c.worldFrame;
    // Only world frames 10 to 13 count as space, so the water (9), lava (0) and ice (5) cases
    // check that a star that leaves is not brought back.
    bool space = c.worldFrame >= 10 && c.worldFrame <= 13;
    Star s = At(c.z, c.xPos, c.yPos);
    for (int frame = 1; frame <= c.framesInView; ++frame) {
      s.update(Flow.StarSpeed);
      // The depth after `frame` updates is the start less 5 per frame, e.g. 11, 6, 1 for the
      // passing cases.
      float z = c.z - 5.0f * frame;
      ASSERT_EQ(s.zPos, z) << "frame " << frame;
      // Projection divides by the new depth: at depth 133 an xPos of 0.5 gives 128 / 133.
      EXPECT_EQ(s.x, 256 * c.xPos / z);
      EXPECT_EQ(s.y, 256 * c.yPos / z);
      // Brightness grows as the star nears: at depth 6 it is 1 − 0.006 = 0.994.
      EXPECT_FLOAT_EQ(s.intensity, 1 - 0.001f * z);
    }
    // This update is the one that takes the star out of view.
    s.update(Flow.StarSpeed);
    float gone = c.z - 5.0f * (c.framesInView + 1);
    if (space) {
      // In space a departed star is seeded again with depth in [900, 1000) and speed in [1, 5).
      EXPECT_GE(s.zPos, 900) << "seeded far away again";
      EXPECT_LT(s.zPos, 1000);
      EXPECT_GE(s.zVel, 1);
      EXPECT_LT(s.zVel, 5);
    } else {
      // Off the space stages the star is left where the last update put it, with place and speed
      // untouched.
      EXPECT_EQ(s.zPos, gone) << "left where it went";
      EXPECT_EQ(s.xPos, c.xPos);
      EXPECT_EQ(s.zVel, 4);
    }
  }
}

TEST_F(StarsTest, EveryStarFliesOnEachFrameOfASpaceStage) {
  Arena.WorldFrame = 10;
  // One frame first so the snapshot is taken from a field already in flight on stage 10.
  Frames(1);
  std::vector<Star> before = StarField;
  Frames(1);
  ASSERT_EQ(StarField.size(), 300u);
  int flown = 0;
  for (size_t i = 0; i < StarField.size(); ++i) {
    const Star& was = before[i];
    const Star& now = StarField[i];
    // A star that came back jumped far away, deeper than it was, so its depth cannot be checked
    // against its old speed.
    if (now.zPos >= 900 && now.zPos > was.zPos) continue;  // seeded again
    // Each other star moved by the field speed times its own speed, not by a common step.
    EXPECT_FLOAT_EQ(now.zPos, was.zPos - 1.25f * was.zVel) << "star " << i;
    ++flown;
  }
  // Most of the 300 stars must have flown rather than been reseeded, so the check above cannot
  // pass by skipping them all.
  EXPECT_GT(flown, 250);

  // Off the space stages the field stands still.
  Arena.WorldFrame = 3;
  before = StarField;
  Frames(1);
  // World frame 3 is not a space stage, so no depth changes.
  for (size_t i = 0; i < StarField.size(); ++i) EXPECT_EQ(StarField[i].zPos, before[i].zPos);
}

TEST_F(StarsTest, AFadingStarDimsByAStepAFrameAndThenStaysAllButInvisible) {
  Star s = At(500, 0, 0);
  s.intensity = 0.5f;
  s.render();
  // Without fading, alpha is 1.25 times intensity: 1.25 × 0.5 = 0.625.
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.625f) << "not fading: 1.25 x intensity";

  s.fadeStar();
  std::vector<float> alphas;
  for (int i = 0; i < 160; ++i) {
    s.render();
    alphas.push_back(plat::GetAlpha());
    // A speed of zero keeps the star in place, so only the fade moves between draws.
    s.update(0);
  }
  // Once fading starts the alpha is the intensity itself, 0.5, without the 1.25 factor.
  EXPECT_FLOAT_EQ(alphas[0], 0.5f);
  EXPECT_NEAR(alphas[1], 0.495f, 1e-6);
  // Stepping 0.005 from 0.5 reaches the floor of 0.001 after about (0.5 − 0.001) / 0.005 ≈ 100
  // frames, hence the window 99 to 101.
  size_t settled = std::find(alphas.begin(), alphas.end(), 0.001f) - alphas.begin();
  EXPECT_GE(settled, 99u);
  EXPECT_LE(settled, 101u);
  // Every draw until then is one step of 0.005 dimmer than the one before.
  for (size_t i = 1; i < settled; ++i) EXPECT_NEAR(alphas[i - 1] - alphas[i], 0.005f, 1e-5) << i;
  // After the floor is reached the alpha holds there instead of going to zero.
  for (size_t i = settled; i < alphas.size(); ++i) EXPECT_EQ(alphas[i], 0.001f) << i;
}

TEST_F(StarsTest, AStarIsDrawnAtItsProjectionBlueFarAwayAndLeavesTheOriginAndScaleAsPlay) {
  struct Case {
    float intensity;
    int shade;
  };
  // Red and green are 255 × intensity, truncated, with blue full: 0.05 gives 12 and 0.5 gives 127,
  // so faint stars look bluer.
  for (const Case& c : {Case{0.05f, 12}, Case{0.5f, 127}, Case{1.0f, 255}}) {
    Star s = At(500, 0, 0);
    s.x = 0.5f;
    s.y = -0.5f;
    // Size times intensity is held at 0.3, so each case draws a glow of the same size and only its
    // shade differs.
    s.size = 0.3f / c.intensity;  // the same size on screen: 0.18 x 64 pixels
    s.intensity = c.intensity;
    // DrawnAlone sets white, alpha 1 and the play scale first, so the checks below see only what
    // render changed.
    plat::Pixmap p = DrawnAlone([&] { s.render(); });
    int r, g, b;
    plat::GetColor(r, g, b);
    // The three channels are packed into one number so a single comparison reports all of them.
    EXPECT_EQ(r * 1000000 + g * 1000 + b, c.shade * 1000000 + c.shade * 1000 + 255);
    EXPECT_EQ(plat::GetBlend(), plat::LIGHTBLEND);
    float ox, oy, sx, sy;
    plat::GetOrigin(ox, oy);
    plat::GetScale(sx, sy);
    // The origin must be (0, 0) after drawing; packing both into one value checks them together.
    EXPECT_EQ(ox * 1000 + oy, 0);
    // The scale must still be the play scale DrawnAlone set.
    EXPECT_EQ(sx, ScaleX);
    EXPECT_EQ(sy, ScaleY);

    // The glow's centre, weighted by brightness: a quarter of the screen
    // right of and above its middle.
    double sum = 0, cx = 0, cy = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        uint32_t px = p.Read(x, y);
        // Brightness of a pixel is the sum of its three channels, so the centre below is a
        // light-weighted mean.
        double light = (px >> 16 & 0xFF) + (px >> 8 & 0xFF) + (px & 0xFF);
        sum += light;
        // Pixel centres lie at x + 0.5, so a symmetric glow around a point averages to that point.
        cx += light * (x + 0.5);
        cy += light * (y + 0.5);
      }
    }
    ASSERT_GT(sum, 0) << "intensity " << c.intensity;
    // Half the 588-pixel width is 294; a projected x of 0.5 lands half of that, 147, to the right
    // of centre.
    EXPECT_NEAR(cx / sum, 294 + 147, 1) << "intensity " << c.intensity;
    // Half the 448-pixel height is 224; a projected y of −0.5 lands 112 above centre, screen y
    // growing downwards.
    EXPECT_NEAR(cy / sum, 224 - 112, 1) << "intensity " << c.intensity;
  }
}

TEST(Axis, TheIdentityPutsTheRingAroundThePointWithScreenYDownwards) {
  plat::Options options;
  options.headless = true;
  // A separate 200 × 200 headless screen, opened without the arena fixture, so the ring is drawn
  // with nothing else set up.
  ASSERT_TRUE(plat::Init(options));
  ASSERT_TRUE(plat::OpenGraphics(200, 200, false));
  struct Square {
    float x, y;
  };
  // (x + p.x + 0.25, y - p.y) for the eight points in order: orange, pale
  // pink, orange, ...
  const Square squares[8] = {{100.25f, 102}, {101.75f, 101.5f}, {102.25f, 100}, {101.75f, 98.5f},
                             {100.25f, 98},  {98.75f, 98.5f},   {98.25f, 100},  {98.75f, 101.5f}};
  // The ring must come out the same at scale 1 and at the play scale.
  for (float scale : {1.0f, ScaleX}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    plat::Pixmap drawn = DrawnAlone([&] {
      plat::SetScale(scale, scale);
      // An identity matrix leaves the ring's points as they are, centred on (100, 100).
      TAxis().Draw(plat::Matrix4(), 1, 100, 100);
    });
    int r, g, b;
    plat::GetColor(r, g, b);
    // Drawing must leave the colour white again for whatever draws next.
    EXPECT_EQ(r + g + b, 3 * 255) << "white after";
    plat::Pixmap expected = DrawnAlone([&] {
      plat::SetScale(scale, scale);
      for (int i = 0; i < 8; ++i) {
        // Odd squares are pale pink (252, 188, 176) and even ones orange (252, 152, 56).
        plat::SetColor(252, i % 2 ? 188 : 152, i % 2 ? 176 : 56);
        plat::DrawRect(squares[i].x, squares[i].y, 4, 4);
      }
    });
    // Pixel-for-pixel equality with eight plain 4 × 4 rectangles drawn by hand.
    EXPECT_TRUE(drawn.pixels == expected.pixels);
  }
  // The first square alone, where nothing covers it.
  plat::Pixmap first = DrawnAlone([&] {
    plat::SetScale(1, 1);
    plat::Matrix4 m;
    TAxis axis;
    // Three floats per point, eight points: from index 3 on, every coordinate is pushed off
    // screen, leaving only the first point.
    for (int i = 3; i < 24; ++i) axis.vertices[i] = 1000;  // the rest off screen
    axis.Draw(m, 1, 100, 100);
  });
  // The first square, at (100.25, 102) and 4 pixels wide, fills columns 100 to 103 and rows 102 to
  // 105 in opaque orange (FC, 98, 38 = 252, 152, 56).
  EXPECT_EQ(first.Read(100, 102), 0xFFFC9838u);
  EXPECT_EQ(first.Read(103, 105), 0xFFFC9838u);
  // Pixels just outside the square on the left, right and above stay black.
  EXPECT_EQ(first.Read(99, 102) & 0xFFFFFF, 0u);
  EXPECT_EQ(first.Read(104, 102) & 0xFFFFFF, 0u);
  EXPECT_EQ(first.Read(100, 101) & 0xFFFFFF, 0u);
  // This test opened the platform itself, so it closes it.
  plat::Shutdown();
}

}  // namespace
