// Particles: what each kind is made with, how it moves, fades and ends, and
// the list's bookkeeping while particles come and go in the middle of a walk.
#include "present/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "common/looks.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "support/alloc_counter.h"
#include "support/arena_fixture.h"
#include "world/clock.h"
#include "world/events.h"
#include "world/game.h"
#include "world/graphics.h"

namespace {

// Not-a-number and infinity are fed into particle fields by the wild-particle cases, values no
// ordinary frame produces.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A channel triple used to compare pixels; operator< orders by red, then green, then blue, so
// colours can be kept in a std::set.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : (g != o.g ? g < o.g : b < o.b); }
};

// Lets gtest print a mismatched Rgb as "(r, g, b)" in failure messages.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Takes bits 16 to 23 as red, 8 to 15 as green and 0 to 7 as blue, and ignores the top byte, so
// pixels that differ only there compare equal; for example 0xFF3C78B4 gives (60, 120, 180).
Rgb ColourOf(uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
          static_cast<int>(argb & 0xFF)};
}

// What one pass left on a black screen: the lit pixels, their box
// (inclusive), the colour of the first one and the brightest channel sum.
struct Blot {
  // Pixels whose channel sum is not zero; a black pixel is never counted.
  int count = 0;
  // The box starts inverted so the first lit pixel sets both corners; with no lit pixel it stays
  // inverted.
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  // The first lit pixel in row-major order: the topmost row first, then the leftmost in it.
  Rgb first;
  int peak = 0;
  // The pixels read back, kept so whole pictures can be compared with Difference.
  plat::Pixmap screen;
};

// Looks at the whole screen, or only at the square of side `side` centred on
// (cx, cy) where the test knows where its part is (ASan makes whole-screen
// scans slow); coordinates stay the screen's.
Blot Look(int cx = -1, int cy = -1, int side = 0) {
  Blot b;
  int left = 0, top = 0;
  // With side 16 and cx 110, left is 102 and the square covers columns 102 to 117; an odd side
  // leaves the square one pixel off centre.
  if (side > 0) {
    left = cx - side / 2;
    top = cy - side / 2;
    // Only the square is read, but left and top are added back below so the box is in screen
    // coordinates.
    plat::ReadPixels(left, top, side, side, b.screen);
  } else {
    plat::ReadPixels(0, 0, plat::GraphicsWidth(), plat::GraphicsHeight(), b.screen);
  }
  for (int y = 0; y < b.screen.height; ++y) {
    for (int x = 0; x < b.screen.width; ++x) {
      Rgb c = ColourOf(b.screen.Read(x, y));
      int sum = c.r + c.g + c.b;
      // The screen was cleared before drawing, so any pixel with a zero sum is left from the clear
      // and is skipped.
      if (sum == 0) continue;
      if (b.count == 0) b.first = c;
      ++b.count;
      b.x0 = std::min(b.x0, left + x);
      b.y0 = std::min(b.y0, top + y);
      b.x1 = std::max(b.x1, left + x);
      b.y1 = std::max(b.y1, top + y);
      // The brightest channel sum on screen; tests compare it from frame to frame to see a
      // particle fade.
      b.peak = std::max(b.peak, sum);
    }
  }
  return b;
}

// Largest difference of any channel between two pictures of the same size.
int Difference(const plat::Pixmap& a, const plat::Pixmap& b) {
  // Walks a's size and reads b at the same coordinates, so b must be at least as large as a.
  int worst = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      Rgb p = ColourOf(a.Read(x, y)), q = ColourOf(b.Read(x, y));
      // The top byte is ignored, as in ColourOf, so 0 means the two pictures match in colour.
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  }
  return worst;
}

}  // namespace

// Particles are rendered here by walking the list as the frame loop does, on
// a cleared back buffer, with the game clock moved on by one frame after each
// pass; no other part of the frame runs.
class ParticlesTest : public ArenaFixture {
 protected:
  // Part::Create counts the part but does not put it in the list, as the creation test shows, so
  // Make appends it to make the walk reach it. Make takes the kind first, while Create takes x, y,
  // variant, kind, option.
  static Part* Make(int kind, float x = 0, float y = 0, int variant = 0, int option = 0) {
    Part* p = Part::Create(x, y, variant, kind, option);
    Particles.PartList.Append(p);
    return p;
  }

  // The frame loop's drawing state, with `inForce_` as the colour.
  void PlayState() const {
    // Every setting a render could depend on is put back: blend, scale, colour, alpha, rotation
    // and handle. The state-check test disturbs all but rotation and handle to show each kind sets
    // what it uses.
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetScale(ScaleX, ScaleY);
    plat::SetColor(inForce_.r, inForce_.g, inForce_.b);
    plat::SetAlpha(1);
    plat::SetRotation(0);
    plat::SetHandle(0, 0);
  }

  // CurPart is set before each Render, as the frame loop does. A render may remove its own part or
  // append new ones, and parts appended during the walk are reached in that same walk.
  static void Walk() {
    for (Part& p : Particles.PartList.Each()) {
      Particles.CurPart = &p;
      p.Render();
    }
  }

  // One frame's pass over the particles, on a cleared screen.
  void Draw() const {
    // The screen is cleared first so Look sees only this pass's drawing.
    plat::Cls();
    PlayState();
    Walk();
  }
  void Pass() const {
    Draw();
    // The clock moves on after drawing, so the next pass sees one frame later; the burst's timing
    // depends on this order.
    Tick();
  }
  // The same, and what it drew.
  Blot Step(int cx = -1, int cy = -1, int side = 0) const {
    Draw();
    // The picture is read before Tick so it belongs to the frame that drew it.
    Blot b = Look(cx, cy, side);
    Tick();
    return b;
  }

  // Compares addresses only and never dereferences p, so it can be asked about a part that has
  // already been removed.
  static bool InList(const Part* p) {
    for (Part& q : Particles.PartList.Each()) {
      if (&q == p) return true;
    }
    return false;
  }

  // Passes until p is gone (the pass that removes it counted), at most `limit`.
  int Life(const Part* p, int limit = 1000) const {
    // The limit keeps a part that never ends from hanging the test; in that case the result equals
    // the limit.
    int n = 0;
    while (InList(p) && n < limit) {
      Pass();
      ++n;
    }
    return n;
  }

  static void Empty() {
    // Each part is removed while the walk stands on it, so Each must cope with its current element
    // leaving the list.
    for (Part& p : Particles.PartList.Each()) RemovePart(&p);
  }

