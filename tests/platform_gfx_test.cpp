// Drawing, images, PNG files, the back buffer and TrueType text of the
// platform layer, headless on the software renderer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

// Counts this program's heap allocations: steady drawing must make none.
// Out of line, so the compiler never pairs a new with a free it can see.
namespace {
// Only the running total matters, so relaxed increments are enough; the steady-drawing test reads
// it before and after a run of frames.
std::atomic<size_t> allocations{0};
}
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // A zero-byte request still gets its own block by asking malloc for one byte, and a failed
  // malloc throws std::bad_alloc as the standard operator new does.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  // Array new goes through the counting operator new, so array allocations are counted too.
  return operator new(size);
}
// Every delete form hands the block to free, matching the malloc in operator new.
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
// The sized forms ignore the size, since free needs none.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

namespace fs = std::filesystem;
using plat::Pixmap;

// The opaque colour Open clears to, (0x20, 0x40, 0x60); the tests count any other value as drawn.
constexpr uint32_t kBack = 0xFF204060;
// Only the TrueType test and the steady-drawing test use this face, and both go on without it when
// the file is absent.
const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Each test gets a fresh 64 x 48 headless screen, while one temporary folder is shared by the
// whole suite for the PNG files the tests write and read back.
class Gfx : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp fills in the X's in place and creates the folder, so the name must be a writable
    // array.
    char name[] = "/tmp/vexlan_gfx_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  // Removes every file any test left in the shared folder, once after the last test.
  static void TearDownTestSuite() { fs::remove_all(dir); }
  void SetUp() override { Open(64, 48, false); }
  // Tests that need another screen size call Shutdown and then Open themselves, so this Shutdown
  // still closes exactly one open session.
  void TearDown() override { plat::Shutdown(); }

  // Init must come before OpenGraphics; a failed assertion returns from this function only, but
  // the test is still marked failed. Clearing at the end leaves every pixel at kBack before any
  // drawing.
  static void Open(int w, int h, bool fullScreen) {
    plat::Options o;
    o.headless = true;
    ASSERT_TRUE(plat::Init(o));
    ASSERT_TRUE(plat::OpenGraphics(w, h, fullScreen));
    plat::SetClsColor(0x20, 0x40, 0x60);
    plat::Cls();
  }
  static std::string Path(const std::string& name) { return (dir / name).string(); }
  // Through a PNG file and back, as the game gets its pictures.
  static plat::ImagePtr Picture(const std::string& name, const Pixmap& p, int flags = 0) {
    // The file is written at level 1 and loaded with the given image flags, so the image goes
    // through the same PNG decoding as the game's pictures.
    EXPECT_TRUE(plat::SavePixmap(p, Path(name), 1));
    return plat::LoadImage(Path(name), flags);
  }
  static Pixmap Screen() {
    Pixmap p;
    // Reads the whole screen at its current size; a failed read leaves p empty and fails the
    // expectation.
    EXPECT_TRUE(plat::ReadPixels(0, 0, plat::GraphicsWidth(), plat::GraphicsHeight(), p));
    return p;
  }
  // Pixels of the screen that differ from the background.
  static int Drawn(const Pixmap& s) {
    int n = 0;
    // A pixel counts as drawn when any channel, alpha included, differs from kBack.
    for (uint32_t px : s.pixels) n += px != kBack;
    return n;
  }
  // Compares red, green and blue within 2 each and ignores alpha, to allow for the rounding of
  // blends.
  static void Near(uint32_t argb, int r, int g, int b, const std::string& what) {
    EXPECT_NEAR(static_cast<int>(argb >> 16 & 0xFF), r, 2) << what;
    EXPECT_NEAR(static_cast<int>(argb >> 8 & 0xFF), g, 2) << what;
    EXPECT_NEAR(static_cast<int>(argb & 0xFF), b, 2) << what;
  }
  // Every texel its own opaque colour.
  static Pixmap Texels(int w, int h) {
    Pixmap p;
    p.Resize(w, h);
    for (int y = 0; y < h; ++y) {
      // Red steps 10, 50, 90 and on by column and green 20, 80, 140 and on by row, so up to 7
      // columns and 4 rows every texel differs, with blue 0x80 and alpha 0xFF fixed.
      for (int x = 0; x < w; ++x)
        p.Write(x, y, 0xFF000080u | (x * 40 + 10) << 16 | (y * 60 + 20) << 8);
    }
    return p;
  }

  // Set once by SetUpTestSuite and defined out of class just below.
  static fs::path dir;
};
fs::path Gfx::dir;

// Each case draws a 5 x 3 image or rectangle under one transform and compares every screen pixel
// with the box PlaceBox gives for the same position and handle.
TEST_F(Gfx, ShapesCoverExactlyThePixelsPlaceBoxGives) {
  const Pixmap texels = Texels(5, 3);
  plat::ImagePtr image = Picture("texels.png", texels);
  ASSERT_TRUE(image);
  struct Case {
    const char* what;
    bool rect;
    float x, y, sx, sy, ox, oy, hx, hy;
  } cases[] = {
      {"image unscaled", false, 10, 7, 1, 1, 0, 0, 0, 0},
      {"image at play scale", false, 3, 4, 2.299f, 2, 0, 0, 0, 0},
      {"image between pixels, with origin", false, 20.6f, 9.3f, 2.299f, 2, 3, 2, 0, 0},
      {"image mid-handled", false, 30, 20, 2.299f, 2, 0, 0, 2, 1},
      {"image partly off screen", false, -3.4f, -2, 2.299f, 2, 0, 0, 0, 0},
      {"rect with handle", true, 10, 10, 1, 1, 0, 0, 2, 1},
      {"rect at play scale, handle and origin", true, 12.5f, 8.25f, 2.299f, 2, 26, 16, 2, 1},
  };
  for (const Case& c : cases) {
    // Each case starts from a cleared screen in solid blend, so coverage shows as any pixel not
    // equal to kBack.
    plat::Cls();
    plat::SetBlend(plat::SOLIDBLEND);
    plat::SetScale(c.sx, c.sy);
    plat::SetOrigin(c.ox, c.oy);
    if (c.rect) {
      plat::SetColor(255, 255, 255);
      plat::SetHandle(c.hx, c.hy);
      plat::DrawRect(c.x, c.y, 5, 3);
    } else {
      // Images carry their handle on the image itself, while rectangles take it from SetHandle.
      image->handleX = c.hx;
      image->handleY = c.hy;
      plat::DrawImage(image.get(), c.x, c.y);
    }
    // The box runs from minus the handle to the size minus the handle: handle (2, 1) on the 5 x 3
    // box spans -2 to 3 across and -1 to 2 down around (x, y).
    plat::Corners k = plat::PlaceBox(c.x, c.y, -c.hx, -c.hy, 5 - c.hx, 3 - c.hy);
    // Covered: from the truncated top-left corner up to, not including, the
    // truncated bottom-right one, as the collision scan counts.
    int x0 = static_cast<int>(k.x[0]), x1 = static_cast<int>(k.x[2]);
    int y0 = static_cast<int>(k.y[0]), y1 = static_cast<int>(k.y[2]);
    Pixmap s = Screen();
    int wrong = 0;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        uint32_t px = s.Read(x, y);
        // Inside, a pixel still at kBack is wrong; outside, any drawn pixel is wrong; a rectangle
        // must also be pure white inside.
        wrong += inside ? px == kBack : px != kBack;
        if (c.rect && inside) wrong += px != 0xFFFFFFFF;
      }
    }
    EXPECT_EQ(wrong, 0) << c.what;
    // Only at scale 1 does each texel take exactly one pixel, so only then are the texels
    // themselves compared, offset by the box's top-left corner.
    if (c.sx == 1 && !c.rect) {
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(s.Read(x0 + x, y0 + y), texels.Read(x, y)) << c.what;
      }
    }
  }
}

