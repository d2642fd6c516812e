// Start-up, the frame loop's common tail, the game clock and effects.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/defaults.h"
#include "common/flow.h"
#include "common/pictures.h"
#include "common/sound.h"
#include "persist/hiscore.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "present/present.h"
#include "present/stars.h"
#include "rules/game.h"
#include "shell/headless.h"
#include "shell/ingame.h"
#include "support/alloc_counter.h"
#include "support/game_folder.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/sound.h"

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
  // Where the game keeps each picture file. A picture of the shared list with
  // no place here fails below, so a new picture cannot go unchecked.
  std::map<const pictures::Picture*, const plat::ImagePtr*> images = {
      {&pictures::Title, &TitleImage},   {&pictures::World, &WorldImage},
      {&pictures::Water, &WaterImage},   {&pictures::Particle, &ParticleImage},
      {&pictures::Crt, &CrtImage},       {&pictures::Font, &FontImage},
      {&pictures::Egg, &EggImage},       {&pictures::Bounder, &BounderImage},
      {&pictures::Hunter, &HunterImage}, {&pictures::Shadow, &ShadowImage},
      {&pictures::Burst, &BurstImage},   {&pictures::Warp, &WarpImage},
      {&pictures::Points, &PointsImage}, {&pictures::Hatched, &HatchedImage},
      {&pictures::Mount, &MountImage},   {&pictures::Mounts, &MountsImage},
      {&pictures::Flame, &FlameImage},   {&pictures::Pal, &PalImage},
      {&pictures::Pter, &PterImage},     {&pictures::Gold, &GoldImage},
      {&pictures::Champ, &ChampImage},   {&pictures::Champ2, &Champ2Image},
      {&pictures::Burst2, &Burst2Image}, {&pictures::Spark, &SparkImage},
      {&pictures::Rock, &RockImage},     {&pictures::Rain, &RainImage},
      {&pictures::Menu, &MenuImage},     {&pictures::Icicle, &IcicleImage},
      {&pictures::Comet, &CometImage},
  };
  std::map<const pictures::Picture*, const plat::Pixmap*> pixmaps;
  std::set<const pictures::Picture*> onDemand;  // read only when a colour is picked or saved
  for (int p = 0; p < 2; ++p) {
    images[&pictures::Rider[p]] = &RiderImages[p];
    images[&pictures::RiderRise[p]] = &RiderRiseImages[p];
    pixmaps[&pictures::RiderPal[p]] = &RiderPalPixmaps[p];
    onDemand.insert({&pictures::RiderMaster[p], &pictures::RiderPalMaster[p]});
  }
  // The portraits come with the table, which start-up reads (LoadHiScores).
  for (int i = 0; i < 10; ++i) images[&pictures::HiPortrait[i]] = &HiTable.HiPortraits[i];

  for (const pictures::Picture* picture : pictures::All) {
    SCOPED_TRACE(picture->File);
    // The file, read as its record says (the standard set is in use).
    std::string path = std::string("gfx/") + picture->File;
    plat::ImagePtr file =
        picture->Shape == pictures::Form::Whole
            ? plat::LoadImage(path, plat::MASKED)
            : plat::LoadAnimImage(path, picture->W, picture->H, 0, picture->Frames, plat::MASKED);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, picture->W);
    EXPECT_EQ(file->height, picture->H);
    if (onDemand.count(picture)) continue;
    if (auto swatch = pixmaps.find(picture); swatch != pixmaps.end()) {
      plat::Pixmap pixels;
      ASSERT_TRUE(plat::LoadPixmap(path, pixels));
      EXPECT_EQ(swatch->second->width, picture->W);
      EXPECT_EQ(swatch->second->height, picture->H);
      EXPECT_TRUE(swatch->second->pixels == pixels.pixels);
      continue;
    }
    auto held = images.find(picture);
    ASSERT_NE(held, images.end()) << "the game keeps this picture nowhere this test knows";
    const plat::ImagePtr& image = *held->second;
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, picture->W);
    EXPECT_EQ(image->height, picture->H);
    ASSERT_EQ(image->FrameCount(), picture->Frames);
    // Its own file's pixels, not those of another picture of the same size.
    for (int f = 0; f < picture->Frames; ++f) {
      if (image->frames[f].pixels != file->frames[f].pixels) {
        ADD_FAILURE() << "frame " << f << " holds other pixels than the file's";
        break;
      }
    }
  }
  // Every picture the game keeps is on the shared list, so the asset
  // generator checks it too.
  auto listed = [](const pictures::Picture* picture) {
    return std::find(std::begin(pictures::All), std::end(pictures::All), picture) !=
           std::end(pictures::All);
  };
  for (const auto& held : images) EXPECT_TRUE(listed(held.first)) << held.first->File;
  for (const auto& held : pixmaps) EXPECT_TRUE(listed(held.first)) << held.first->File;
  for (const pictures::Picture* picture : onDemand) EXPECT_TRUE(listed(picture)) << picture->File;

  // The stars' glow is painted at start-up, not read from a file.
  ASSERT_TRUE(StarImage);
  EXPECT_EQ(StarImage->width, 64);
  EXPECT_EQ(StarImage->height, 64);
  EXPECT_EQ(StarImage->FrameCount(), 1);
  // The CRT picture is the play area's size, shown pixel for pixel.
  ASSERT_TRUE(CrtImage);
  EXPECT_EQ(CrtImage->width, 588);
  EXPECT_EQ(CrtImage->height, 448);
  EXPECT_FLOAT_EQ(ParticleImage->handleX, ParticleImage->width / 2);
  EXPECT_TRUE(MenuFont);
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
  // A pause starts inside a frame, at the frame's time.
  TickClock(plat::Millisecs());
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
  // Held, or tapped between two of the pause's looks at the keyboard.
  for (int upAfter : {-1, 20}) {
    HeadlessGame game;
    plat::DeleteFile("vexlan.cfg");
    StartPause();
    int now = plat::Millisecs();
    plat::ScheduleKey(now + 500, plat::VK_ESCAPE, true);
    if (upAfter > 0) plat::ScheduleKey(now + 500 + upAfter, plat::VK_ESCAPE, false);
    EXPECT_FALSE(game.RunFrames(1)) << "released after " << upAfter;
    EXPECT_EQ(ReadBytes("vexlan.cfg").size(), 48u) << "released after " << upAfter;
    plat::SimKey(plat::VK_ESCAPE, false);
  }
}

