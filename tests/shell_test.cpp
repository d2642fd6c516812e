// Start-up, the frame loop's common tail, the game clock and effects.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "arena/graphics.h"
#include "common/clock.h"
#include "common/defaults.h"
#include "common/flow.h"
#include "common/sound.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "shell/headless.h"
#include "shell/ingame.h"
#include "support/alloc_counter.h"
#include "support/game_folder.h"

namespace {

int Channel(uint32_t argb, int shift) {
  return static_cast<int>((argb >> shift) & 0xFF);
}

// Sum over all pixels of the difference of two frames in one channel.
long Difference(const plat::Pixmap& a, const plat::Pixmap& b) {
  long total = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      total += std::abs(Channel(a.pixels[i], shift) - Channel(b.pixels[i], shift));
    }
  }
  return total;
}

void WriteSettings(int fullScreen, int crt) {
  std::string bytes;
  for (int32_t v : {8, 6, 0, crt, fullScreen}) plat::PutInt32LE(bytes, v);
  for (int p = 0; p < 2; ++p) {
    plat::PutInt32LE(bytes, static_cast<int32_t>(defaults::RiderColor1[p]));
    plat::PutInt32LE(bytes, static_cast<int32_t>(defaults::RiderColor2[p]));
    plat::PutInt32LE(bytes, static_cast<int32_t>(defaults::RiderColor3[p]));
  }
  plat::PutInt32LE(bytes, 0);
  WriteBytes("vexlan.cfg", bytes);
}

}  // namespace

class ShellTest : public ::testing::Test {
 protected:
  ScratchGameFolder folder_;
};

TEST_F(ShellTest, StartUpLoadsEveryPictureWithItsCellSizeAndFrameCount) {
  HeadlessGame game;
  struct Expect {
    const char* name;
    const plat::ImagePtr& image;
    int w, h, frames;
  };
  const Expect table[] = {
      {"rider1", RiderImages[0], 16, 24, 20},
      {"rider2", RiderImages[1], 16, 24, 20},
      {"rider1r", RiderRiseImages[0], 16, 24, 1},
      {"rider2r", RiderRiseImages[1], 16, 24, 1},
      {"title", TitleImage, 256, 224, 1},
      {"world", WorldImage, 256, 224, 14},
      {"water", WaterImage, 256, 224, 3},
      {"font", FontImage, 8, 8, 64},
      {"egg", EggImage, 8, 8, 4},
      {"bounder", BounderImage, 16, 24, 14},
      {"hunter", HunterImage, 16, 24, 14},
      {"shadow", ShadowImage, 16, 24, 14},
      {"burst", BurstImage, 13, 13, 3},
      {"points", PointsImage, 15, 6, 5},
      {"hatched", HatchedImage, 8, 14, 4},
      {"mount", MountImage, 16, 16, 12},
      {"mounts", MountsImage, 16, 16, 12},
      {"flame", FlameImage, 8, 16, 3},
      {"pter", PterImage, 24, 16, 10},
      {"gold", GoldImage, 24, 16, 10},
      {"champ", ChampImage, 266, 14, 7},
      {"champ2", Champ2Image, 266, 14, 7},
      {"burst2", Burst2Image, 13, 13, 3},
      {"spark2", SparkImage, 8, 8, 27},
      {"rock", RockImage, 16, 16, 4},
      {"menu", MenuImage, 96, 48, 2},
      {"ice2", IcicleImage, 6, 12, 3},
      {"comet", CometImage, 16, 16, 4},
      {"star", StarImage, 64, 64, 1},
  };
  for (const Expect& e : table) {
    ASSERT_TRUE(e.image) << e.name;
    EXPECT_EQ(e.image->width, e.w) << e.name;
    EXPECT_EQ(e.image->height, e.h) << e.name;
    EXPECT_EQ(e.image->FrameCount(), e.frames) << e.name;
  }
  // Single pictures: present, and the CRT picture maps onto the play area.
  for (const plat::ImagePtr* single : {&ParticleImage, &WarpImage, &PalImage, &RainImage}) {
    EXPECT_TRUE(*single);
  }
  ASSERT_TRUE(CrtImage);
  EXPECT_NEAR(CrtImage->width * 0.368f, 588, 1.5);
  EXPECT_NEAR(CrtImage->height * 0.3735f, 448, 1.5);
  EXPECT_FLOAT_EQ(ParticleImage->handleX, ParticleImage->width / 2);
  EXPECT_TRUE(MenuFont);
  for (int p = 0; p < 2; ++p) EXPECT_GT(RiderPalPixmaps[p].width, 0);
  for (const plat::SoundPtr* sound : {&SndSpawn, &SndFlap, &SndSpark, &Song1, &Song4}) {
    EXPECT_TRUE(*sound);
  }
  EXPECT_GE(plat::SoundLength(Song1.get()), 30000);
  EXPECT_TRUE(plat::ChannelPlaying(MusicChannel));  // the title song
}

TEST(StartUp, MissingAssetEndsStartUpNamingTheFile) {
  namespace fs = std::filesystem;
  for (const char* file : {"gfx/world.png", "sfx/flap.wav", "ogg/song3.ogg", "ackfont.ttf"}) {
    ScratchGameFolder folder;
    // Sounds and songs are links to the build's folder: make a private copy
    // before taking a file away.
    std::string sub = fs::path(file).parent_path().string();
    if (sub == "sfx" || sub == "ogg") {
      fs::remove(sub);
      fs::copy(fs::path(VEXLAN_GAME_DIR) / sub, sub, fs::copy_options::recursive);
    }
    ASSERT_TRUE(plat::DeleteFile(file)) << file;
    EXPECT_EXIT({ HeadlessGame game; }, ::testing::ExitedWithCode(1),
                std::string("vexlan: cannot load ") + file + "\n");
  }
}