// Each case draws the 4 x 2 image turned or mirrored at (30, 22) and checks that the pixel under
// each texel's transformed centre shows that texel.
TEST_F(Gfx, MirroredAndRotatedImagesPutEachTexelWhereTheTransformSends) {
  const Pixmap texels = Texels(4, 2);
  plat::ImagePtr image = Picture("mirror.png", texels);
  ASSERT_TRUE(image);
  struct Case {
    float sx, sy, degrees;
    bool exact;  // whole-pixel result: nothing drawn beyond the texels
  } cases[] = {{-1, 1, 0, true},  {1, -1, 0, true},   {1, 1, 90, true},
               {1, 1, 180, true}, {-1, 1, 270, true}, {6, 6, 30, false}};
  for (const Case& c : cases) {
    std::string what =
        std::to_string(c.sx) + " x " + std::to_string(c.sy) + " at " + std::to_string(c.degrees);
    plat::Cls();
    plat::SetBlend(plat::SOLIDBLEND);
    plat::SetRotation(c.degrees);
    plat::SetScale(c.sx, c.sy);
    plat::DrawImage(image.get(), 30, 22);
    Pixmap s = Screen();
    for (int ty = 0; ty < 2; ++ty) {
      for (int tx = 0; tx < 4; ++tx) {
        // The texel's centre lands inside the pixels that show it.
        plat::Corners k = plat::PlaceBox(30, 22, tx + 0.5f, ty + 0.5f, tx + 0.5f, ty + 0.5f);
        // A box shrunk to the texel's centre makes its first corner that centre transformed;
        // flooring it names the pixel holding it, even at negative coordinates, where a plain cast
        // would round toward zero.
        int px = static_cast<int>(std::floor(k.x[0])), py = static_cast<int>(std::floor(k.y[0]));
        EXPECT_EQ(s.Read(px, py), texels.Read(tx, ty)) << what << " texel " << tx << "," << ty;
      }
    }
    // At scale plus or minus 1 and at quarter turns the image covers exactly 8 pixels, one per
    // texel, so any further drawn pixel fails the case.
    if (c.exact) {
      EXPECT_EQ(Drawn(s), 8) << what;
    }
  }
  plat::SetRotation(0);
  // The reference is read after the two calls below, so the expected values are those of scale (2,
  // 3) turned 90 degrees.
  const plat::Transform& t = plat::CurrentTransform();
  plat::SetScale(2, 3);
  plat::SetRotation(90);
  EXPECT_FLOAT_EQ(t.ix, 0);
  EXPECT_FLOAT_EQ(t.iy, -3);
  EXPECT_FLOAT_EQ(t.jx, 2);
  EXPECT_FLOAT_EQ(t.jy, 0);
}

// Colour (255, 50, 0) over grey 100, checked at one pixel for a rectangle and for a white image.
// Alpha 0.5 gives 255 * 0.5 + 100 * 0.5 = 177.5, so 178 red, and 50 * 0.5 + 50 = 75 green; light
// adds 127.5 to 100, giving 228; shade multiplies, 50 * 100 / 255 = 19.6, giving 20. Mask draws
// nothing below alpha 0.5 and draws solid above it; the unknown mode 9 is expected to draw as
// solid.
TEST_F(Gfx, BlendModesMixWithTheBackground) {
  Pixmap white;
  white.Resize(4, 4);
  for (uint32_t& px : white.pixels) px = 0xFFFFFFFF;
  plat::ImagePtr image = Picture("white.png", white);
  ASSERT_TRUE(image);
  struct Case {
    int blend;
    float alpha;
    int r, g, b;
  } cases[] = {
      {plat::SOLIDBLEND, 0.5f, 255, 50, 0},
      {plat::ALPHABLEND, 0.5f, 178, 75, 50},
      {plat::LIGHTBLEND, 0.5f, 228, 125, 100},
      {plat::SHADEBLEND, 0.5f, 100, 20, 0},
      {plat::MASKBLEND, 0.4f, 100, 100, 100},
      {plat::MASKBLEND, 0.6f, 255, 50, 0},
      {9, 0.5f, 255, 50, 0},
  };
  plat::SetClsColor(100, 100, 100);
  plat::SetColor(300, 50, -20);  // clamped to (255, 50, 0)
  int r, g, b;
  plat::GetColor(r, g, b);
  // Packs the three channels into one number, so one expectation compares them all.
  EXPECT_EQ(r * 65536 + g * 256 + b, 255 * 65536 + 50 * 256);
  for (bool useImage : {false, true}) {
    for (const Case& c : cases) {
      std::string what = (useImage ? "image, blend " : "rect, blend ") + std::to_string(c.blend) +
                         " alpha " + std::to_string(c.alpha);
      plat::Cls();
      plat::SetBlend(c.blend);
      plat::SetAlpha(c.alpha);
      if (useImage) {
        plat::DrawImage(image.get(), 2, 2);
      } else {
        plat::DrawRect(2, 2, 4, 4);
      }
      Near(Screen().Read(3, 3), c.r, c.g, c.b, what);
    }
  }
}

// The blend equations, pixel by pixel: the source is the texel times the
// drawing colour, and each product is rounded as Mul rounds it.
int Mul(int a, int b) {
  // Rounds a * b / 255 without a division: adding 128 rounds, and adding t >> 8 before the final
  // shift turns a division by 256 into one by 255. Mul(255, 255): t = 65153, plus 254 is 65407,
  // shifted right 8 gives 255; Mul(128, 128) gives 64, the nearest whole number to 64.25.
  int t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}