  // PlayState's colour. Tests set it to (30, 60, 90) so a kind that draws with the colour in force
  // shows that colour instead of white.
  Rgb inForce_ = {255, 255, 255};
};

// ---- Create ------------------------------------------------------------------

TEST_F(ParticlesTest, SparkVariantsAndOptionsChooseAngleColourAndSize) {
  // One variant and option pair: the range A must stay in, the expected HC and HC2, the set of C2
  // values that must all turn up, and S2.
  struct Case {
    int variant, option, stage;
    int angleLo, angleHi;
    int hc, hc2;
    std::set<int> c2;
    float s2;
  };
  const Case cases[] = {
      {0, 0, 0, 185, 215, 0, 0, {0, 1}, 0},   // out to the left, lava tint
      {1, 0, 3, 325, 355, 0, 1, {0, 1}, 0},   // out to the right, ice tint
      {0, 0, 7, 185, 215, 0, 2, {0, 1}, 0},   // water tint
      {1, 0, 12, 325, 355, 0, 4, {0, 1}, 0},  // space tint
      {2, 0, 0, 220, 320, 1, 0, {2}, 0},      // gold
      {3, 0, 0, 0, 359, 2, 0, {1, 2}, 0},     // all round
      {4, 0, 0, 180, 360, 0, 3, {0, 1}, 0},   // upwards, flickering
      {5, 0, 0, 0, 359, 0, 5, {0, 1, 2}, 0},  // all round, flickering
      {9, 0, 0, 0, 0, 0, 0, {0, 1}, 0},       // unknown variant: no angle
      {0, 1, 0, 185, 215, 0, 0, {0, 1}, 1},   // option 1 only marks S2
      {1, 2, 0, 180, 360, 0, 0, {0, 1}, 2},   // option 2 always flies upwards
      {3, 2, 0, 180, 360, 2, 0, {1, 2}, 2},   // a raindrop's splash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "variant " << c.variant << " option " << c.option << " stage " << c.stage);
    // The stage picks HC2 for variants 0 and 1: stages 0, 3, 7 and 12 give 0, 1, 2 and 4.
    Arena.WorldFrame = c.stage;
    int lo = INT_MAX, hi = INT_MIN;
    std::set<int> c2;
    // Three hundred sparks per case give the random angle and C2 enough draws to cover their
    // ranges.
    for (int i = 0; i < 300; ++i) {
      Part* p = Make(Part::kSpark, 50, 60, c.variant, c.option);
      lo = std::min(lo, p->A);
      hi = std::max(hi, p->A);
      c2.insert(p->C2);
      ASSERT_EQ(p->HC, c.hc);
      ASSERT_EQ(p->HC2, c.hc2);
      ASSERT_EQ(p->S2, c.s2);
      ASSERT_EQ(p->R, 0);
      ASSERT_GE(p->S, 1);
      ASSERT_LT(p->S, 2.5f);
      ASSERT_GE(p->D, 0.075f);
      ASSERT_LT(p->D, 0.1f);
      ASSERT_EQ(p->X, 50);
      ASSERT_EQ(p->Y, 60);
      ASSERT_EQ(p->Alp, 1);
    }
    EXPECT_GE(lo, c.angleLo);
    EXPECT_LE(hi, c.angleHi);
    // Spread over the whole range, not a corner of it.
    int quarter = (c.angleHi - c.angleLo) / 4;
    EXPECT_LE(lo, c.angleLo + quarter);
    EXPECT_GE(hi, c.angleHi - quarter);
    EXPECT_EQ(c2, c.c2);
    // Emptied between cases so the next case starts from an empty list and count.
    Empty();
  }
}