// The pause menu, driven by either player while the game holds still:
// Resume or Back plays on; Controls opens the controls screen and Back
// returns from it; Quit to title ends the game and files no score.
TEST_F(ShellTest, ThePauseMenuResumesOpensTheControlsAndQuitsToTheTitle) {
  struct Case {
    std::vector<int> keys;
    bool toTitle;
  };
  const Case cases[] = {
      {{plat::VK_SPACE}, false},
      {{'Q'}, false},  // player 2's Back
      {{'S', plat::VK_SPACE, plat::VK_BACK, plat::VK_DOWN, 'F'}, true},
  };
  for (const Case& c : cases) {
    HeadlessGame game;
    NewGame(0);
    game.RunFrames(10);
    Game.Scores[0] = 999999;
    std::string table = ReadBytes("hiscore.dat");
    StartPause();
    int at = plat::Millisecs();
    for (int vk : c.keys) {
      at += 100;
      plat::ScheduleKey(at, vk, true);
      plat::ScheduleKey(at + 50, vk, false);
    }
    ASSERT_TRUE(game.RunFrames(1));
    SCOPED_TRACE(c.keys.size());
    EXPECT_GE(plat::Millisecs(), at) << "paused until the last key";
    EXPECT_EQ(Clock.Paused, 0);
    EXPECT_EQ(Flow.InMenu, c.toTitle ? 1 : 0);
    if (!c.toTitle) continue;
    EXPECT_EQ(Flow.MenuScreen, 0);
    EXPECT_EQ(Objects.ObjList.Length(), 0) << "arena emptied";
    game.RunFrames(5);
    EXPECT_EQ(Flow.MenuScreen, 0) << "no name entry";
    EXPECT_EQ(ReadBytes("hiscore.dat"), table);
  }
}

// A Flap pressed in play and not yet read when Start pauses is not a pick
// of Resume: the menu waits for a press made while paused.
TEST_F(ShellTest, APressFromPlayDoesNotWorkThePauseMenu) {
  HeadlessGame game;
  NewGame(0);
  game.RunFrames(10);
  plat::SimKey(plat::VK_SPACE, true);
  plat::SimKey(plat::VK_SPACE, false);
  StartPause();
  int start = plat::Millisecs() + 500;
  plat::ScheduleKey(start, plat::VK_RETURN, true);
  plat::ScheduleKey(start + 50, plat::VK_RETURN, false);
  ASSERT_TRUE(game.RunFrames(1));
  EXPECT_GE(plat::Millisecs(), start) << "paused until Start";
  EXPECT_EQ(Flow.InMenu, 0);
}

TEST_F(ShellTest, BackwardStepOfTheCounterCountsAsElapsed) {
  HeadlessGame game;
  int before = GameClock();
  int now = Clock.ClockLastTick;
  TickClock(now - 500);
  EXPECT_EQ(GameClock(), before + 500);
  TickClock(now - 480);
  EXPECT_EQ(GameClock(), before + 520);
  TickClock(now - 480);
  EXPECT_EQ(GameClock(), before + 520) << "the same time again adds nothing";
}

TEST_F(ShellTest, SilentEffectsStillAllocateAChannel) {
  HeadlessGame game;
  Settings.SfxVolume = 0;
  int sounding = plat::ChannelsSounding();
  ::Channel channel = PlaySfx(SndFlap);
  EXPECT_NE(channel, NoChannel);
  EXPECT_FALSE(ChannelPlaying(channel));
  PlayEvents();
  EXPECT_EQ(plat::ChannelsSounding(), sounding) << "nothing heard";
  Settings.SfxVolume = 5;
  ::Channel other = PlaySfx(SndFlap);
  EXPECT_NE(other, channel);
  EXPECT_TRUE(ChannelPlaying(other));
  PlayEvents();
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