// Gives the expected pixel over destination d: each source channel is the texel's times the
// drawing colour's, s[0] being alpha, and o starts as the destination, alpha first.
uint32_t Blended(uint32_t d, uint32_t texel, int blend, int cr, int cg, int cb, int ca) {
  int s[4] = {Mul(texel >> 24, ca), Mul(texel >> 16 & 0xFF, cr), Mul(texel >> 8 & 0xFF, cg),
              Mul(texel & 0xFF, cb)};
  int o[4] = {static_cast<int>(d >> 24), static_cast<int>(d >> 16 & 0xFF),
              static_cast<int>(d >> 8 & 0xFF), static_cast<int>(d & 0xFF)};
  // Mask then blends by the texel's own alpha; the caller passes 255 as ca for it and expects no
  // drawing at all below half alpha.
  if (blend == plat::MASKBLEND) blend = plat::ALPHABLEND;  // drawn at all only at full alpha
  // Index 0 is alpha and is handled after the loop, so only red, green and blue go through the
  // switch.
  for (int i = 1; i < 4; ++i) {
    switch (blend) {
      case plat::ALPHABLEND:
        o[i] = Mul(s[i], s[0]) + Mul(o[i], 255 - s[0]);
        break;
      case plat::LIGHTBLEND:
        o[i] = std::min(255, o[i] + Mul(s[i], s[0]));
        break;
      case plat::SHADEBLEND:
        o[i] = Mul(s[i], o[i]);
        break;
      // Solid blending, and any mode not listed, takes the source unchanged.
      default:
        o[i] = s[i];
        break;
    }
  }
  // Alpha blending adds the source alpha to what the destination's alpha keeps; solid copies the
  // source alpha, while light and shade leave the destination's alpha as it was.
  if (blend == plat::ALPHABLEND) o[0] = s[0] + Mul(o[0], 255 - s[0]);
  if (blend == plat::SOLIDBLEND) o[0] = s[0];
  return static_cast<uint32_t>(o[0]) << 24 | o[1] << 16 | o[2] << 8 | o[3];
}

// For every placement and colour, each screen pixel is compared with Blended applied to the texel
// that pixel shows, found by first drawing an image whose texels carry their own coordinates.
TEST_F(Gfx, EveryBlendGivesExactlyWhatTheEquationsGive) {
  // Big enough that full-screen pictures are kept between draws.
  plat::Shutdown();
  Open(200, 150, false);
  const int w = 200, h = 150;
  // Texels of every kind of alpha; each channel its own value.
  auto texelAt = [](int x, int y, int salt) {
    // Nine entries with 0, 1, 254 and 255 around no and full coverage; indexing by x + 2y + salt
    // makes neighbouring texels differ.
    static const uint32_t alphas[] = {0, 1, 64, 128, 200, 254, 255, 255, 0};
    uint32_t a = alphas[(x + 2 * y + salt) % 9];
    return a << 24 | static_cast<uint32_t>(x * 37 + y * 11 + salt) % 256 << 16 |
           static_cast<uint32_t>(x * 5 + y * 53 + 90) % 256 << 8 |
           static_cast<uint32_t>(x * y * 7 + salt * 3) % 256;
  };
  const int tw = 23, th = 17;
  plat::ImagePtr picture = plat::CreateImage(tw, th, 1, 0);
  // Same size, each texel naming itself: drawn solid, it shows which texel
  // every pixel takes (no pixel names none).
  plat::ImagePtr names = plat::CreateImage(tw, th, 1, 0);
  // What lies under each draw: all colours and alphas.
  plat::ImagePtr under = plat::CreateImage(w, h, 1, 0);
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      plat::LockImage(*picture, 0)->Write(x, y, texelAt(x, y, 0));
      // Red is x + 1 and green y + 1, never zero, so a black pixel after drawing this image means
      // no texel reached it.
      plat::LockImage(*names, 0)->Write(x, y, 0xFF000000u | (x + 1) << 16 | (y + 1) << 8);
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Destination pixels vary in every channel and in alpha, so each equation meets many
      // destination values.
      plat::LockImage(*under, 0)->Write(
          x, y,
          (x * 13u + y) % 256 << 24 | (x * 7u) % 256 << 16 | (y * 3u) % 256 << 8 | (x + y) % 256);
    }
  }
  // The black clear colour makes uncovered pixels read as name 0 in the names pass.
  plat::SetClsColor(0, 0, 0);
  plat::SetBlend(plat::SOLIDBLEND);

  // `rect`: a plain rectangle of the picture's size in place of the picture.
  struct Place {
    const char* what;
    float x, y, sx, sy, degrees;
    bool rect = false;
  } places[] = {
      {"full screen", 0, 0, w / static_cast<float>(tw), h / static_cast<float>(th), 0},
      {"beyond the screen", -7.5f, -3, 10, 10, 0},
      {"small", 31, 17, 2.299f, 2, 0},
      {"odd width", 3, 40, 1, 1, 0},
      {"turned", 60, 30, 5, 5, 30},
      {"mirrored, full screen", w, 0, -w / static_cast<float>(tw), 9, 0},
      // Drawn smaller than the picture, as stars are.
      {"shrunk", 40.7f, 20.2f, 0.3f, 0.35f, 0},
      {"shrunk, over the top-left corner", -2, -1.5f, 0.4f, 0.3f, 0},
      {"shrunk and mirrored, over the bottom-right corner", w + 2, h - 3, -0.45f, 0.4f, 0},
      {"plain", 50, 60.5f, 0.2f, 0.15f, 0, true},
      {"plain, over the right edge", w - 3.5f, 10, 0.3f, 0.3f, 0, true},
  };
  struct Colour {
    int blend, r, g, b;
    float alpha;
  } colours[] = {
      {plat::ALPHABLEND, 255, 255, 255, 1},   {plat::ALPHABLEND, 255, 255, 255, 0.25f},
      {plat::ALPHABLEND, 200, 100, 30, 0.5f}, {plat::ALPHABLEND, 0, 255, 128, 0.75f},
      {plat::LIGHTBLEND, 255, 255, 255, 1},   {plat::LIGHTBLEND, 255, 255, 255, 0.75f},
      {plat::LIGHTBLEND, 90, 180, 255, 0.3f}, {plat::SHADEBLEND, 255, 255, 255, 1},
      {plat::SHADEBLEND, 128, 64, 255, 0.5f}, {plat::SOLIDBLEND, 255, 255, 255, 1},
      {plat::SOLIDBLEND, 10, 250, 128, 0.6f}, {plat::MASKBLEND, 255, 255, 255, 0.6f},
      {plat::MASKBLEND, 100, 100, 100, 0.4f},
  };
  // Resets to a plain 1:1 transform, white, full alpha and solid blend, so the under image is
  // copied onto the screen as it is.
  auto underPixels = [&] {
    plat::SetScale(1, 1);
    plat::SetRotation(0);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    plat::SetBlend(plat::SOLIDBLEND);
    plat::DrawImage(under.get(), 0, 0);
  };
  // `overlay`: drawn as the frame's overlay, blended in as the frame is read.
  auto check = [&](const Place& pl, const Colour& c, const std::string& what,
                   bool overlay = false) {
    // The names pass uses the real draw's scale and rotation but white, full alpha and solid
    // blend, so each covered pixel carries its texel's name unchanged.
    plat::SetScale(pl.sx, pl.sy);
    plat::SetRotation(pl.degrees);
    plat::Cls();
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    plat::SetBlend(plat::SOLIDBLEND);
    plat::DrawImage(names.get(), pl.x, pl.y);
    Pixmap taken = Screen();
    underPixels();
    Pixmap before = Screen();
    const Pixmap* texels = plat::ImagePixels(*picture, 0);
    plat::SetScale(pl.sx, pl.sy);
    plat::SetRotation(pl.degrees);
    plat::SetColor(c.r, c.g, c.b);
    plat::SetAlpha(c.alpha);
    plat::SetBlend(c.blend);
    // The rectangle takes the picture's size, so it covers the pixels the names pass marked.
    if (pl.rect) {
      plat::DrawRect(pl.x, pl.y, tw, th);
    } else if (overlay) {
      plat::DrawOverlay(picture.get(), pl.x, pl.y);
    } else {
      plat::DrawImage(picture.get(), pl.x, pl.y);
    }
    Pixmap got = Screen();
    // The drawing alpha as a rounded byte: 0.25 gives 64, 0.75 gives 191, 0.6 gives 153.
    int ca = static_cast<int>(std::lround(c.alpha * 255));
    // Mask below half alpha draws nothing, so every pixel must stay as before; at or above half it
    // draws at full alpha.
    bool skipped = c.blend == plat::MASKBLEND && c.alpha < 0.5f;
    if (c.blend == plat::MASKBLEND) ca = 255;
    int wrong = 0, covered = 0;
    std::string first;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // The names pass's alpha is dropped; red and green hold the texel as x + 1 and y + 1.
        uint32_t name = taken.Read(x, y) & 0xFFFFFF;
        uint32_t want = before.Read(x, y);
        if (name != 0 && !skipped) {
          ++covered;
          uint32_t texel =
              pl.rect ? 0xFFFFFFFFu : texels->Read((name >> 16) - 1, (name >> 8 & 0xFF) - 1);
          // The back buffer's own alpha is never read back, only what it blends into.
          uint32_t d = plat::ImagePixels(*under, 0)->Read(x, y);
          // The screen reads back opaque, so the expected value gets full alpha after blending.
          want = Blended(d, texel, c.blend, c.r, c.g, c.b, ca) | 0xFF000000u;
        }
        // wrong++ == 0 holds only for the first mismatch, so only that one is described.
        if (got.Read(x, y) != want && wrong++ == 0) {
          char buf[96];
          snprintf(buf, sizeof buf, " first at %d,%d: %08X, not %08X", x, y, got.Read(x, y), want);
          first = buf;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << what << first;
    // A case passes only if some pixel was covered or skipping was expected, so a placement that
    // missed the screen cannot pass by comparing nothing.
    EXPECT_GT(covered + skipped, 0) << what;
  };

  // Every placement meets every colour; each pair is drawn three times and, for pictures, once
  // more as an overlay.
  for (const Place& pl : places) {
    for (const Colour& c : colours) {
      std::string what = std::string(pl.what) + ", blend " + std::to_string(c.blend) + " colour " +
                         std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                         std::to_string(c.b) + " alpha " + std::to_string(c.alpha);
      // Again and again, as a picture that stays put is drawn frame after frame.
      for (int draw = 0; draw < 3; ++draw) check(pl, c, what + " draw " + std::to_string(draw));
      if (!pl.rect) check(pl, c, what + " overlay", true);
    }
  }

  // New pixels in a picture drawn the same way show at once, and so does a
  // new picture in place of a dropped one.
  const Colour overlay = {plat::ALPHABLEND, 255, 255, 255, 0.25f};
  const Colour light = {plat::LIGHTBLEND, 255, 255, 255, 0.75f};
  for (const Colour& c : {overlay, light}) {
    for (int salt : {5, 6}) {
      for (int draw = 0; draw < 3; ++draw) check(places[0], c, "before the edit");
      // The picture is edited between draws of an unchanged placement, so whatever the earlier
      // draws kept must not hide the new texels.
      Pixmap* p = plat::LockImage(*picture, 0);
      for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) p->Write(x, y, texelAt(x, y, salt));
      }
      for (int draw = 0; draw < 3; ++draw) check(places[0], c, "edited " + std::to_string(salt));
    }
    // A new picture of the same size replaces the dropped one; nothing kept from the old one may
    // show in its place.
    picture.reset();
    picture = plat::CreateImage(tw, th, 1, 0);
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) plat::LockImage(*picture, 0)->Write(x, y, texelAt(x, y, 7));
    }
    for (int draw = 0; draw < 3; ++draw) check(places[0], c, "a new picture");
  }
}