TEST_F(ShellTest, PausedTimeDoesNotAdvanceTheGameClock) {
  HeadlessGame game;
  game.RunFrames(10);
  int before = GameClock();
  int realBefore = plat::Millisecs();
  StartPause();
  // Player 1 presses Start ten seconds into the pause.
  plat::ScheduleKey(realBefore + 10000, plat::VK_RETURN, true);
  ASSERT_TRUE(game.RunFrames(1));
  EXPECT_EQ(Clock.Paused, 0);
  int real = plat::Millisecs() - realBefore;
  int game_ms = GameClock() - before;
  EXPECT_GE(real, 10000);
  EXPECT_EQ(real - game_ms, Clock.PausedTotal);
  EXPECT_GE(Clock.PausedTotal, 10000);
  EXPECT_LT(game_ms, 100);
}

TEST_F(ShellTest, EscapeDuringAPauseEndsTheGameAndSavesSettings) {
  HeadlessGame game;
  plat::DeleteFile("vexlan.cfg");
  StartPause();
  plat::ScheduleKey(plat::Millisecs() + 500, plat::VK_ESCAPE, true);
  EXPECT_FALSE(game.RunFrames(1));
  EXPECT_EQ(ReadBytes("vexlan.cfg").size(), 48u);
}

TEST_F(ShellTest, BackwardStepOfTheCounterCountsAsElapsed) {
  HeadlessGame game;
  int before = GameClock();
  plat::SetVirtualClock(plat::Millisecs() - 500);
  EXPECT_EQ(GameClock(), before + 500);
  plat::AdvanceVirtualClock(20);
  EXPECT_EQ(GameClock(), before + 520);
}

TEST_F(ShellTest, SilentEffectsStillAllocateAChannel) {
  HeadlessGame game;
  Settings.SfxVolume = 0;
  int allocated = plat::ChannelsAllocated();
  int sounding = plat::ChannelsSounding();
  plat::Channel channel = PlaySfx(SndFlap);
  EXPECT_NE(channel, plat::NoChannel);
  EXPECT_EQ(plat::ChannelsAllocated(), allocated + 1);
  EXPECT_EQ(plat::ChannelsSounding(), sounding);
  EXPECT_FALSE(plat::ChannelPlaying(channel));
  Settings.SfxVolume = 5;
  channel = PlaySfx(SndFlap);
  EXPECT_TRUE(plat::ChannelPlaying(channel));
  EXPECT_EQ(plat::ChannelsSounding(), sounding + 1);
}

TEST_F(ShellTest, CrtOverlayStrengthFollowsItsLevel) {
  HeadlessGame game;
  plat::Pixmap frames[5];
  for (int level = 0; level <= 4; ++level) {
    Flow.CrtLevel = level;
    game.RunFrames(1);
    frames[level] = game.Frame();
  }
  long full = Difference(frames[4], frames[0]);
  ASSERT_GT(full, 0);
  for (int level = 1; level <= 3; ++level) {
    double share = static_cast<double>(Difference(frames[level], frames[0])) / full;
    EXPECT_NEAR(share, level * 0.25, 0.03) << "level " << level;
  }
}

TEST_F(ShellTest, FullScreenCentresThePlayAreaInBlackBorders) {
  WriteSettings(0, 0);
  plat::Pixmap windowed;
  {
    HeadlessGame game;
    game.RunFrames(2);
    windowed = game.Frame();
  }
  WriteSettings(1, 0);
  HeadlessGame game;
  EXPECT_EQ(Flow.Windowed, 0);
  game.RunFrames(2);
  const plat::Pixmap& frame = game.Frame();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool border = x < 26 || x >= 614 || y < 16 || y >= 464;
      uint32_t rgb = frame.Read(x, y) & 0xFFFFFF;
      if (border) {
        ASSERT_EQ(rgb, 0u) << x << "," << y;
      } else {
        ASSERT_EQ(rgb, windowed.Read(x - 26, y - 16) & 0xFFFFFF) << x << "," << y;
      }
    }
  }
}

TEST_F(ShellTest, SameSeedSameFrames) {
  plat::Pixmap first;
  {
    HeadlessGame game(7);
    game.RunFrames(30);
    first = game.Frame();
  }
  HeadlessGame game(7);
  game.RunFrames(30);
  EXPECT_TRUE(first.pixels == game.Frame().pixels);
}

TEST_F(ShellTest, TitleScreenAllocatesNothingPerFrame) {
  HeadlessGame game;
  game.RunFrames(120);  // warm-up: textures, caches, mixer
  size_t before = AllocationCount();
  game.RunFrames(120);
  EXPECT_EQ(AllocationCount() - before, 0u);
}

TEST_F(ShellTest, EscapeOrClosingTheWindowEndsTheLoopAndWritesTheSettings) {
  for (bool closeWindow : {false, true}) {
    ScratchGameFolder folder;
    HeadlessGame game;
    plat::DeleteFile("vexlan.cfg");
    EXPECT_TRUE(game.RunFrames(5));
    if (closeWindow) {
      plat::SimCloseRequest();
      EXPECT_FALSE(game.RunFrames(10));
    } else {
      EXPECT_FALSE(game.RunScript({{5, plat::VK_ESCAPE, true}}, 10));
    }
    EXPECT_EQ(game.FramesRun(), 6);
    EXPECT_EQ(ReadBytes("vexlan.cfg").size(), 48u);
  }
}