TEST_F(ParticlesTest, EveryKindIsCountedMadeCurrentAndLeftForTheCallerToAppend) {
  // Read once; nothing here ticks the clock, so each burst must record this same time in T.
  const int now = GameClock();
  struct Case {
    const char* name;
    int kind, variant, option;
    std::function<void(const Part&)> check;
  };
  // Collects each raindrop's (Alp, S, YI) triple; every drop must fall into one of the four
  // classes checked at the end.
  std::set<std::vector<float>> dropClasses;
  const Case cases[] = {
      {"ember", Part::kEmber, 0, 2,
       [](const Part& p) {
         // Create moves an ember's X by up to 4 and keeps it whole, so from 200 it lands on 196 to
         // 204.
         EXPECT_GE(p.X, 200 - 4);
         EXPECT_LE(p.X, 200 + 4);
         EXPECT_EQ(p.X, std::trunc(p.X));
         EXPECT_EQ(p.Y, 100);
         EXPECT_GE(p.D, 0.01f);
         EXPECT_LT(p.D, 0.1f);
         EXPECT_EQ(p.C2, 2);
       }},
      {"burst", Part::kBurst, 0, 0,
       [now](const Part& p) {
         EXPECT_EQ(p.T, now);
         EXPECT_EQ(p.S2, 0);
         EXPECT_EQ(p.F, 0);
       }},
      {"second burst", Part::kBurst, 0, 1, [](const Part& p) { EXPECT_EQ(p.S2, 1); }},
      {"rising dot", Part::kRisingDot, 0, 0,
       [](const Part& p) {
         EXPECT_GE(p.S, 1);
         EXPECT_LT(p.S, 4);
         EXPECT_EQ(p.HC, 0);
       }},
      {"slow rising dot", Part::kRisingDot, 0, 1,
       [](const Part& p) {
         EXPECT_GE(p.S, 0.5f);
         EXPECT_LT(p.S, 2);
         EXPECT_EQ(p.HC, 1);
       }},
      {"afterimage", Part::kAfterimage, 7, 1,
       [](const Part& p) {
         EXPECT_EQ(p.Alp, 0.5f);
         EXPECT_EQ(p.F, 7);
         EXPECT_EQ(p.HC, 1);
       }},
      {"points", Part::kPoints, 4, 1,
       [](const Part& p) {
         EXPECT_EQ(p.D, 4);
         EXPECT_EQ(p.HC, 1);
         EXPECT_EQ(p.Alp, 1);
       }},
      {"snowflake", Part::kSnowflake, 0, 0,
       [](const Part& p) {
         EXPECT_GE(p.X, 0);
         EXPECT_LE(p.X, 588);
         EXPECT_EQ(p.Y, -5);
         EXPECT_GE(p.Alp, 0.2f);
         EXPECT_LT(p.Alp, 0.99f);
         EXPECT_GE(p.YI, 0.5f);
         EXPECT_LT(p.YI, 1);
         EXPECT_GE(p.S, 1);
         EXPECT_LT(p.S, 3);
         EXPECT_TRUE(p.T == 0 || p.T == 1);
         EXPECT_GE(p.C2, 2);
         EXPECT_LE(p.C2, 5);
         EXPECT_TRUE(p.D == 0 || p.D == 1);
         EXPECT_LE(p.S2, -0.1f);
         EXPECT_GT(p.S2, -1);
         EXPECT_EQ(p.A, 0);
         EXPECT_EQ(p.Iner, 0);
         EXPECT_EQ(p.R, 0);
       }},
      {"raindrop", Part::kRaindrop, 0, 0,
       [&dropClasses](const Part& p) {
         EXPECT_GE(p.X, 0);
         EXPECT_LE(p.X, 588);
         EXPECT_EQ(p.Y, -8);
         dropClasses.insert({p.Alp, p.S, p.YI});
       }},
      {"no kind", 0, 3, 3,
       [](const Part& p) {
         EXPECT_EQ(p.X, 200);
         EXPECT_EQ(p.S, 0);
         EXPECT_EQ(p.D, 0);
         EXPECT_EQ(p.HC, 0);
         EXPECT_EQ(p.F, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 100; ++i) {
      // Taken before each Create: the count must rise by one while the list length stays the same,
      // leaving the append to the caller.
      int count = Particles.PartCount, length = Particles.PartList.Length();
      Part* p = Part::Create(200, 100, c.variant, c.kind, c.option);
      ASSERT_EQ(Particles.CurPart, p);
      ASSERT_EQ(Particles.PartCount, count + 1);
      ASSERT_EQ(Particles.PartList.Length(), length);
      EXPECT_EQ(p->ID, c.kind);
      EXPECT_EQ(p->SC, plat::NoChannel);
      EXPECT_EQ(p->Rot, 0);
      c.check(*p);
      // Appended so Empty can remove it and bring the count back down.
      Particles.PartList.Append(p);
    }
    Empty();
  }
  // Each class pairs a fall speed with a stretch: a stretch of 5 falls 5.0, 4 falls 4.5, 3 falls
  // 4.0 and 2 falls 3.5, with alpha dropping by 0.1 per class.
  const std::set<std::vector<float>> classes = {
      {0.7f, 5, 5.0f}, {0.6f, 4, 4.5f}, {0.5f, 3, 4.0f}, {0.4f, 2, 3.5f}};
  EXPECT_EQ(dropClasses, classes);
}

// ---- Sparks ------------------------------------------------------------------------

TEST_F(ParticlesTest, SparkShowsAFullSquareFirstAndEndsOnTheFrameItsSpeedRunsOut) {
  Part* p = Make(Part::kSpark, 100, 100);
  p->S = 2.4f;
  p->D = 0.08f;
  p->A = 0;
  p->C2 = 1;  // white
  p->HC2 = 0;

  Blot first = Step();
  // At speed 2.4 the spark is 4 by 4 screen pixels, placed 2 up and left of (100, 100), so it
  // covers 98 to 101 on both axes.
  EXPECT_EQ(first.count, 16);
  EXPECT_EQ(first.x0, 98);
  EXPECT_EQ(first.y0, 98);
  EXPECT_EQ(first.x1, 101);
  EXPECT_EQ(first.y1, 101);
  EXPECT_EQ(first.first, (Rgb{252, 252, 252}));  // alpha 1

  int frames = 1;
  float speed = 0;
  while (InList(p) && frames < 100) {
    // The speed before the pass; the part must survive a pass only when this was still above zero.
    speed = p->S;
    Blot b = Step();
    ++frames;
    EXPECT_GT(b.count, 0) << "a spark draws on its last frame too";
    EXPECT_EQ(InList(p), speed > 0) << "frame " << frames << " speed " << speed;
  }
  EXPECT_LE(speed, 0);
  EXPECT_NEAR(frames, 31, 1);  // 2.4 / 0.08 frames of slowing, then the last
}

TEST_F(ParticlesTest, SparkSizeOffsetAndFadeFollowItsSpeed) {
  struct Case {
    int hc;
    float s2, speed;
    int size, offset;
    float alpha;  // what the next frame draws with, plus the 0.01 lost per frame
  };
  // At HC 0, a speed of 1.5 or more gives size 4, from 0.5 up to 1.5 size 3, and below that size
  // 2. HC 2 with S2 1 adds one and S2 2 takes one off. The offset is size / 2 in whole numbers: 5
  // gives 2, 3 gives 1, 1 gives 0.
  const Case cases[] = {
      {0, 0, 2.0f, 4, 2, 1.0f}, {0, 0, 1.0f, 3, 1, 0.66f}, {0, 0, 0.2f, 2, 1, 0.33f},
      {2, 1, 2.0f, 5, 2, 1.0f}, {2, 1, 1.0f, 4, 2, 0.66f}, {2, 1, 0.2f, 3, 1, 0.33f},
      {2, 2, 2.0f, 3, 1, 1.0f}, {2, 2, 1.0f, 2, 1, 0.66f}, {2, 2, 0.2f, 1, 0, 0.33f},
      {0, 0, 1.5f, 4, 2, 1.0f}, {0, 0, 0.5f, 3, 1, 0.66f},  // band edges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "HC " << c.hc << " S2 " << c.s2 << " S " << c.speed);
    Part* p = Make(Part::kSpark, 100, 100);
    p->HC = c.hc;
    p->S2 = c.s2;
    p->S = c.speed;
    // With D 0 the speed, and so the band and size, stay the same on both frames.
    p->D = 0;  // hold the speed
    // Angle 90 moves the spark down along R, so the second top edge is Trunc(100 - offset +
    // speed); at speed 1.0 that is 100 - 1 + 1 = 100.
    p->A = 90;
    p->C2 = 1;
    p->HC2 = 0;
    Blot first = Step();
    EXPECT_EQ(first.count, c.size * c.size);
    EXPECT_EQ(first.x0, 100 - c.offset);
    EXPECT_EQ(first.y0, 100 - c.offset);
    EXPECT_EQ(first.first.r, 252);
    Blot second = Step();
    EXPECT_EQ(second.count, c.size * c.size);
    EXPECT_EQ(second.y0, Trunc(100 - c.offset + c.speed));  // R grew by the speed, downwards
    // Second-frame red is 252 times the band's alpha less 0.01; for 0.66 that is 252 × 0.65 ≈
    // 163.8.
    EXPECT_NEAR(second.first.r, 252 * (c.alpha - 0.01f), 1.5);
    RemovePart(p);
  }
}

TEST_F(ParticlesTest, SparkColoursFollowTheirSelectorsAndHazardSparksFlicker) {
  const Rgb inForce = {30, 60, 90};
  struct Case {
    int c2, hc, hc2;
    float s2;
    Rgb colour;
    bool flickers;
  };
  const Case cases[] = {
      {0, 0, 0, 0, {252, 152, 56}, false},  {0, 0, 1, 0, {122, 213, 241}, false},
      {0, 0, 2, 0, {164, 232, 94}, false},  {0, 0, 3, 0, {73, 141, 200}, true},
      {0, 0, 4, 0, {132, 174, 164}, false}, {0, 0, 5, 0, {69, 224, 130}, true},
      {0, 0, 6, 0, inForce, false},         {1, 0, 5, 0, {179, 243, 204}, true},
      {1, 2, 0, 2, {252, 252, 252}, false}, {2, 0, 5, 0, {100, 176, 255}, true},
      {2, 1, 0, 0, {240, 188, 60}, false},  {2, 2, 0, 0, {128, 208, 16}, false},
      {2, 2, 0, 1, {240, 188, 60}, false},  {2, 2, 0, 2, {73, 141, 200}, false},
      {2, 0, 0, 0, inForce, false},         {3, 0, 0, 0, inForce, false},
  };
  // A colour unlike any table colour, so cases that keep the colour in force show it distinctly.
  inForce_ = inForce;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "C2 " << c.c2 << " HC " << c.hc << " HC2 " << c.hc2 << " S2 " << c.s2);
    Part* p = Make(Part::kSpark, 100, 100);
    p->C2 = c.c2;
    p->HC = c.hc;
    p->HC2 = c.hc2;
    p->S2 = c.s2;
    p->S = 2;
    p->D = 0;
    p->A = 0;
    // Frames on which anything was lit near the spark.
    int shown = 0;
    for (int i = 0; i < 100; ++i) {
      // Alpha is put back each frame so fading cannot dim the colour being checked.
      p->Alp = 1;
      // The spark runs right along R; only the square round it is looked at.
      Blot b = Step(static_cast<int>(p->X + p->R), static_cast<int>(p->Y), 16);
      if (b.count == 0) continue;
      ++shown;
      // Colours must match exactly, not just be close.
      ASSERT_EQ(b.first, c.colour);
    }
    // The flickering HC2 values, 3 and 5, must show on roughly half the frames, within 25 to 75 of
    // 100; every other case must show on all 100.
    if (c.flickers) {
      EXPECT_GT(shown, 25);
      EXPECT_LT(shown, 75);
    } else {
      EXPECT_EQ(shown, 100);
    }
    RemovePart(p);
  }
}