TEST_F(Gfx, MaskColourClearsOnlyPicturesWithoutAlpha) {
  Pixmap p;
  p.Resize(2, 1);
  p.Write(0, 0, 0xFFFF00FF);
  p.Write(1, 0, 0xFF00FF00);
  p.hasAlpha = false;
  // The same magenta and green pixels are saved once without alpha and once with it.
  ASSERT_TRUE(plat::SavePixmap(p, Path("rgb.png"), 6));
  p.hasAlpha = true;
  ASSERT_TRUE(plat::SavePixmap(p, Path("rgba.png"), 6));
  // Magenta matches the first pixel; only loads with MASKED compare against it.
  plat::SetMaskColor(255, 0, 255);
  struct Case {
    const char* file;
    int flags;
    bool hasAlpha;
    uint32_t first;
  } cases[] = {
      {"rgb.png", plat::MASKED, true, 0x00000000},
      {"rgb.png", 0, false, 0xFFFF00FF},
      {"rgba.png", plat::MASKED, true, 0xFFFF00FF},
      {"rgba.png", plat::MASKED | plat::FILTERED, true, 0xFFFF00FF},
  };
  // Masking turns the magenta of the file without alpha into transparent zero and gives its image
  // alpha; the file with alpha keeps its magenta, filtered or not.
  for (const Case& c : cases) {
    plat::ImagePtr image = plat::LoadImage(Path(c.file), c.flags);
    ASSERT_TRUE(image) << c.file;
    const Pixmap* f = plat::ImagePixels(*image, 0);
    EXPECT_EQ(f->hasAlpha, c.hasAlpha) << c.file << " flags " << c.flags;
    EXPECT_EQ(f->Read(0, 0), c.first) << c.file << " flags " << c.flags;
    EXPECT_EQ(f->Read(1, 0), 0xFF00FF00) << c.file << " flags " << c.flags;
  }
  // Loading as a pixel store never applies the mask.
  Pixmap raw;
  ASSERT_TRUE(plat::LoadPixmap(Path("rgb.png"), raw));
  EXPECT_FALSE(raw.hasAlpha);
  EXPECT_EQ(raw.Read(0, 0), 0xFFFF00FFu);

  // The masked pixel shows the background when drawn.
  plat::ImagePtr masked = plat::LoadImage(Path("rgb.png"), plat::MASKED);
  // Alpha blending lets the transparent masked pixel leave kBack showing.
  plat::SetBlend(plat::ALPHABLEND);
  plat::DrawImage(masked.get(), 5, 5);
  Pixmap s = Screen();
  EXPECT_EQ(s.Read(5, 5), kBack);
  EXPECT_EQ(s.Read(6, 5), 0xFF00FF00);
}

