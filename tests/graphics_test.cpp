// Picture loading, the graphics sets and the rider colour editor's files.
#include "world/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "common/flow.h"
#include "common/pictures.h"
#include "common/sound.h"
#include "common/units.h"
#include "persist/colours.h"
#include "persist/settings.h"
#include "present/decor.h"
#include "shell/headless.h"
#include "support/game_folder.h"
#include "world/clock.h"

namespace {

using pictures::Key1;
using pictures::Key2;
using pictures::Key3;

int CountPixels(const plat::Pixmap& p, uint32_t argb) {
  int n = 0;
  for (uint32_t pixel : p.pixels) n += pixel == argb;
  return n;
}

plat::Pixmap Load(const std::string& path) {
  plat::Pixmap p;
  EXPECT_TRUE(plat::LoadPixmap(path, p)) << path;
  return p;
}

}  // namespace

class GraphicsTest : public ::testing::Test {
 protected:
  ScratchGameFolder folder_;
  HeadlessGame game_;
};

TEST_F(GraphicsTest, PickingAColourRepaintsTheSlotsKeyColourOfTheSwatch) {
  // Player 2's second and third slots sit on the opposite key colours.
  struct Case {
    int player, slot;
    uint32_t key;
  };
  const Case cases[] = {{0, 0, Key1}, {0, 1, Key2}, {0, 2, Key3},
                        {1, 0, Key1}, {1, 1, Key3}, {1, 2, Key2}};
  for (const Case& c : cases) {
    std::string n = std::to_string(c.player + 1);
    plat::Pixmap master = Load("gfx/rider" + n + "pd.png");
    ASSERT_GT(CountPixels(master, c.key), 0);
    Flow.ColorSlot = c.slot;
    PickRiderColour(c.player, 0, 0, true);  // start from the master swatch
    EXPECT_EQ(Flow.PickedColor, Settings.RiderColor1[c.player]);
    EXPECT_TRUE(RiderPalPixmaps[c.player].pixels == master.pixels);

    PickRiderColour(c.player, 0, 0, false);  // the palette's first swatch
    uint32_t picked = Flow.PickedColor;
    ASSERT_EQ(picked, plat::ImagePixels(*PalImage, 0)->Read(0, 0));
    const plat::Pixmap& swatch = RiderPalPixmaps[c.player];
    for (size_t i = 0; i < master.pixels.size(); ++i) {
      uint32_t expected = master.pixels[i] == c.key ? picked : master.pixels[i];
      ASSERT_EQ(swatch.pixels[i], expected) << "player " << c.player << " slot " << c.slot;
    }
  }
}

TEST_F(GraphicsTest, FindingAPaletteColourMovesTheCursorOnlyToGridPixels) {
  const plat::Pixmap& palette = *plat::ImagePixels(*PalImage, 0);
  ASSERT_GE(palette.width, 30);
  uint32_t onGrid = palette.Read(20, 10);
  FindPaletteColour(onGrid);
  // The first grid pixel of that colour wins; it may come before (20, 10).
  bool found = false;
  for (int y = 0; y < palette.height && !found; y += 10) {
    for (int x = 0; x < palette.width && !found; x += 10) {
      if (palette.Read(x, y) != onGrid) continue;
      found = true;
      EXPECT_EQ(Flow.SelY, static_cast<int>(y * ScaleY) + 252);
      EXPECT_EQ(Flow.SelX, x == 0 ? 126 : static_cast<int>(x * ScaleX) + 127);
    }
  }
  Flow.SelX = 1;
  Flow.SelY = 2;
  FindPaletteColour(0x12345678);  // on no swatch
  EXPECT_EQ(Flow.SelX, 1);
  EXPECT_EQ(Flow.SelY, 2);
}

TEST_F(GraphicsTest, SavingColoursRewritesTheRiderFromItsMasterAndReloads) {
  Settings.RiderColor1[1] = 0xff102030;
  Settings.RiderColor2[1] = 0xff405060;
  Settings.RiderColor3[1] = 0xff708090;
  plat::Pixmap master = Load("gfx/rider2d.png");
  std::string masterBytes = ReadBytes("gfx/rider2d.png");
  SaveRiderColours(1);

  plat::Pixmap sheet = Load("gfx/rider2.png");
  ASSERT_EQ(sheet.pixels.size(), master.pixels.size());
  for (size_t i = 0; i < master.pixels.size(); ++i) {
    uint32_t m = master.pixels[i];
    uint32_t expected = m == Key1   ? 0xff102030u
                        : m == Key2 ? 0xff708090u
                        : m == Key3 ? 0xff405060u
                                    : m;
    ASSERT_EQ(sheet.pixels[i], expected) << i;
  }
  EXPECT_EQ(ReadBytes("gfx/rider2d.png"), masterBytes);  // masters are never written

  // The rise picture is frame 6 of the new sheet, and the game shows the new sheet.
  plat::Pixmap rise = Load("gfx/rider2r.png");
  const plat::Pixmap& frame6 = *plat::ImagePixels(*RiderImages[1], pictures::RiseFrame);
  EXPECT_TRUE(rise.pixels == frame6.pixels);
  EXPECT_GT(CountPixels(frame6, 0xff102030), 0);
}