// ---- Embers, bursts, rising dots, afterimages, points ------------------------------

TEST_F(ParticlesTest, EmberGlowsInPlaceAndFadesAtItsOwnRate) {
  Part* p = Make(Part::kEmber, 200, 200);
  // Create jitters X by up to 4, so it is put back to 200 to fix the box.
  p->X = 200;
  // Alpha falls by 0.3 a frame.
  p->D = 0.3f;
  std::vector<int> peaks;
  int frames = 0;
  while (InList(p) && frames < 20) {
    Blot b = Step();
    ++frames;
    peaks.push_back(b.peak);
    // A frame with nothing lit has no box to check.
    if (b.count == 0) continue;
    // 2 by 2 at 1.5 by 1.25, in the same place every frame.
    EXPECT_EQ(b.x0, 200);
    EXPECT_EQ(b.x1, 202);
    EXPECT_EQ(b.y0, 200);
    EXPECT_EQ(b.y1, 201);
  }
  // Alpha 1, 0.7, 0.4, 0.1, then at -0.2 nothing shows and it ends.
  ASSERT_EQ(frames, 5);
  // Option 0 at alpha 1 shows (240, 188, 60), a channel sum of 488.
  EXPECT_EQ(peaks[0], 240 + 188 + 60);
  for (int i = 1; i < 4; ++i) EXPECT_LT(peaks[i], peaks[i - 1]);
  EXPECT_EQ(peaks[4], 0);
}

TEST_F(ParticlesTest, EmberColourFollowsItsOptionWithTheRandomPicksEachFrame) {
  const Rgb inForce = {30, 60, 90};
  struct Case {
    int option;
    std::set<Rgb> colours;
  };
  const Case cases[] = {
      {0, {{240, 188, 60}}},
      {1, {{69, 224, 130}, {100, 176, 255}, {179, 243, 204}}},
      {2, {{252, 152, 56}, {216, 40, 0}}},
      {3, {{54, 144, 234}, {122, 213, 241}}},
      {4, {inForce}},
  };
  inForce_ = inForce;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option);
    Part* p = Make(Part::kEmber, 200, 200, 0, c.option);
    p->D = 0;  // stays lit
    std::set<Rgb> seen;
    // Sixty frames give every random pick a chance to appear; only the 64-pixel square around the
    // ember is read.
    for (int i = 0; i < 60; ++i) seen.insert(Step(200, 200, 64).first);
    // The seen colours must equal the set exactly: no missing pick and no stray colour. Option 4
    // shows only the colour in force.
    EXPECT_EQ(seen, c.colours);
    RemovePart(p);
  }
}

TEST_F(ParticlesTest, BurstShowsItsThreeFramesForSixtyMillisecondsEachThenEnds) {
  for (int option : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "option " << option);
    // Option 1 draws from Burst2Image and option 0 from BurstImage.
    const plat::Image* image = option == 1 ? Burst2Image.get() : BurstImage.get();
    std::vector<plat::Pixmap> frames;
    // Each of the three image frames is drawn alone at (100, 100) to get a reference picture.
    for (int f = 0; f < 3; ++f) {
      plat::Cls();
      PlayState();
      plat::DrawImage(image, 100, 100, f);
      frames.push_back(Look().screen);
    }
    // Neighbouring frames must differ, or the matching below could not tell them apart.
    ASSERT_GT(Difference(frames[0], frames[1]), 0);
    ASSERT_GT(Difference(frames[1], frames[2]), 0);

    const int start = GameClock();
    Part* p = Make(Part::kBurst, 100.7f, 100.2f, 0, option);  // drawn at whole pixels
    std::vector<int> shown, firstShown;
    int last = 0;  // the pass that removed it
    // The clock cap of 1000 ms keeps a burst that never ends from hanging the test.
    while (InList(p) && GameClock() - start < 1000) {
      int now = GameClock();
      // Elapsed time at the start of this pass; after the loop it holds the time of the pass that
      // removed the burst.
      last = now - start;
      plat::Pixmap screen = Step().screen;
      int f = 0;
      while (f < 3 && Difference(screen, frames[f]) != 0) ++f;
      ASSERT_LT(f, 3) << "at " << now - start << " ms";
      // Records when each new frame first appears.
      if (shown.empty() || shown.back() != f) firstShown.push_back(now - start);
      shown.push_back(f);
    }
    ASSERT_EQ(firstShown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 2);
    EXPECT_GE(firstShown[1] - firstShown[0], 60);
    EXPECT_GE(firstShown[2] - firstShown[1], 60);
    // Removal comes after three frames of at least 60 ms each, with up to 30 ms allowed for the
    // clock step.
    EXPECT_GE(last, 180);
    EXPECT_LE(last, 210);
  }
}