TEST_F(Gfx, StripsAreCutLeftToRightThenTopToBottom) {
  // Six 2 x 2 cells in three columns and two rows; each pixel names its cell.
  Pixmap sheet;
  sheet.Resize(6, 4);
  // Red is (cell + 1) * 30 and blue the pixel's place within its cell, so each pixel names both.
  auto cellPixel = [](int cell, int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(cell + 1) * 30 << 16 | (y * 2 + x);
  };
  // The cell is row times three plus column: pixel (4, 3) sits in row 1, column 2, so cell 5.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) sheet.Write(x, y, cellPixel(y / 2 * 3 + x / 2, x % 2, y % 2));
  }
  ASSERT_TRUE(plat::SavePixmap(sheet, Path("sheet.png"), 9));

  struct Strip {
    int first, count;
  } strips[] = {{1, 4}, {0, 6}, {5, 1}};
  for (const Strip& st : strips) {
    // The last two numbers pick the first cell and how many follow, counted left to right and then
    // down.
    plat::ImagePtr image = plat::LoadAnimImage(Path("sheet.png"), 2, 2, st.first, st.count, 0);
    ASSERT_TRUE(image) << st.first << "+" << st.count;
    ASSERT_EQ(image->FrameCount(), st.count);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    for (int f = 0; f < st.count; ++f) {
      const Pixmap* p = plat::ImagePixels(*image, f);
      // Packs width and height into one number: 2 x 2 gives 202.
      ASSERT_EQ(p->width * 100 + p->height, 202);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
          EXPECT_EQ(p->Read(x, y), cellPixel(st.first + f, x, y)) << "frame " << f;
        }
      }
    }
  }
  struct Bad {
    int cellW, cellH, first, count;
  } bad[] = {{2, 2, 3, 4}, {7, 2, 0, 1}, {2, 5, 0, 1}, {2, 2, 0, 0}, {0, 2, 0, 1}, {2, 2, -1, 1}};
  // Each bad case must fail: cells 3 to 6 run past the six cells, width 7 exceeds the 6-pixel
  // sheet, height 5 exceeds its 4 rows, and a zero count, zero width or negative first cell is
  // refused.
  for (const Bad& b : bad) {
    EXPECT_FALSE(plat::LoadAnimImage(Path("sheet.png"), b.cellW, b.cellH, b.first, b.count, 0))
        << b.cellW << "x" << b.cellH << " from " << b.first << " count " << b.count;
  }
  EXPECT_FALSE(plat::LoadAnimImage(Path("none.png"), 2, 2, 0, 1, 0));
}

TEST_F(Gfx, LockedEditsShowAtTheNextDraw) {
  plat::ImagePtr image = plat::CreateImage(3, 3, 2, 0);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->FrameCount(), 2);
  // A new image starts with alpha and every pixel zero, so drawing it shows nothing.
  EXPECT_TRUE(plat::ImagePixels(*image, 1)->hasAlpha);
  EXPECT_EQ(plat::ImagePixels(*image, 1)->Read(1, 1), 0u);  // made transparent
  // Frames run from 0 to the count minus 1; 2 and -1 give null.
  EXPECT_EQ(plat::LockImage(*image, 2), nullptr);
  EXPECT_EQ(plat::ImagePixels(*image, -1), nullptr);
  EXPECT_FALSE(plat::CreateImage(0, 3, 1, 0));

  plat::SetBlend(plat::ALPHABLEND);
  // The last argument selects frame 1.
  plat::DrawImage(image.get(), 0, 0, 1);
  EXPECT_EQ(Drawn(Screen()), 0);
  // Twice, so the second edit must replace a texture that already exists.
  for (uint32_t colour : {0xFFFF0000u, 0xFF0000FFu}) {
    // The edit must reach the next draw, and the second colour must replace what was built for the
    // first.
    plat::LockImage(*image, 1)->Write(1, 1, colour);
    plat::Cls();
    plat::DrawImage(image.get(), 0, 0, 1);
    Pixmap s = Screen();
    EXPECT_EQ(s.Read(1, 1), colour);
    EXPECT_EQ(Drawn(s), 1);
  }
  // Out-of-range pixel access reads 0 and writes nothing.
  Pixmap* p = plat::LockImage(*image, 0);
  // Column 3 is one past the 3-pixel width.
  p->Write(3, 0, 0xFFFFFFFF);
  p->Write(-1, 0, 0xFFFFFFFF);
  EXPECT_EQ(p->Read(3, 0), 0u);
  EXPECT_EQ(p->Read(0, -1), 0u);
  for (uint32_t px : p->pixels) EXPECT_EQ(px, 0u);
}

