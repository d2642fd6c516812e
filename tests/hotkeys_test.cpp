// The function keys: screenshots of the play area and their numbering, and
// F2 to F5 switching filtering, the CRT level, the debug overlay and the
// graphics set, one key a frame in a fixed order, in menus, in play and
// while paused.
#include "persist/hotkeys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/flow.h"
#include "common/settings.h"
#include "persist/hiscore.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "present/message.h"
#include "shell/headless.h"
#include "support/game_folder.h"
#include "world/graphics.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStart1 = plat::VK_RETURN;
constexpr int kConfirm1 = plat::VK_SPACE;

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& e : fs::directory_iterator(folder, ignored)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// The play area of a whole frame: at (26, 16) of a full screen.
plat::Pixmap PlayArea(const plat::Pixmap& frame) {
  int x0 = frame.width == 640 ? 26 : 0, y0 = frame.width == 640 ? 16 : 0;
  plat::Pixmap area;
  area.Resize(588, 448);
  for (int y = 0; y < 448; ++y) {
    for (int x = 0; x < 588; ++x) area.Write(x, y, frame.Read(x0 + x, y0 + y));
  }
  return area;
}

// The play area as shown, with the top rows (where the line saying a picture
// was saved is drawn over the frame) taken from `saved`: a screenshot is of
// the game without that line.
plat::Pixmap ShownUnderTheMessage(const plat::Pixmap& frame, const plat::Pixmap& saved) {
  plat::Pixmap shown = PlayArea(frame);
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < shown.width; ++x) shown.Write(x, y, saved.Read(x, y));
  }
  return shown;
}

// Pixels bright yellow, as the overlay's text is, in the band of its lines.
int YellowInTextBand(const plat::Pixmap& frame) {
  int n = 0;
  for (int y = 16; y < 72; ++y) {
    for (int x = 16; x < 580; ++x) {
      uint32_t px = frame.Read(x, y);
      n += (px >> 16 & 0xFF) > 200 && (px >> 8 & 0xFF) > 200 && (px & 0xFF) < 80;
    }
  }
  return n;
}

}  // namespace

class HotKeysTest : public ::testing::Test {
 protected:
  HotKeysTest() : game_(std::make_unique<HeadlessGame>()) {
    Flow.CrtLevel = Settings.CrtSetting = 0;
  }

  // Keys held down for one frame.
  void Press(std::initializer_list<int> keys) {
    for (int k : keys) plat::SimKey(k, true);
    EXPECT_TRUE(game_->RunFrames(1));
    for (int k : keys) plat::SimKey(k, false);
  }
  void Frames(int n) { EXPECT_TRUE(game_->RunFrames(n)); }
  static void OnScreen(int screen, int cursor = 0) {
    Flow.InMenu = 1;
    Flow.MenuScreen = screen;
    Flow.MenuCursor = cursor;
  }
  // What the keys switch, with the saved settings agreeing.
  struct Switches {
    int filter, snaps, crt, debug, set;
  };
  static Switches Now() {
    EXPECT_EQ(Settings.FilterSetting, Flow.FilterInUse);
    EXPECT_EQ(Settings.CrtSetting, Flow.CrtLevel);
    return {Flow.FilterInUse, static_cast<int>(Entries("snaps").size()), Flow.CrtLevel,
            Flow.DebugMode, Settings.GfxSet};
  }
  // Names of what changed between two looks.
  static std::string Changed(const Switches& a, const Switches& b) {
    std::string out;
    if (a.filter != b.filter) out += "F2 ";
    if (a.snaps != b.snaps) out += "F1 ";
    if (a.crt != b.crt) out += "F3 ";
    if (a.debug != b.debug) out += "F4 ";
    if (a.set != b.set) out += "F5 ";
    return out;
  }

  ScratchGameFolder folder_;
  std::unique_ptr<HeadlessGame> game_;
};

