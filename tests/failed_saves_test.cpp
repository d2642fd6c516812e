// Saves the disk refuses and pictures that cannot be read: the player is
// told (one line on stderr, a line on screen), nothing whole is lost, and a
// damaged rider picture is made again so the game starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/pictures.h"
#include "common/settings.h"
#include "persist/colours.h"
#include "persist/hiscore.h"
#include "persist/hotkeys.h"
#include "persist/netboard.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "present/message.h"
#include "shell/headless.h"
#include "support/board_server.h"
#include "support/game_folder.h"

namespace fs = std::filesystem;

namespace {

// The lines of what `run` printed on stderr.
std::vector<std::string> StderrOf(const std::function<void()>& run) {
  // Everything written to stderr while run executes is captured, so a case can require that its
  // save printed exactly one line.
  testing::internal::CaptureStderr();
  run();
  std::vector<std::string> lines = plat::SplitLines(testing::internal::GetCapturedStderr());
  return lines;
}

void PutFolderInPlace(const std::string& path) {
  // With a directory standing where a file is expected, any write to that path fails with the
  // reason the cases look for.
  fs::remove(path);
  fs::create_directory(path);
}

}  // namespace

TEST(FailedSaves, EachSaysWhichFileAndWhyAndKeepsWhatWasWhole) {
  ScratchGameFolder folder;
  HeadlessGame game;
  // A folder beside the scratch folder; the link case points snaps here, and it must still be
  // empty at the end.
  const std::string outside = folder.path() + "-elsewhere";
  fs::create_directory(outside);
  // A board that answers with its marker and no scores, which the case that submits a score
  // reaches.
  BoardServer board(BoardReply(kNetBoardMarker, {}));
  struct Case {
    const char* what;
    std::function<void()> breakIt, save;
    const char* file;    // named on stderr, with its folder
    const char* reason;  // the words of the reason on stderr
    // Each of these is read before the save and must be byte for byte the same afterwards.
    std::vector<std::string> whole;
    const char* shown = "Not saved: ";  // the line on screen
  };
  const Case cases[] = {
      {"settings",
       [] { PutFolderInPlace("vexlan.cfg"); },
       [] { SaveSettings(); },
       "vexlan.cfg",
       "Is a directory",
       {}},
      {"score table",
       [] { PutFolderInPlace("hiscore.new"); },
       [] { InsertHiScore("WINNER", 999999, 0); },
       "hiscore.dat",
       "Is a directory",
       {"hiscore.dat", "gfx/hi0.png"}},
      {"rider colours",
       [] { PutFolderInPlace("gfx/rider1.set"); },
       [] {
         // Only the low 24 bits flip and alpha stays, so the colour differs from the saved one:
         // 0xFF112233 would become 0xFFEEDDCC.
         Settings.RiderColor1[0] ^= 0x00ffffff;
         SaveRiderColours(0);
       },
       "gfx/rider1.png",
       "Is a directory",
       {"gfx/rider1.png", "gfx/rider1p.png", "gfx/rider1r.png"}},
      {"screenshot",
       [] {
         // A plain file named snaps stops the screenshot folder from being used, giving "Not a
         // directory".
         fs::remove_all("snaps");
         WriteBytes("snaps", "a file");
       },
       [] { TakeScreenshot(); },
       "snaps/snap_1.png",
       "Not a directory",
       {"snaps"}},
      {"screenshot through a link",
       [&] {
         // snaps becomes a link to the outside folder; the save must refuse it, and the check
         // after the loop proves nothing went through.
         fs::remove_all("snaps");
         fs::create_directory_symlink(outside, "snaps");
       },
       [] { TakeScreenshot(); },
       "snaps/snap_1.png",
       "link out of the game's folder",
       {}},
      {"online address",
       [] { PutFolderInPlace("online.cfg"); },
       [] { SaveOnlineAddress("127.0.0.1"); },
       "online.cfg",
       "Is a directory",
       {}},
      {"the board's merged file",
       [&] {
         // The merged board file is blocked and the settings point at the local server, so this
         // save fails on sending a score and shows "Score not sent".
         PutFolderInPlace("netscore.dat");
         WriteBoardSettings(board.Host(), "true");
       },
       [] { SubmitNetScore("5 NOBODY"); },
       "netscore.dat",
       "Is a directory",
       {},
       "Score not sent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The files are broken before the whole ones are copied, and the message is cleared, so
    // FramesLeft above zero can only come from this save.
    c.breakIt();
    std::vector<std::string> before;
    for (const std::string& f : c.whole) before.push_back(ReadBytes(f));
    Message = MessageLine{};
    std::vector<std::string> lines = StderrOf(c.save);
    ASSERT_EQ(lines.size(), 1u);
    // rfind at position 0 tests a prefix: the line must start with the full path inside the
    // scratch folder.
    EXPECT_EQ(lines[0].rfind("vexlan: cannot save " + folder.File(c.file) + ": ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_GT(Message.FramesLeft, 0);
    EXPECT_EQ(Message.Text.rfind(c.shown, 0), 0u) << Message.Text;
    for (size_t i = 0; i < c.whole.size(); ++i) {
      EXPECT_EQ(ReadBytes(c.whole[i]), before[i]) << c.whole[i] << " changed";
    }
  }
  // The outside folder is checked empty only after every case has run.
  EXPECT_TRUE(fs::is_empty(outside)) << "nothing written through the link";
  fs::remove_all(outside);
}

// A rider picture missing, cut or garbled is made again from its master in
// the saved colours, with one line on stderr, and the game starts (in the
// picture set the settings choose).
TEST(FailedSaves, ADamagedRiderPictureIsMadeAgainAtStartUp) {
  ScratchGameFolder folder;
  struct Case {
    const char* file;
    int gfxSet;
  };
  const Case cases[] = {{"gfx/rider1.png", 0},
                        {"gfx/rider1p.png", 0},
                        {"gfx/rider1r.png", 0},
                        {"gfx/jpn/rider2.png", 1}};
  // Three damages in turn: the file removed, cut to half its length, or replaced by 300 copies of
  // one byte.
  const std::function<void(const std::string&)> damages[] = {
      [](const std::string& f) { fs::remove(f); },
      [](const std::string& f) {
        std::string bytes = ReadBytes(f);
        WriteBytes(f, bytes.substr(0, bytes.size() / 2));
      },
      [](const std::string& f) { WriteBytes(f, std::string(300, '\x5a')); },
  };
  for (const Case& c : cases) {
    const std::string file = c.file;
    Settings.GfxSet = c.gfxSet;
    // The settings are saved so that start-up picks this case's picture set and the saved colours.
    ASSERT_TRUE(SaveSettings());
    plat::Pixmap shipped;
    // The shipped pixels are read before any damage, so the remade picture can be compared with
    // them.
    ASSERT_TRUE(plat::LoadPixmap(file, shipped));
    for (size_t d = 0; d < std::size(damages); ++d) {
      SCOPED_TRACE(file + ", damage " + std::to_string(d));
      damages[d](file);
      // Building and dropping a headless game is the start-up that remakes the picture and prints
      // its one line.
      std::vector<std::string> lines = StderrOf([] { HeadlessGame game; });
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], "vexlan: " + file + " cannot be read: made again in the saved colours");
      plat::Pixmap mended;
      ASSERT_TRUE(plat::LoadPixmap(file, mended));
      EXPECT_EQ(mended.pixels, shipped.pixels);
    }
  }
}