TEST_F(Gfx, PngFilesRoundTripAndBadFilesLoadNothing) {
  Pixmap p;
  p.Resize(3, 2);
  // Full, partial and zero alpha, with a colour under zero alpha, so the round trip must keep
  // every channel exactly whatever the alpha.
  const uint32_t words[6] = {0xFF102030, 0x80FFFFFF, 0x00123456,
                             0x01000000, 0xFEFDFCFB, 0xFF000000};
  for (int i = 0; i < 6; ++i) p.Write(i % 3, i / 3, words[i]);
  // Levels 0 and 9, and one beyond 9, all must save.
  for (int level : {0, 9, 42}) {
    std::string path = Path("round" + std::to_string(level) + ".png");
    ASSERT_TRUE(plat::SavePixmap(p, path, level));
    ASSERT_TRUE(plat::SavePixmap(p, path, level));  // over an existing file
    Pixmap back;
    ASSERT_TRUE(plat::LoadPixmap(path, back));
    EXPECT_TRUE(back.hasAlpha);
    EXPECT_EQ(back.width * 100 + back.height, 302);
    EXPECT_EQ(back.pixels, p.pixels) << "level " << level;
  }
  // Saving, and saving over a file, must leave nothing with .tmp in its name in the folder.
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
  // A save into an absent folder fails without creating that folder.
  EXPECT_FALSE(plat::SavePixmap(p, Path("missing/folder.png"), 9));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  // An empty Pixmap has nothing to save, so the save fails.
  EXPECT_FALSE(plat::SavePixmap(Pixmap(), Path("empty.png"), 9));

  // Palette with transparency, 16-bit grey and grey with alpha all become ARGB.
  const unsigned char palette[] = {
      137, 80, 78,  71, 13,  10,  26,  10,  0,   0,  0,   13,  73,  72,  68,  82,  0,
      0,   0,  2,   0,  0,   0,   1,   8,   3,   0,  0,   0,   195, 252, 143, 184, 0,
      0,   0,  6,   80, 76,  84,  69,  255, 0,   0,  0,   255, 0,   210, 135, 239, 113,
      0,   0,  0,   2,  116, 82,  78,  83,  255, 64, 147, 107, 113, 218, 0,   0,   0,
      11,  73, 68,  65, 84,  120, 218, 99,  96,  96, 4,   0,   0,   4,   0,   2,   44,
      222, 72, 173, 0,  0,   0,   0,   73,  69,  78, 68,  174, 66,  96,  130};
  const unsigned char grey16[] = {
      137, 80,  78, 71,  13, 10,  26,  10, 0,  0,  0,   13,  73,  72,  68,  82, 0,  0,
      0,   3,   0,  0,   0,  1,   16,  0,  0,  0,  0,   110, 27,  151, 43,  0,  0,  0,
      15,  73,  68, 65,  84, 120, 218, 99, 96, 96, 248, 255, 191, 161, 1,   0,  8,  128,
      2,   255, 30, 252, 32, 245, 0,   0,  0,  0,  73,  69,  78,  68,  174, 66, 96, 130};
  const unsigned char greyAlpha[] = {
      137, 80,  78,  71,  13,  10, 26, 10,  0,   0,  0,  13,  73,  72,  68, 82,  0,
      0,   0,   1,   0,   0,   0,  1,  8,   4,   0,  0,  0,   181, 28,  12, 2,   0,
      0,   0,   11,  73,  68,  65, 84, 120, 218, 99, 80, 152, 0,   0,   0,  211, 0,
      177, 191, 189, 236, 251, 0,  0,  0,   0,   73, 69, 78,  68,  174, 66, 96,  130};
  struct Fixture {
    const char* name;
    const unsigned char* bytes;
    size_t size;
    bool hasAlpha;
    std::vector<uint32_t> pixels;
  } fixtures[] = {
      {"palette", palette, sizeof palette, true, {0xFFFF0000, 0x4000FF00}},
      {"grey16", grey16, sizeof grey16, false, {0xFF000000, 0xFFFFFFFF, 0xFF808080}},
      {"greyAlpha", greyAlpha, sizeof greyAlpha, true, {0x90202020}},
  };
  // Each fixture is written out as raw bytes and must load with the listed alpha flag and ARGB
  // words.
  for (const Fixture& f : fixtures) {
    std::ofstream(Path(f.name), std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bytes), static_cast<std::streamsize>(f.size));
    Pixmap got;
    ASSERT_TRUE(plat::LoadPixmap(Path(f.name), got)) << f.name;
    EXPECT_EQ(got.hasAlpha, f.hasAlpha) << f.name;
    EXPECT_EQ(got.pixels, f.pixels) << f.name;
  }

  // Missing, not a picture, cut short: nothing loads and nothing breaks.
  std::string whole;
  {
    std::ifstream in(Path("round9.png"), std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Half of a valid file, cut partway through.
  std::ofstream(Path("short.png"), std::ios::binary) << whole.substr(0, whole.size() / 2);
  std::ofstream(Path("text.png")) << "not a picture";
  for (const char* name : {"nothing.png", "short.png", "text.png"}) {
    Pixmap none;
    EXPECT_FALSE(plat::LoadPixmap(Path(name), none)) << name;
    // LoadImage fails on the same files, with MASKED too, and returns an empty pointer.
    EXPECT_FALSE(plat::LoadImage(Path(name), plat::MASKED)) << name;
  }
}

TEST_F(Gfx, FlipKeepsThePresentedFrameAndAdvancesTheClock) {
  int start = plat::Millisecs();
  plat::SetColor(255, 0, 0);
  plat::DrawRect(1, 2, 3, 4);
  plat::Flip();
  // A reference to the kept frame; the checks after later flips read the same reference and expect
  // it to show those flips.
  const Pixmap& last = plat::LastFrame();
  ASSERT_EQ(last.width * 1000 + last.height, 64 * 1000 + 48);
  EXPECT_EQ(last.Read(1, 2), 0xFFFF0000);
  // Column 4 is one past the 3-pixel-wide rectangle drawn at x = 1.
  EXPECT_EQ(last.Read(4, 2), kBack);
  // The next frame's drawing does not touch the kept one until its own flip.
  plat::SetClsColor(0, 0, 0);
  plat::Cls();
  EXPECT_EQ(last.Read(1, 2), 0xFFFF0000);
  // Fifty-nine more flips make sixty in all, after which the virtual clock has moved exactly 1000
  // ms.
  for (int i = 1; i < 60; ++i) plat::Flip();
  EXPECT_EQ(plat::Millisecs(), start + 1000);
  // The flips presented the black Cls, so the kept frame now shows black where the red was.
  EXPECT_EQ(last.Read(1, 2), 0xFF000000);
  std::vector<float> intervals;
  plat::FrameIntervals(intervals);
  EXPECT_TRUE(intervals.empty());  // headless frames are not paced
}

TEST_F(Gfx, FullScreenIsTheLogicalSizeHeadless) {
  plat::Shutdown();
  Open(640, 480, true);
  EXPECT_TRUE(plat::GraphicsOpen());
  EXPECT_EQ(plat::GraphicsWidth(), 640);
  EXPECT_EQ(plat::GraphicsHeight(), 480);
  EXPECT_EQ(plat::RendererName(), "software");
  // The origin shifts drawing, so the 1 x 1 rectangle at (0, 0) lands at (26, 16) and is the only
  // drawn pixel.
  plat::SetOrigin(26, 16);
  plat::SetColor(0, 255, 0);
  plat::DrawRect(0, 0, 1, 1);
  plat::Flip();
  ASSERT_EQ(plat::LastFrame().width * 1000 + plat::LastFrame().height, 640 * 1000 + 480);
  EXPECT_EQ(plat::LastFrame().Read(26, 16), 0xFF00FF00);
  EXPECT_EQ(Drawn(plat::LastFrame()), 1);
  // Opening again replaces the screen.
  ASSERT_TRUE(plat::OpenGraphics(588, 448, false));
  EXPECT_EQ(plat::GraphicsWidth() * 1000 + plat::GraphicsHeight(), 588 * 1000 + 448);
  // A zero width fails and leaves graphics closed rather than the earlier screen open.
  EXPECT_FALSE(plat::OpenGraphics(0, 448, false));
  EXPECT_FALSE(plat::GraphicsOpen());
}

// The picture in a window or on a screen of any size: centred, its aspect
// kept, by whole numbers where one fits (when asked), else as large as fits.
TEST(PicturePlacement, WholeNumbersWhereTheyFitElseTheLargestFit) {
  struct Case {
    int ow, oh;
    bool whole;
    plat::detail::PictureBox box;
  } cases[] = {
      {588, 448, true, {0, 0, 588, 448}},        // the window as opened
      {1176, 896, true, {0, 0, 1176, 896}},      // --scale 2
      {800, 600, true, {106, 76, 588, 448}},     // resized a little: once, in black
      {1300, 900, true, {62, 2, 1176, 896}},     // room for twice
      {1300, 700, true, {356, 126, 588, 448}},   // twice fits across only
      {400, 300, true, {3, 0, 394, 300}},        // smaller than once: as large as fits
      {1024, 768, false, {8, 0, 1008, 768}},     // full screen, as large as fits
      {1280, 1024, false, {0, 24, 1280, 975}},   //
      {1920, 1080, true, {372, 92, 1176, 896}},  // full screen, whole numbers
      {588, 2000, true, {0, 776, 588, 448}},     // a tall narrow window
  };
  // 800 x 600 holds 588 x 448 once, centred at ((800 - 588) / 2, (600 - 448) / 2) = (106, 76).
  // Fitting 1024 x 768 scales by 768 / 448, giving width 1008 and x = 8; 1280 x 1024 scales by
  // 1280 / 588, height 975.2 rounds to 975 and y = 24. 1300 x 700 cannot hold 896 rows, so once,
  // at (356, 126).
  for (const Case& c : cases) {
    plat::detail::PictureBox b = plat::detail::PlacePicture(c.ow, c.oh, 588, 448, c.whole);
    EXPECT_EQ(std::vector<int>({b.x, b.y, b.w, b.h}),
              std::vector<int>({c.box.x, c.box.y, c.box.w, c.box.h}))
        << c.ow << " x " << c.oh << (c.whole ? " whole" : " fit");
  }
}

TEST(PicturePlacement, TheWindowScaleIsHeldToTheDesktop) {
  struct Case {
    int asked, uw, uh, scale;
  } cases[] = {
      {2, 1024, 768, 1},  {3, 1920, 1080, 2}, {2, 1920, 1200, 2},
      {8, 2560, 1440, 3}, {1, 320, 200, 1},   {3, 1764, 1344, 3},
  };
  // The largest whole scale up to the asked one whose window fits the desktop, never below 1:
  // asked 3 on 1920 x 1080, three times is 1764 x 1344, too tall, so 2; 1764 x 1344 holds three
  // times exactly; 320 x 200 still gets 1.
  for (const Case& c : cases) {
    EXPECT_EQ(plat::detail::FittingScale(c.asked, 588, 448, c.uw, c.uh), c.scale)
        << c.asked << " on " << c.uw << " x " << c.uh;
  }
}

// A switch between a window and the full screen resizes the back buffer and
// keeps the picture on it, centred.
TEST_F(Gfx, SwitchingTheDisplayKeepsThePictureCentred) {
  plat::SetColor(255, 0, 0);
  plat::DrawRect(0, 0, 1, 1);
  // The 64 x 48 picture is centred on the 80 x 60 buffer at (8, 6), so the red pixel drawn at (0,
  // 0) moves there and the border is black.
  ASSERT_TRUE(plat::SwitchDisplay(80, 60, true));
  EXPECT_EQ(plat::GraphicsWidth() * 1000 + plat::GraphicsHeight(), 80 * 1000 + 60);
  Pixmap s = Screen();
  EXPECT_EQ(s.Read(8, 6), 0xFFFF0000);
  EXPECT_EQ(s.Read(9, 6), kBack);
  EXPECT_EQ(s.Read(0, 0), 0xFF000000);
  ASSERT_TRUE(plat::SwitchDisplay(64, 48, false));
  // Switching back puts the picture at the origin again.
  EXPECT_EQ(Screen().Read(0, 0), 0xFFFF0000);
  plat::Flip();
  EXPECT_EQ(plat::LastFrame().width * 1000 + plat::LastFrame().height, 64 * 1000 + 48);
  // A failed switch keeps the current size.
  EXPECT_FALSE(plat::SwitchDisplay(0, 48, true));
  EXPECT_EQ(plat::GraphicsWidth(), 64);
}

TEST_F(Gfx, OvalsFillTheirBoxAndLinesTheirWidth) {
  plat::SetBlend(plat::SOLIDBLEND);
  plat::SetColor(255, 255, 255);
  // Box 20 x 12 at (10, 10) with centre (20, 16); the filled area should be near pi * 10 * 6,
  // about 188, within 12, and nothing outside the box.
  plat::DrawOval(10, 10, 20, 12);
  Pixmap s = Screen();
  EXPECT_EQ(s.Read(20, 16), 0xFFFFFFFF);
  EXPECT_EQ(s.Read(10, 10), kBack);
  EXPECT_EQ(s.Read(29, 21), kBack);
  int inside = 0, outside = 0;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      bool drawn = s.Read(x, y) != kBack;
      bool inBox = x >= 10 && x < 30 && y >= 10 && y < 22;
      (inBox ? inside : outside) += drawn;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_NEAR(inside, M_PI * 10 * 6, 12);

  struct Line {
    float x1, y1, x2, y2, width;
    int left, top, right, bottom;  // the pixels it must cover, nothing else
  } lines[] = {
      {5, 20, 25, 20, 1, 5, 20, 25, 21},
      {5, 20, 25, 20, 3, 5, 19, 25, 22},
      {30, 5, 30, 15, 1, 30, 5, 31, 15},
      {30, 15, 30, 5, 1, 30, 5, 31, 15},
  };
  // A width-1 line at y = 20 covers only row 20 and width 3 rows 19 to 21; the end column 25 and
  // end row 15 are left out, and drawing from either end covers the same pixels.
  for (const Line& l : lines) {
    plat::Cls();
    plat::SetLineWidth(l.width);
    plat::DrawLine(l.x1, l.y1, l.x2, l.y2);
    Pixmap t = Screen();
    int wrong = 0;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        bool want = x >= l.left && x < l.right && y >= l.top && y < l.bottom;
        wrong += want != (t.Read(x, y) != kBack);
      }
    }
    EXPECT_EQ(wrong, 0) << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2 << " width "
                        << l.width;
  }
  // A thin slanted line leaves no column out, turned as it is.
  plat::Cls();
  plat::SetLineWidth(1);
  plat::DrawLine(4, 4, 40, 20);
  Pixmap t = Screen();
  // Columns 5 to 39 between the ends must each hold one or two drawn pixels: no gap and no thick
  // spot.
  for (int x = 5; x < 40; ++x) {
    int drawn = 0;
    for (int y = 0; y < t.height; ++y) drawn += t.Read(x, y) != kBack;
    EXPECT_GE(drawn, 1) << "column " << x;
    EXPECT_LE(drawn, 2) << "column " << x;
  }
}