TEST_F(HotKeysTest, AScreenshotTakesTheNumberAfterTheLargestAmongTheFolder) {
  struct Case {
    std::vector<std::string> files, folders;
    const char* saved;
  };
  const Case cases[] = {
      {{}, {}, "snap_1.png"},
      {{"snap_1.png", "snap_7.png", "notes.txt"}, {}, "snap_8.png"},
      {{"snap_3.backup.png"}, {}, "snap_4.png"},
      {{"snap_12.png"}, {"snap_40.png"}, "snap_13.png"},  // folders do not count
      {{"snap_x.png", "7.png", "readme"}, {}, "snap_1.png"},
      {{"snap_09.png", "shot_11"}, {}, "snap_12.png"},  // no dot: up to the end
      {{"a.b_5.png"}, {}, "snap_1.png"},                // the dot comes before the "_"
      {{"x_5_9.png", "snap_-3.png"}, {}, "snap_6.png"},
      {{"snap_4294967296.png"}, {}, "snap_4294967297.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    fs::remove_all("snaps");
    fs::create_directory("snaps");
    for (const std::string& f : c.files) WriteBytes("snaps/" + f, "x");
    for (const std::string& d : c.folders) fs::create_directory("snaps/" + d);
    std::set<std::string> before = Entries("snaps");
    TakeScreenshot();
    std::set<std::string> added;
    for (const std::string& name : Entries("snaps")) {
      if (!before.count(name)) added.insert(name);
    }
    EXPECT_EQ(added, std::set<std::string>{c.saved});
    plat::Pixmap saved;
    ASSERT_TRUE(plat::LoadPixmap(std::string("snaps/") + c.saved, saved));
    EXPECT_EQ(saved.width * 1000 + saved.height, 588 * 1000 + 448);
  }
}

TEST_F(HotKeysTest, TheShippedFolderTakesF1sPictureOfThePlayAreaAsTheFrameShowsIt) {
  for (int fullScreen : {0, 1}) {
    SCOPED_TRACE(fullScreen ? "full screen" : "window");
    game_.reset();
    ScratchGameFolder folder;
    {
      HeadlessGame setUp;
      Settings.FullScreenSetting = fullScreen;
      ASSERT_TRUE(SaveSettings());
    }
    game_ = std::make_unique<HeadlessGame>();
    ASSERT_EQ(Flow.Windowed, 1 - fullScreen);
    ASSERT_EQ(Entries("snaps").size(), 0u) << "the game folder ships an empty snaps/";
    StartQuietGame();
    Flow.CrtLevel = 2;  // drawn before the hot keys, so in the picture
    Frames(30);
    Press({plat::VK_F1});
    plat::Pixmap saved;
    ASSERT_TRUE(plat::LoadPixmap("snaps/snap_1.png", saved));
    ASSERT_EQ(saved.width * 1000 + saved.height, 588 * 1000 + 448);
    EXPECT_EQ(Message.Text, "Saved snaps/snap_1.png");
    EXPECT_TRUE(saved.pixels == ShownUnderTheMessage(game_->Frame(), saved).pixels);
    game_.reset();  // before its folder goes
  }
}

// The folder is made when it is missing (an installed copy ships none); a
// file in its place is left as it is. Either way the screen says what became
// of the picture.
TEST_F(HotKeysTest, AScreenshotMakesItsFolderOrSaysItCouldNotSave) {
  struct Case {
    const char* what;
    bool blockedByFile;
    const char* message;
  };
  for (const Case& c : {Case{"no snaps/", false, "Saved snaps/snap_1.png"},
                        Case{"a file named snaps", true, "Not saved: screenshot"}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all("snaps");
    if (c.blockedByFile) WriteBytes("snaps", "not a folder");
    Press({plat::VK_F1});
    EXPECT_EQ(Message.Text, c.message);
    if (c.blockedByFile) {
      EXPECT_EQ(ReadBytes("snaps"), "not a folder");
    } else {
      EXPECT_EQ(Entries("snaps"), std::set<std::string>{"snap_1.png"});
    }
    Frames(1);  // the game goes on
  }
}

// A link planted under the name of the picture's temporary file leads the
// game nowhere: the file is made new beside the picture.
TEST_F(HotKeysTest, AScreenshotWritesThroughNoLinkPlantedAtItsTemporaryName) {
  const std::string outside = folder_.path() + "-planted.png";
  fs::remove_all("snaps");
  fs::create_directory("snaps");
  fs::create_symlink(outside, "snaps/snap_1.png.tmp" + std::to_string(getpid()));
  Press({plat::VK_F1});
  EXPECT_EQ(Message.Text, "Saved snaps/snap_1.png");
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "written outside the game's folder";
  EXPECT_EQ(Entries("snaps"), std::set<std::string>{"snap_1.png"});
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("snaps/snap_1.png")));
  fs::remove(outside);
}