TEST_F(ParticlesTest, RisingDotRisesSlowsAndFadesUntilSpeedOrAlphaRunsOut) {
  struct Case {
    int option;
    float alp, speed;
    int frames;  // the pass that removes it counted
    Rgb colour;
  };
  const Case cases[] = {
      {0, 1.0f, 1.05f, 11, {235, 251, 170}},  // speed runs out: 1.05 ... 0.05
      {1, 0.98f, 4.0f, 20, {122, 213, 241}},  // alpha runs out: 0.98 ... 0.03
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option);
    Part* p = Make(Part::kRisingDot, 300, 300, 0, c.option);
    // Alpha and speed are set over Create's random values so the frame count is known.
    p->Alp = c.alp;
    p->S = c.speed;
    std::vector<float> rises;
    int frames = 0, lastPeak = INT_MAX, lastTop = INT_MAX;
    while (InList(p) && frames < 100) {
      // Y before the pass, to measure this pass's rise.
      float y = p->Y;
      Blot b = Step();
      ++frames;
      if (frames == 1) {
        // The first frame shows the option's colour scaled by alpha; for option 1, red is 122 ×
        // 0.98 ≈ 119.6.
        EXPECT_NEAR(b.first.r, c.colour.r * c.alp, 1.5);
        EXPECT_NEAR(b.first.g, c.colour.g * c.alp, 1.5);
        EXPECT_NEAR(b.first.b, c.colour.b * c.alp, 1.5);
      }
      // 1 by 1 logical pixel.
      EXPECT_GE(b.count, 4);
      EXPECT_LE(b.count, 6);
      // Each frame must be strictly dimmer than the last, and the top edge must never move down.
      EXPECT_LT(b.peak, lastPeak);
      EXPECT_LE(b.y0, lastTop);
      lastPeak = b.peak;
      lastTop = b.y0;
      rises.push_back(y - p->Y);
    }
    // For option 0, a speed of 1.05 falling by 0.1 reaches 0.05 after ten passes, and the eleventh
    // removes it. For option 1, alpha going from 0.98 to 0.03 in nineteen steps fits a loss of
    // 0.05 a frame, with the twentieth pass removing it.
    EXPECT_EQ(frames, c.frames);
    for (size_t i = 1; i < rises.size(); ++i) {
      EXPECT_GT(rises[i], 0);
      // The rise shrinks by 0.1 each frame as the speed runs down.
      EXPECT_NEAR(rises[i - 1] - rises[i], 0.1f, 1e-4);
    }
    Empty();
  }
}

TEST_F(ParticlesTest, AfterimageFadesFromHalfAlphaByATwentiethPerFrame) {
  struct Case {
    int player, frame;
    bool drawn;
  };
  // A particle owned by no player has no picture to show, but still ends.
  const Case cases[] = {{0, 3, true}, {1, 0, true}, {2, 0, false}, {-1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player " << c.player);
    // The variant becomes the picture frame F and the option becomes the player HC, as the
    // creation test shows for afterimages.
    Part* p = Make(Part::kAfterimage, 120.9f, 80.5f, c.frame, c.player);
    int frames = 0;
    while (InList(p) && frames < 50) {
      // The alpha this frame should draw with; frame 4 gives 0.5 − 0.2 = 0.3.
      float alpha = 0.5f - 0.05f * static_cast<float>(frames);
      plat::Pixmap shown = Step().screen;
      // The reference is drawn on a fresh screen with the same picture at the truncated position
      // (120, 80), light blending and the expected alpha.
      plat::Cls();
      if (c.drawn && alpha > 0.01f) {
        PlayState();
        plat::SetBlend(plat::LIGHTBLEND);
        plat::SetAlpha(alpha);
        plat::DrawImage(RiderImages[c.player].get(), 120, 80, c.frame);
        Blot want = Look();
        ASSERT_GT(want.count, 0);
        // One level of difference is allowed for rounding in the blend.
        EXPECT_LE(Difference(shown, want.screen), 1) << "frame " << frames;
      } else {
        // When nothing should show, the screen must match a just-cleared, black one.
        EXPECT_EQ(Difference(shown, Look().screen), 0) << "frame " << frames;
      }
      ++frames;
    }
    // 0.5 down to about 0 in ten steps, then the pass that finds it spent.
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 12);
  }
}

TEST_F(ParticlesTest, PointsShowTheirValuePictureAndFadeOverAHundredFrames) {
  const Rgb inForce = {30, 60, 90};
  struct Case {
    int player, value;
    Rgb colour;
    bool drawn;
  };
  const Case cases[] = {
      {0, 1, {255, 255, 255}, true},
      {1, 5, {240, 188, 60}, true},
      {2, 3, inForce, true},
      {0, 0, {}, false},  // no such picture: nothing shows, it still fades out
      {0, 6, {}, false},
  };
  inForce_ = inForce;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player " << c.player << " value " << c.value);
    plat::Cls();
    PlayState();
    plat::SetColor(c.colour.r, c.colour.g, c.colour.b);
    // Value n shows picture frame n − 1, so values 0 and 6 pick frames the image does not have.
    plat::DrawImage(PointsImage.get(), 250, 90, c.value - 1);
    Blot want = Look();
    ASSERT_EQ(want.count > 0, c.drawn);

    // The variant is the value and the option is the player; from 250.8, 90.9 it must draw exactly
    // at 250, 90 like the reference.
    Part* p = Make(Part::kPoints, 250.8f, 90.9f, c.value, c.player);
    EXPECT_EQ(Difference(Step().screen, want.screen), 0);
    // Adds the pass already taken to Life's count; about a hundred passes fits alpha 1 losing a
    // hundredth a frame.
    int frames = 1 + Life(p);
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 102);
  }
}

