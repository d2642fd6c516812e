// Files a player would miss, written by a process killed at random moments:
// each file is always one of the versions written whole, never torn or gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/flow.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "persist/colours.h"
#include "persist/settings.h"
#include "platform/system.h"
#include "shell/headless.h"
#include "support/game_folder.h"
#include "world/graphics.h"

namespace {

// A child writes `write(0)`, `write(1)`, `write(0)` ... until it is killed
// after a random moment of up to `spanMs`; after each kill every file of
// `files` must hold one of the versions in `whole`.
void KillWhileWriting(const std::function<void(int)>& write, const std::vector<std::string>& files,
                      const std::set<std::string>& whole, int kills, int spanMs) {
  std::mt19937 rng(11);
  for (int k = 0; k < kills; ++k) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) write(i % 2);
    }
    // A moment to strike, not a wait for anything.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, spanMs * 1000)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (const std::string& file : files) {
      ASSERT_EQ(whole.count(ReadBytes(file)), 1u) << file << " torn or missing after kill " << k;
    }
  }
}

}  // namespace

TEST(KilledWrites, TheSettingsFileIsAlwaysAWholeOne) {
  ScratchGameFolder folder;
  std::set<std::string> whole;
  for (int v : {3, 9}) {
    Settings.SfxVolume = v;
    whole.insert(EncodeSettings());
  }
  ASSERT_TRUE(SaveSettings());
  KillWhileWriting(
      [](int i) {
        Settings.SfxVolume = i == 0 ? 3 : 9;
        SaveSettings();
      },
      {"vexlan.cfg"}, whole, 200, 20);
}

// What a kill leaves behind is its temporary file: the next start removes
// those of every file the game saves, and nothing that only looks like one.
TEST(KilledWrites, TheNextStartRemovesTheirTemporaryFiles) {
  ScratchGameFolder folder;
  const char* left[] = {
      ".vexlan.cfg.a1B2c3",        ".vexlan.cfg.ZZZZZZ",     ".hiscore.dat.x9Y8z7",
      "gfx/rider1.png.tmp4242",    "gfx/rider1p.png.tmp7",   "gfx/jpn/rider2r.png.tmp123456",
      "snaps/snap_3.png.tmp31337", "snaps/snap_12.png.tmp9", ".input.cfg.Q7w8E9",
      ".online.cfg.k3J4l5",
  };
  const char* kept[] = {
      ".vexlan.cfg.a1B2c",     ".vexlan.cfg.a1B2c3d",    ".vexlan.cfg.a1-2c3",
      ".vexlan.cfgXa1B2c3",    "x.vexlan.cfg.a1B2c3",    ".notes.txt.a1B2c3",
      "vexlan.cfg.bak",        "gfx/title.png.tmp4242",  "gfx/rider1.png.tmp42x",
      "gfx/rider1.png.tmp",    "gfx/jpn/.rider1.png.x",  "snaps/snap_3.png",
      "snaps/snap_x.png.tmp5", "snaps/holiday.png.tmp5", "snaps/snap_.png.tmp5",
  };
  for (const char* name : left) WriteBytes(name, "stale");
  for (const char* name : kept) WriteBytes(name, "mine");
  HeadlessGame game;
  for (const char* name : left) EXPECT_EQ(ReadBytes(name), "") << name << " left behind";
  for (const char* name : kept) EXPECT_EQ(ReadBytes(name), "mine") << name << " removed";
}

TEST(KilledWrites, TheRiderColourPicturesAreAlwaysWholeOnes) {
  ScratchGameFolder folder;
  HeadlessGame game;
  const uint32_t colours[2] = {0xff102030, 0xff705020};
  std::vector<std::string> files;
  for (const pictures::Picture* p :
       {&pictures::Rider[0], &pictures::RiderPal[0], &pictures::RiderRise[0]}) {
    files.push_back(std::string("gfx/") + p->File);
  }
  // The shipped pictures, and those of each of the two colourings.
  std::set<std::string> whole;
  auto keep = [&] {
    for (const std::string& f : files) whole.insert(ReadBytes(f));
  };
  keep();
  auto paint = [&](int i) {
    Settings.RiderColor1[0] = colours[i];
    PickRiderColour(0, 0, 0, true);
    SaveRiderColours(0);
  };
  for (int i : {0, 1}) {
    paint(i);
    keep();
  }
  ASSERT_GE(whole.size(), 7u) << "the colourings change the pictures";
  KillWhileWriting(paint, files, whole, 60, 150);
}

// A player's three pictures and their colours in the settings file are one
// save: killed after any of its steps, the next start shows the three old
// pictures with the old colours or the three new ones with the new colours,
// never a mix.
TEST(KilledWrites, TheThreeRiderColourPicturesAreSavedAsOne) {
  ScratchGameFolder folder;
  HeadlessGame game;
  std::vector<std::string> files;
  for (const pictures::Picture* p :
       {&pictures::Rider[0], &pictures::RiderPal[0], &pictures::RiderRise[0]}) {
    files.push_back(std::string("gfx/") + p->File);
  }
  auto set = [&] {
    std::vector<std::string> bytes;
    for (const std::string& f : files) bytes.push_back(ReadBytes(f));
    return bytes;
  };
  // A save in `colour` killed after its step `at` (0: never), in a child.
  static int steps, killAt;
  auto save = [&](int at, uint32_t colour) {
    pid_t child = fork();
    if (child == 0) {
      steps = 0;
      killAt = at;
      ColourSaveStep = [] {
        if (++steps == killAt) _exit(0);
      };
      Settings.RiderColor1[0] = colour;
      PickRiderColour(0, 0, 0, true);
      SaveRiderColours(0);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // What the next start does first.
    LoadSettings();
    LoadGraphicsMended(Flow.FilterInUse, true);
  };
  auto savedColour = [] {
    return static_cast<uint32_t>(plat::GetInt32LE(ReadBytes("vexlan.cfg"), 20));
  };
  const uint32_t oldColour = Settings.RiderColor1[0], newColour = oldColour ^ 0x00ffffff;
  save(0, oldColour);
  const std::vector<std::string> before = set();
  save(0, newColour);
  const std::vector<std::string> after = set();
  ASSERT_NE(before, after);
  EXPECT_EQ(savedColour(), newColour);
  save(0, oldColour);
  ASSERT_EQ(set(), before);
  bool sawOld = false, sawNew = false;
  for (int at = 1; at <= 15; ++at) {
    save(at, newColour);
    std::vector<std::string> now = set();
    ASSERT_TRUE(now == before || now == after) << "a mixed set after a kill at step " << at;
    uint32_t colour = now == before ? oldColour : newColour;
    EXPECT_EQ(savedColour(), colour) << "the settings file and the pictures part at step " << at;
    EXPECT_EQ(Settings.RiderColor1[0], colour) << "after a kill at step " << at;
    sawOld = sawOld || now == before;
    sawNew = sawNew || now == after;
    if (now == after) save(0, oldColour);  // the old colours for the next kill
  }
  EXPECT_TRUE(sawOld && sawNew) << "kills fell before and after the point of commit";
  for (const std::string& f : files) {
    EXPECT_EQ(ReadBytes(f + ".new"), "") << "nothing staged is left";
  }
}