TEST_F(HotKeysTest, OneKeyActsAFrameInTheOrderF2F1F3F4F5AndTheRestWait) {
  struct Case {
    std::vector<int> pressed;
    std::vector<std::string> frames;  // what changes on each frame from the press on
  };
  const Case cases[] = {
      {{plat::VK_F1, plat::VK_F3}, {"F1 ", "F3 ", ""}},
      {{plat::VK_F5, plat::VK_F4, plat::VK_F3, plat::VK_F2, plat::VK_F1},
       {"F2 ", "F1 ", "F3 ", "F4 ", "F5 ", ""}},
      {{plat::VK_F4, plat::VK_F5}, {"F4 ", "F5 ", ""}},
  };
  for (bool play : {false, true}) {
    if (play) {
      StartQuietGame();
    } else {
      OnScreen(0);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(play ? "in play, " : "in the menu, ") + c.frames[0] + "first");
      Switches was = Now();
      for (int k : c.pressed) plat::SimKey(k, true);
      for (size_t f = 0; f < c.frames.size(); ++f) {
        Frames(1);
        if (f == 0) {
          for (int k : c.pressed) plat::SimKey(k, false);
        }
        Switches now = Now();
        EXPECT_EQ(Changed(was, now), c.frames[f]) << "frame " << f + 1;
        was = now;
      }
    }
  }
}

TEST_F(HotKeysTest, EachKeyStepsItsSwitchAndPicturesReloadWithThePortraits) {
  StartQuietGame();
  // F3 runs the CRT level round, F4 turns the overlay on and off.
  for (int level : {1, 2, 3, 4, 0}) {
    Press({plat::VK_F3});
    EXPECT_EQ(Flow.CrtLevel, level);
    EXPECT_EQ(Settings.CrtSetting, level);
  }
  for (int debug : {1, 0}) {
    Press({plat::VK_F4});
    EXPECT_EQ(Flow.DebugMode, debug);
  }

  // F2: every picture and portrait again, smooth and then not.
  // The old pictures are held, so a new one cannot take an old one's address.
  for (int filter : {1, 0}) {
    plat::ImagePtr world = WorldImage, portrait = HiTable.HiPortraits[0];
    Press({plat::VK_F2});
    EXPECT_EQ(Flow.FilterInUse, filter);
    EXPECT_EQ(Settings.FilterSetting, filter);
    ASSERT_TRUE(WorldImage && HiTable.HiPortraits[0]);
    EXPECT_NE(WorldImage, world);
    EXPECT_NE(HiTable.HiPortraits[0], portrait);
    EXPECT_EQ((WorldImage->flags & plat::FILTERED) != 0, filter == 1);
    EXPECT_EQ((HiTable.HiPortraits[0]->flags & plat::FILTERED) != 0, filter == 1);
  }

  // F5: the other set's pictures, portraits included (a picture only the
  // alternative set has tells them apart).
  plat::Pixmap mark;
  mark.Resize(3, 5);
  for (uint32_t& px : mark.pixels) px = 0xFF123456;
  ASSERT_TRUE(plat::SavePixmap(mark, "gfx/jpn/hi0.png", 1));
  for (int set : {1, 0}) {
    plat::ImagePtr world = WorldImage;
    Press({plat::VK_F5});
    EXPECT_EQ(Settings.GfxSet, set);
    EXPECT_NE(WorldImage, world);
    ASSERT_TRUE(HiTable.HiPortraits[0]);
    EXPECT_EQ(HiTable.HiPortraits[0]->width == 3 && HiTable.HiPortraits[0]->height == 5, set == 1);
  }
}