TEST_F(Gfx, AnOverlayLiesOverTheFrameUntilClsOrFlip) {
  plat::ImagePtr glass = plat::CreateImage(20, 10, 1, 0);
  for (uint32_t& px : plat::LockImage(*glass, 0)->pixels) px = 0x80FFFFFFu;
  plat::SetBlend(plat::ALPHABLEND);
  plat::DrawOverlay(glass.get(), 30, 20);
  plat::SetColor(255, 0, 0);
  plat::DrawRect(32, 22, 4, 4);  // drawn after it, shown under it
  plat::SetColor(255, 255, 255);
  uint32_t under = Screen().Read(33, 23);
  // Half-alpha white over red: red stays 255, while green and blue become Mul(255, 128) = 128,
  // hence 0xFFFF8080.
  EXPECT_EQ(under, 0xFFFF8080u);
  Pixmap part;  // a read of part of it sees the overlay where it lies
  // The read starts at (28, 21), so column 1 of part is screen x 29, left of the overlay, and
  // column 2 is x 30, its first column.
  ASSERT_TRUE(plat::ReadPixels(28, 21, 4, 2, part));
  EXPECT_EQ(part.Read(1, 0), kBack);
  EXPECT_EQ(part.Read(2, 0), Screen().Read(30, 21));
  EXPECT_NE(part.Read(2, 0), kBack);
  plat::Flip();
  EXPECT_EQ(plat::LastFrame().Read(33, 23), under);
  // Gone with the flip: the back buffer itself never had it.
  EXPECT_EQ(Screen().Read(33, 23), 0xFFFF0000u);
  plat::DrawOverlay(glass.get(), 30, 20);
  // Cls also drops an overlay drawn before it.
  plat::Cls();
  EXPECT_EQ(Drawn(Screen()), 0);
}