// ---- Weather -------------------------------------------------------------------------

TEST_F(ParticlesTest, SnowflakesFallToTheBottomOrSettleOnTheBridgeBySize) {
  // The bridge's screen row: logical row 189 scaled and truncated.
  const int bridge = Trunc(189 * ScaleY);
  struct Case {
    int size, colour;
    float startY;
    int lastY;  // the height of the pass that removes it
    Rgb rgb;
  };
  const Case cases[] = {
      {5, 0, 440, 448, {252, 252, 252}},
      {4, 1, 370, bridge, {122, 213, 241}},
      {3, 0, 370, bridge, {252, 252, 252}},
      {2, 1, 370, bridge, {122, 213, 241}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size);
    Part* p = Make(Part::kSnowflake);
    p->X = 300;
    p->Y = c.startY;
    // Falling one pixel a frame lets the loop track the height with ++y.
    p->YI = 1;
    // C2 sets the square's side and T picks the colour: 0 gives (252, 252, 252) and 1 gives (122,
    // 213, 241).
    p->C2 = c.size;
    p->T = c.colour;
    p->Alp = 1;
    p->R = 0;
    p->S = 0;  // no spin, so the square lies flat
    Blot first = Step();
    // One lit pixel per square of the flake's side, so side 4 lights 16.
    EXPECT_EQ(first.count, c.size * c.size);
    EXPECT_EQ(first.first, c.rgb);
    int y = Trunc(c.startY);
    // The 600 cap ends the loop for a flake that never goes.
    while (InList(p) && y < 600) {
      ++y;
      Pass();
    }
    // The largest flake starts at 440 and is checked only for reaching 448; the others start at
    // 370 and end at the bridge row.
    EXPECT_EQ(y, c.lastY);
  }
}

TEST_F(ParticlesTest, SnowflakeSwaysSmoothlyBothWaysNoFasterThanItsAmplitude) {
  Part* p = Make(Part::kSnowflake);
  p->X = 300;
  p->Y = 100;
  p->YI = 0;  // hold it in the air
  // S2 −0.5 sets the sway amplitude, so no single step may exceed 0.5.
  p->S2 = -0.5f;
  p->Iner = 0;
  p->D = 0;
  float lo = p->X, hi = p->X;
  int turns = 0;
  float previous = 0, lastMove = 0;
  for (int i = 0; i < 400; ++i) {
    float x = p->X;
    Pass();
    float step = p->X - x;
    EXPECT_LE(std::fabs(step), 0.5f + 1e-4f) << "frame " << i;
    // The speed changes by a hundredth a frame, also where the direction flips.
    EXPECT_LE(std::fabs(step - previous), 0.01f + 2e-4f) << "frame " << i;
    // A turn is counted when this step's sign differs from the last non-zero step.
    if (step * lastMove < 0) ++turns;
    if (step != 0) lastMove = step;
    previous = step;
    lo = std::min(lo, p->X);
    hi = std::max(hi, p->X);
  }
  // With speed changing by at most 0.01 a frame, going from +0.5 to −0.5 takes at least 100
  // frames, so three turns in 400 frames shows a full sway both ways.
  EXPECT_GE(turns, 3);
  EXPECT_GT(hi - lo, 5);
  EXPECT_LT(hi - lo, 60);
  ASSERT_TRUE(InList(p));
}

TEST_F(ParticlesTest, SnowflakesAskedToFadeLoseAHundredthPerFrame) {
  Part* fading = Make(Part::kSnowflake);
  Part* staying = Make(Part::kSnowflake);
  for (Part* p : {fading, staying}) {
    p->Y = 100;
    // YI 0 keeps both flakes in the air so only fading can end them.
    p->YI = 0;
    p->Alp = 0.055f;
  }
  // A 1 asks for the fade; the other flake keeps the A 0 that Create gives.
  fading->A = 1;
  // 0.055, 0.045 ... 0.005, then spent at -0.005.
  EXPECT_EQ(Life(fading), 7);
  EXPECT_TRUE(InList(staying));
  // Alpha must be exactly unchanged, not just still positive.
  EXPECT_EQ(staying->Alp, 0.055f);
}

TEST_F(ParticlesTest, RaindropsSplashOnTheStageOnShowOrOnTheBridgeDuringATransition) {
  // Logical column 60: the bottom bridge (window y 378) on stage 2, a ledge
  // at window y 200 on stage 3.
  const float x = 60 * ScaleX + 0.4f;
  struct Case {
    int stage, transition;
    float stretch, fall;
    int splashLo, splashHi;  // -1: never splashes
  };
  const Case cases[] = {
      {3, 0, 4, 4.5f, 195, 201}, {2, 0, 3, 4.0f, 374, 380}, {3, 0, 2, 3.5f, 197, 202},
      {3, 1, 2, 3.5f, 378, 381}, {3, 2, 3, 4.0f, 378, 382},  // passes the ledge at 200
      {3, 0, 5, 5.0f, -1, -1},   {3, 1, 5, 5.0f, -1, -1},    // the largest drops never splash
      {99, 0, 4, 4.5f, -1, -1},  // no stage picture: nothing to hit, it falls away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " transition " << c.transition
                                    << " stretch " << c.stretch);
    // The stage picks the picture drops can hit; a transition makes them hit at the bridge height
    // instead.
    Arena.WorldFrame = c.stage;
    Waves.WaveTransition = c.transition;
    Part* p = Make(Part::kRaindrop);
    p->X = x;
    p->Y = 100;
    p->S = c.stretch;
    p->YI = c.fall;
    p->Alp = 0.5f;
    // The drop's Y before each pass; after the loop it is the height at the start of the removing
    // pass.
    float y = p->Y;
    int passes = 0;
    while (InList(p) && passes < 200) {
      y = p->Y;
      Pass();
      ++passes;
    }
    ASSERT_FALSE(InList(p));
    // Without a splash no sparks are left, and the drop went on the first pass that began at or
    // below 448: Trunc(y) is at least 448 while one fall earlier it was above.
    if (c.splashLo < 0) {
      EXPECT_EQ(Particles.PartList.Length(), 0);
      EXPECT_GE(Trunc(y), 448);
      EXPECT_LT(Trunc(y - c.fall), 448);
      continue;
    }
    // The drop's bottom end is 3 times its stretch below Y; at y 185 with stretch 4 that is 197.
    int h = Trunc(y + 3 * c.stretch);
    EXPECT_GE(h, c.splashLo);
    EXPECT_LE(h, c.splashHi);
    // A splash leaves exactly three sparks, all at the drop's column and bottom, with HC 2, S2 2
    // and upward angles, as a splash spark from Create has.
    ASSERT_EQ(Particles.PartList.Length(), 3);
    for (Part& s : Particles.PartList.Each()) {
      EXPECT_EQ(s.ID, Part::kSpark);
      EXPECT_EQ(s.X, Trunc(x));
      EXPECT_EQ(s.Y, h);
      EXPECT_EQ(s.HC, 2);
      EXPECT_EQ(s.S2, 2);
      EXPECT_GE(s.A, 180);
      EXPECT_LE(s.A, 360);
    }
    Empty();
  }
}