TEST_F(GraphicsTest, SwitchingTheGraphicsSetReloadsSetPicturesFromItsFolder) {
  plat::Pixmap standardWorld = *plat::ImagePixels(*WorldImage, 0);
  plat::Pixmap standardWater = *plat::ImagePixels(*WaterImage, 0);
  Settings.GfxSet = 1;
  LoadGraphics(Flow.FilterInUse);
  plat::ImagePtr alternative =
      plat::LoadAnimImage(std::string("gfx/jpn/") + pictures::World.File, pictures::World.W,
                          pictures::World.H, 0, pictures::World.Frames, plat::MASKED);
  ASSERT_TRUE(alternative);
  EXPECT_TRUE(plat::ImagePixels(*WorldImage, 0)->pixels == alternative->frames[0].pixels);
  EXPECT_FALSE(plat::ImagePixels(*WorldImage, 0)->pixels == standardWorld.pixels);
  // Pictures outside the sets stay the same.
  EXPECT_TRUE(plat::ImagePixels(*WaterImage, 0)->pixels == standardWater.pixels);
}

// Start-up reads each of its pictures once: every one of the game's but the
// colour screen's masters, read only when it picks or saves a colour.
TEST(GraphicsStartUp, EveryPictureIsDecodedOnce) {
  ScratchGameFolder folder;
  int before = plat::PicturesDecoded();
  HeadlessGame game;
  auto masters =
      std::find(std::begin(pictures::All), std::end(pictures::All), &pictures::RiderPalMaster[0]);
  EXPECT_EQ(plat::PicturesDecoded() - before, masters - std::begin(pictures::All));
}

// A window's start-up loads the title's pictures, shows the title, then the
// rest: together they read each picture once and load what one load does.
TEST_F(GraphicsTest, TheTitleFirstAndThenTheRestLoadWhatOneLoadDoes) {
  for (int filter : {0, 1}) {
    SCOPED_TRACE(filter);
    int before = plat::PicturesDecoded();
    LoadGraphics(filter);
    int whole = plat::PicturesDecoded() - before;
    uint64_t collided = CollisionPicturesDigest();
    const plat::Pixmap world = *plat::ImagePixels(*WorldImage, 0);

    before = plat::PicturesDecoded();
    LoadGraphics(filter, false, true);
    for (const plat::ImagePtr* drawn : {&TitleImage, &FontImage, &EggImage, &CrtImage}) {
      EXPECT_TRUE(*drawn);
    }
    EXPECT_TRUE(RiderImages[0] && RiderImages[1]);
    EXPECT_FALSE(WorldImage);
    EXPECT_FALSE(MenuFont);
    EXPECT_LT(plat::PicturesDecoded() - before, whole / 2);
    LoadRestOfGraphics();
    LoadRestOfGraphics();  // nothing is left for a second call
    EXPECT_EQ(plat::PicturesDecoded() - before, whole);
    EXPECT_EQ(CollisionPicturesDigest(), collided);
    EXPECT_TRUE(plat::ImagePixels(*WorldImage, 0)->pixels == world.pixels);
    EXPECT_EQ(WorldImage->flags, plat::MASKED | (filter == 1 ? plat::FILTERED : 0));
    EXPECT_FLOAT_EQ(ParticleImage->handleX, ParticleImage->width / 2);
    EXPECT_TRUE(MenuFont);
  }
}

// The font shown on the "Loading" frame serves the load after it, as it is or,
// with the filter on, as the same pixels drawn filtered; a later reload reads
// the file again.
TEST_F(GraphicsTest, TheLoadingFrameFontServesTheLoadAfterIt) {
  for (int filter : {0, 1}) {
    SCOPED_TRACE(filter);
    LoadFontImage(plat::MASKED);
    plat::ImagePtr early = FontImage;
    ASSERT_TRUE(early);
    int before = plat::PicturesDecoded();
    LoadGraphics(filter);
    int first = plat::PicturesDecoded() - before;
    ASSERT_TRUE(FontImage);
    EXPECT_EQ(FontImage == early, filter == 0);
    EXPECT_EQ(FontImage->flags, plat::MASKED | (filter == 1 ? plat::FILTERED : 0));
    ASSERT_EQ(FontImage->FrameCount(), early->FrameCount());
    for (int f = 0; f < early->FrameCount(); ++f) {
      ASSERT_TRUE(FontImage->frames[f].pixels == early->frames[f].pixels) << f;
    }
    before = plat::PicturesDecoded();
    LoadGraphics(filter);
    EXPECT_EQ(plat::PicturesDecoded() - before, first + 1);
    EXPECT_NE(FontImage, early);
  }
}

TEST_F(GraphicsTest, ReloadingWithAMissingPictureLeavesItEmpty) {
  ASSERT_TRUE(plat::DeleteFile("gfx/egg.png"));
  LoadGraphics(1);
  EXPECT_FALSE(EggImage);
  EXPECT_TRUE(WorldImage);
  EXPECT_EQ(Flow.FilterInUse, 1);
  game_.RunFrames(2);  // nothing draws a missing picture
}

TEST_F(GraphicsTest, ChampionBannerAndBorderAnimateOnTheirOwnClocks) {
  Decor.ChampFrame = Decor.BorderPhase = 0;
  Decor.ChampAnimTime = Decor.BorderTime = GameClock();
  int banner = 0, border = 0;
  for (int i = 0; i < 60; ++i) {  // one second
    int champ = Decor.ChampFrame, phase = Decor.BorderPhase;
    DrawChampionFrame();
    banner += Decor.ChampFrame != champ;
    border += Decor.BorderPhase != phase;
    plat::AdvanceVirtualClock(1000.0 / 60);
    TickClock(plat::Millisecs());
  }
  // A step once more than 119 ms (199 ms) have passed: every 8 (13) frames.
  EXPECT_EQ(banner, 7);
  EXPECT_EQ(border, 4);
}