TEST_F(Gfx, GrabbedAndReadPixelsAreTheBackBuffer) {
  plat::SetColor(255, 0, 0);
  plat::DrawRect(4, 4, 3, 3);
  plat::SetOrigin(2, 1);  // the grab takes the drawing position, like a draw
  plat::ImagePtr image = plat::CreateImage(6, 6, 1, 0);
  // The grab's top-left is the origin plus (1, 2), screen (3, 3), so the red rectangle from (4, 4)
  // starts at the image's (1, 1).
  plat::GrabImage(*image, 1, 2);
  const Pixmap* f = plat::ImagePixels(*image, 0);
  Pixmap s = Screen();
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(f->Read(x, y), s.Read(3 + x, 3 + y)) << x << "," << y;
  }
  EXPECT_EQ(f->Read(1, 1), 0xFFFF0000);

  // The grabbed frame draws what was grabbed.
  plat::SetOrigin(0, 0);
  plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(255, 255, 255);
  plat::DrawImage(image.get(), 40, 30);
  // Drawn at (40, 30), the image's red (1, 1) lands at (41, 31).
  EXPECT_EQ(Screen().Read(41, 31), 0xFFFF0000);

  // Off the screen reads as nothing; on it, opaque.
  Pixmap part;
  // The read spans (-2, -2) to (1, 1): its first two rows and columns lie off screen and read 0,
  // and part's (2, 2) is screen (0, 0).
  ASSERT_TRUE(plat::ReadPixels(-2, -2, 4, 4, part));
  EXPECT_FALSE(part.hasAlpha);
  EXPECT_EQ(part.Read(0, 0), 0u);
  EXPECT_EQ(part.Read(1, 3), 0u);
  EXPECT_EQ(part.Read(2, 2), kBack);
  // A zero-width read fails.
  EXPECT_FALSE(plat::ReadPixels(0, 0, 0, 4, part));
}

TEST_F(Gfx, TrueTypeTextDrawsInTheDrawingColourWithinItsMetrics) {
  if (!fs::exists(kFontPath)) GTEST_SKIP() << "no " << kFontPath;
  EXPECT_FALSE(plat::LoadFont(Path("none.ttf"), 16, true));
  // A size of 0 fails.
  EXPECT_FALSE(plat::LoadFont(kFontPath, 0, true));
  for (bool smooth : {true, false}) {
    plat::FontPtr font = plat::LoadFont(kFontPath, 16, smooth);
    ASSERT_TRUE(font);
    plat::SetFont(font);
    EXPECT_GE(plat::FontHeight(), 16);
    EXPECT_LE(plat::FontHeight(), 24);
    int m = plat::TextWidth("M");
    EXPECT_GT(m, 0);
    EXPECT_EQ(plat::TextWidth("MMMM"), 4 * m);  // a fixed-pitch face
    EXPECT_EQ(plat::TextWidth(""), 0);

    plat::Cls();
    plat::SetBlend(plat::SOLIDBLEND);  // text blends its glyph edges whatever the mode
    plat::SetColor(255, 200, 0);
    plat::DrawText("HI", 5, 5);
    Pixmap s = Screen();
    int drawn = 0, full = 0, outside = 0;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        uint32_t px = s.Read(x, y);
        if (px == kBack) continue;
        ++drawn;
        // 0xFFFFC800 is the drawing colour (255, 200, 0) at full alpha; other drawn values are
        // smoothed glyph edges.
        full += px == 0xFFFFC800;
        // Any drawn pixel outside the text width by font height box at (5, 5) counts against the
        // metrics.
        outside += x < 5 || x >= 5 + plat::TextWidth("HI") || y < 5 || y >= 5 + plat::FontHeight();
      }
    }
    EXPECT_GT(full, 10) << "smooth " << smooth;
    EXPECT_EQ(outside, 0) << "smooth " << smooth;
    if (!smooth) {
      EXPECT_EQ(full, drawn);  // no edge shades without smoothing
    }
  }
}

TEST_F(Gfx, ImagesOutliveARestartOfTheGraphics) {
  plat::ImagePtr image = plat::CreateImage(2, 2, 1, 0);
  plat::LockImage(*image, 0)->Write(0, 0, 0xFF00FF00);
  // Each image is drawn once before Shutdown, so the renderer has made a texture for it.
  plat::DrawImage(image.get(), 0, 0);
  plat::ImagePtr dropped = plat::CreateImage(2, 2, 1, 0);
  plat::DrawImage(dropped.get(), 0, 0);
  plat::Shutdown();
  dropped.reset();  // its texture went with the renderer
  Open(64, 48, false);
  // After reopening, the image that was kept must draw its pixels again.
  plat::DrawImage(image.get(), 3, 3);
  EXPECT_EQ(Screen().Read(3, 3), 0xFF00FF00);
}

TEST_F(Gfx, SteadyDrawingAllocatesNothing) {
  plat::ImagePtr image = plat::CreateImage(8, 8, 2, plat::FILTERED);
  // Without the font file, SetFont gets a null pointer and the frames run with no loaded font.
  plat::FontPtr font = fs::exists(kFontPath) ? plat::LoadFont(kFontPath, 12, true) : nullptr;
  plat::SetFont(font);
  auto frame = [&] {
    plat::Cls();
    plat::SetScale(2.299f, 2);
    plat::SetRotation(15);
    plat::DrawImage(image.get(), 10, 10, 1);
    plat::DrawRect(5, 5, 3, 3);
    plat::DrawOval(20, 20, 10, 6);
    plat::DrawLine(0, 0, 30, 20);
    plat::DrawText("score 1200", 2, 30);
    plat::Flip();
  };
  // The first frame is left out of the count, so one-time work such as building textures or glyphs
  // may allocate.
  frame();
  size_t before = allocations.load();
  for (int i = 0; i < 10; ++i) frame();
  // The ten further frames must not call the counting operator new at all.
  EXPECT_EQ(allocations.load(), before);
}

}  // namespace