TEST_F(ParticlesTest, SplashSparksAreRenderedInTheWalkThatMadeThem) {
  // During a transition the drop splashes at the bridge height.
  Waves.WaveTransition = 1;
  Part* before = Make(Part::kEmber, 50, 50);
  Part* drop = Make(Part::kRaindrop);
  drop->X = 300;
  drop->Y = 380;  // on the bridge already: splashes this pass
  drop->S = 3;
  drop->YI = 4;
  // Cleared so only the walk sets CurPart.
  Particles.CurPart = nullptr;
  std::vector<const Part*> rendered;
  for (Part& p : Particles.PartList.Each()) {
    Particles.CurPart = &p;
    rendered.push_back(&p);
    p.Render();
    // Count and length must agree after every render, including the one that removed the drop and
    // appended three sparks.
    EXPECT_EQ(Particles.PartCount, Particles.PartList.Length());
  }
  // Five renders: the ember, the drop, then the three sparks appended behind them and reached in
  // the same walk.
  ASSERT_EQ(rendered.size(), 5u);
  EXPECT_EQ(rendered[0], before);
  EXPECT_EQ(rendered[1], drop);
  EXPECT_FALSE(InList(drop));
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(rendered[i]->ID, Part::kSpark);
    EXPECT_GT(rendered[i]->R, 0) << "moved on by its own render";
  }
  // The ember and three sparks remain; the drop is gone.
  EXPECT_EQ(Particles.PartCount, 4);
}

// ---- The list ------------------------------------------------------------------------

TEST_F(ParticlesTest, PartCountMatchesTheListWhileAShowerComesAndGoes) {
  Arena.WorldFrame = 6;
  int made = 0;
  for (int i = 0; i < 10; ++i) {
    for (int kind = 0; kind <= 9; ++kind) {
      // Ten rounds of kinds 0 to 9 at separate columns, with variant i % 6 and option i % 3, to
      // mix every kind and path.
      MakeParticle(100.0f + 30 * static_cast<float>(kind), 200, i % 6, kind, i % 3);
      ++made;
    }
  }
  ASSERT_EQ(Particles.PartCount, made);
  int frames = 0;
  // The 2000-frame cap ends the loop if some particle never goes.
  while (Particles.PartList.Length() > 0 && frames < 2000) {
    if (frames == 150) Waves.WaveTransition = 1;  // the rest splash on the bridge height
    // New drops arrive every third frame for the first 100 frames, so parts are added and removed
    // in the same stretch.
    if (frames < 100 && frames % 3 == 0) MakeParticle(0, 0, 0, Part::kRaindrop, 0);
    plat::Cls();
    PlayState();
    for (Part& p : Particles.PartList.Each()) {
      Particles.CurPart = &p;
      p.Render();
      // Checked after every single render, not only at the end of the walk.
      ASSERT_EQ(Particles.PartCount, Particles.PartList.Length()) << "frame " << frames;
    }
    ASSERT_EQ(Particles.PartCount, Particles.PartList.Length()) << "frame " << frames;
    Tick();
    ++frames;
  }
  EXPECT_EQ(Particles.PartList.Length(), 0);
  EXPECT_EQ(Particles.PartCount, 0);
}

TEST_F(ParticlesTest, AParticleRemovedTwiceIsCountedOffOnce) {
  Part* a = Make(Part::kPoints, 10, 10, 1, 0);
  Part* b = Make(Part::kPoints, 10, 10, 1, 0);
  Part* c = Make(Part::kPoints, 10, 10, 1, 0);
  // The second removal of the same part must not lower the count again.
  RemovePart(a);
  RemovePart(a);
  EXPECT_EQ(Particles.PartCount, 2);
  b->Alp = 0;  // spent: its render removes it
  for (Part& p : Particles.PartList.Each()) {
    p.Render();
    // b's own render removes it, and every later iteration removes it again, so the count must
    // drop for b only once.
    RemovePart(b);
  }
  // a and b are gone, leaving only c.
  EXPECT_EQ(Particles.PartCount, 1);
  EXPECT_EQ(Particles.PartList.Length(), 1);
  EXPECT_TRUE(InList(c));
}

// ---- Robustness ----------------------------------------------------------------------

TEST_F(ParticlesTest, ParticlesOnlyDrawFromTheCosmeticGenerator) {
  Arena.WorldFrame = 6;
  // Snapshots of the game generator and the cosmetic one, taken before any particle is made.
  const uint64_t game = Random.Game.state, looks = LooksState();
  for (int frame = 0; frame < 200; ++frame) {
    // A transition halfway through makes drops splash, so splash sparks draw numbers too.
    if (frame == 100) Waves.WaveTransition = 1;
    for (int kind = 1; kind <= 8; ++kind) {
      MakeParticle(100, 200, frame % 6, kind, frame % 4);
    }
    Pass();
  }
  // The game generator must be untouched while the cosmetic one must have moved, showing particles
  // did draw random numbers.
  EXPECT_EQ(Random.Game.state, game);
  EXPECT_NE(LooksState(), looks);
}

TEST_F(ParticlesTest, SteadyWeatherAndSparksAllocateNothing) {
  Arena.WorldFrame = 6;
  // One frame of steady play: a raindrop, a snowflake and a spark each frame, and a burst every
  // tenth frame.
  auto frame = [](int i) {
    MakeParticle(0, 0, 0, Part::kRaindrop, 0);
    MakeParticle(0, 0, 0, Part::kSnowflake, 0);
    MakeParticle(200, 300, i % 6, Part::kSpark, i % 3);
    if (i % 10 == 0) MakeParticle(200, 300, 0, Part::kBurst, 0);
    for (Part& p : Particles.PartList.Each()) p.Render();
    Tick();
  };
  for (int i = 0; i < 1200; ++i) frame(i);  // the pools grow to what steady play needs
  const size_t before = AllocationCount();
  // Restarting i at 0 repeats the same pattern of variants, options and bursts as the warm-up.
  for (int i = 0; i < 600; ++i) frame(i);
  EXPECT_EQ(AllocationCount() - before, 0u);
}