TEST_F(HotKeysTest, F5IsSpentWithoutEffectOnlyWhileTheColourScreenShows) {
  struct Case {
    const char* what;
    int inMenu, screen;
    bool switches;
  };
  const Case cases[] = {
      {"colour screen", 1, 3, false},
      {"options", 1, 2, true},
      {"title", 1, 0, true},
      {"in play after the colour screen", 0, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.inMenu == 1 && c.screen == 3) {
      OnScreen(2, 8);
      Press({kConfirm1});  // opens player 1's colours
      ASSERT_EQ(Flow.MenuScreen, 3);
    } else if (c.inMenu == 1) {
      OnScreen(c.screen);
    } else {
      StartQuietGame();
      Flow.MenuScreen = c.screen;
    }
    int set = Settings.GfxSet;
    plat::ImagePtr world = WorldImage;
    std::vector<uint32_t> swatch = RiderPalPixmaps[0].pixels;
    Press({plat::VK_F5});
    EXPECT_EQ(Settings.GfxSet != set, c.switches);
    EXPECT_EQ(WorldImage != world, c.switches);
    if (!c.switches) {
      EXPECT_TRUE(RiderPalPixmaps[0].pixels == swatch) << "the colours being edited stay";
    }
    EXPECT_EQ(plat::KeyHit(plat::VK_F5), 0) << "the press is spent";
  }
}

// A key read in a frame changes that frame's picture, not the next one's.
TEST_F(HotKeysTest, F4InAMenuSwitchesTheOverlayThatThenShowsInPlay) {
  OnScreen(0, 0);
  Press({plat::VK_F4});
  EXPECT_EQ(Flow.DebugMode, 1);
  EXPECT_EQ(Flow.InMenu, 1) << "the menu shows no overlay";
  Press({kConfirm1});  // 1 Player
  ASSERT_EQ(Flow.InMenu, 0);
  Frames(70);
  int shown = YellowInTextBand(game_->Frame());
  Press({plat::VK_F4});
  EXPECT_EQ(Flow.DebugMode, 0);
  int hidden = YellowInTextBand(game_->Frame());
  EXPECT_GT(shown, hidden + 300) << "the three lines of figures, gone in the frame that read F4";
  Press({plat::VK_F4});
  EXPECT_GT(YellowInTextBand(game_->Frame()), hidden + 300) << "back in the frame that read F4";
}

TEST_F(HotKeysTest, KeysActWhilePausedAndTheScreenshotIsThePausedFrame) {
  StartQuietGame();
  Frames(10);
  int t = plat::Millisecs();
  // The paused game is drawn anew each frame: the overlay F4 brings shows
  // in the screenshot F1 takes after it.
  plat::ScheduleKey(t + 150, plat::VK_F4, true);
  plat::ScheduleKey(t + 250, plat::VK_F4, false);
  // The first screenshot's one-time allocations would change the overlay's
  // heap figure after it; the second is compared.
  for (int at : {350, 450}) {
    plat::ScheduleKey(t + at, plat::VK_F1, true);
    plat::ScheduleKey(t + at + 50, plat::VK_F1, false);
  }
  plat::ScheduleKey(t + 600, kStart1, true);
  plat::ScheduleKey(t + 700, kStart1, false);
  Press({kStart1});  // pauses; the loop runs until Start again
  EXPECT_GE(plat::Millisecs(), t + 600) << "was paused";
  EXPECT_EQ(Flow.DebugMode, 1);
  plat::Pixmap saved;
  ASSERT_TRUE(plat::LoadPixmap("snaps/snap_2.png", saved));
  EXPECT_TRUE(saved.pixels == ShownUnderTheMessage(game_->Frame(), saved).pixels);
}