TEST_F(ParticlesTest, ParticlesGoneWildNeverCrash) {
  struct Case {
    const char* name;
    int kind;
    std::function<void(Part&)> wild;
  };
  const Case cases[] = {
      {"spark nowhere", Part::kSpark, [](Part& p) { p.X = p.Y = kNaN; }},
      {"spark far away", Part::kSpark, [](Part& p) { p.X = -1e30f, p.Y = 1e30f; }},
      {"spark speed not a number", Part::kSpark, [](Part& p) { p.S = kNaN; }},
      {"spark speeding up", Part::kSpark, [](Part& p) { p.S = 1e30f, p.D = -kInf; }},
      {"spark odd selectors", Part::kSpark,
       [](Part& p) { p.A = INT_MIN, p.C2 = -7, p.HC2 = 99, p.HC = -3; }},
      {"ember nowhere", Part::kEmber, [](Part& p) { p.X = kNaN, p.Alp = kNaN; }},
      {"ember far away", Part::kEmber, [](Part& p) { p.X = 1e30f, p.Y = -1e30f, p.C2 = 1000; }},
      {"burst far away", Part::kBurst, [](Part& p) { p.X = -1e30f, p.Y = kInf; }},
      {"burst odd frame", Part::kBurst, [](Part& p) { p.F = INT_MAX, p.T = INT_MIN; }},
      {"burst frame before the first", Part::kBurst, [](Part& p) { p.F = -5; }},
      {"rising dot wild", Part::kRisingDot, [](Part& p) { p.S = kNaN, p.Y = 1e30f; }},
      {"rising dot huge", Part::kRisingDot, [](Part& p) { p.S = -1e30f, p.HC = 77; }},
      {"afterimage of nobody", Part::kAfterimage, [](Part& p) { p.HC = 1000, p.F = 2; }},
      {"afterimage odd frame", Part::kAfterimage, [](Part& p) { p.F = -1, p.X = kNaN; }},
      {"points huge value", Part::kPoints, [](Part& p) { p.D = 1e30f; }},
      {"points value below", Part::kPoints, [](Part& p) { p.D = -1e30f, p.X = 1e9f; }},
      {"points value not a number", Part::kPoints, [](Part& p) { p.D = kNaN, p.Alp = kNaN; }},
      {"snowflake wild", Part::kSnowflake, [](Part& p) { p.YI = kNaN, p.S2 = kNaN; }},
      {"snowflake huge", Part::kSnowflake, [](Part& p) { p.C2 = 100000, p.X = 1e30f, p.S = kInf; }},
      {"snowflake negative", Part::kSnowflake, [](Part& p) { p.C2 = -9, p.YI = 1e30f; }},
      {"raindrop nowhere", Part::kRaindrop, [](Part& p) { p.Y = kNaN, p.X = kNaN; }},
      {"raindrop far away", Part::kRaindrop, [](Part& p) { p.X = -1e30f, p.YI = 1e30f; }},
      {"raindrop stretch not a number", Part::kRaindrop, [](Part& p) { p.S = kNaN; }},
      {"raindrop stretched huge", Part::kRaindrop, [](Part& p) { p.S = 1e30f, p.Y = 300; }},
      {"raindrop on no stage", Part::kRaindrop, [](Part& p) { p.S = 3, Arena.WorldFrame = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset every case because the no-stage raindrop case sets the stage to −1.
    Arena.WorldFrame = 6;
    Part* p = Make(c.kind, 200, 200, 1, 1);
    c.wild(*p);
    // At most 120 passes, or fewer if the list empties first; the part may outlive the passes.
    for (int i = 0; i < 120 && Particles.PartList.Length() > 0; ++i) Pass();
    // Whether the part went or stayed, the count must still match the list.
    EXPECT_EQ(Particles.PartCount, Particles.PartList.Length());
    Empty();
  }
}

TEST_F(ParticlesTest, EachKindSetsTheDrawingStateItNeeds) {
  // The burst's T is set to now so it is on a known frame when drawn.
  const int now = GameClock();
  struct Case {
    const char* name;
    int kind;
    std::function<void(Part&)> setUp;
  };
  const Case cases[] = {
      {"spark", Part::kSpark,
       [](Part& p) { p.A = 0, p.S = 2, p.D = 0.1f, p.C2 = 1, p.HC = 0, p.HC2 = 0, p.S2 = 0; }},
      {"ember", Part::kEmber, [](Part& p) { p.X = 100, p.C2 = 0, p.D = 0.1f; }},
      {"burst", Part::kBurst, [now](Part& p) { p.F = 1, p.T = now; }},
      {"rising dot", Part::kRisingDot, [](Part& p) { p.S = 1, p.HC = 0; }},
      {"afterimage", Part::kAfterimage, [](Part& p) { p.F = 2, p.HC = 0; }},
      {"points", Part::kPoints, [](Part& p) { p.D = 3, p.HC = 1; }},
      {"snowflake", Part::kSnowflake,
       [](Part& p) {
         p.X = 100, p.Y = 100, p.R = 30, p.S = 0, p.C2 = 4, p.T = 0, p.Alp = 0.8f, p.D = 0;
         p.Iner = 0, p.S2 = -0.5f, p.YI = 1;
       }},
      {"raindrop", Part::kRaindrop,
       [](Part& p) { p.X = 100, p.Y = 100, p.S = 3, p.Alp = 0.5f, p.YI = 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Blot pictures[2];
    // The second run disturbs blend, alpha, scale and colour before the walk; the picture must
    // come out the same, so each kind sets the state it uses.
    for (int hostile = 0; hostile < 2; ++hostile) {
      Part* p = Make(c.kind, 100, 100, 0, 0);
      c.setUp(*p);
      plat::Cls();
      PlayState();
      if (hostile) {
        plat::SetBlend(plat::SHADEBLEND);
        plat::SetAlpha(0.3f);
        plat::SetScale(3, 0.5f);
        plat::SetColor(10, 200, 30);
      }
      Walk();
      pictures[hostile] = Look();
      // Emptied so the disturbed run starts with a fresh part.
      Empty();
    }
    // The undisturbed run must draw something, or equal pictures would prove nothing.
    EXPECT_GT(pictures[0].count, 0);
    EXPECT_EQ(Difference(pictures[0].screen, pictures[1].screen), 0);
  }
}
