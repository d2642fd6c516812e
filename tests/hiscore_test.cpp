// The local high-score table: its file, its portraits, filing a score (also
// when the program is killed half-way) and the game-over hand-off.
#include "persist/hiscore.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/defaults.h"
#include "common/flow.h"
#include "common/settings.h"
#include "platform/system.h"
#include "present/decor.h"
#include "present/message.h"
#include "shell/headless.h"
#include "shell/ingame.h"
#include "shell/screens.h"
#include "support/game_folder.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"

namespace {

namespace fs = std::filesystem;

const char* const kFolders[2] = {"gfx/", "gfx/jpn/"};

struct Row {
  std::string name;  // six bytes as the file holds them
  int32_t score;
};

std::string Encode(const std::vector<Row>& rows) {
  std::string bytes;
  for (const Row& r : rows) {
    bytes += r.name;
    plat::PutInt32LE(bytes, r.score);
  }
  return bytes;
}

std::vector<Row> Decode(const std::string& bytes) {
  std::vector<Row> rows;
  for (size_t at = 0; at + 10 <= bytes.size(); at += 10) {
    rows.push_back({bytes.substr(at, 6), plat::GetInt32LE(bytes, at + 6)});
  }
  return rows;
}

// The table with one more score filed: the first row with a lower score
// takes it, the rows below move down and the last one drops out.
std::string Filed(const std::string& table, const Row& entry) {
  std::vector<Row> rows = Decode(table);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].score < entry.score) {
      rows.insert(rows.begin() + static_cast<long>(i), entry);
      rows.pop_back();
      break;
    }
  }
  return Encode(rows);
}

// Names "E" + five digits: the entry's number, which its portrait's pixels
// carry too.
std::string EntryName(int id) {
  char name[8];
  std::snprintf(name, sizeof name, "E%05d", id);
  return name;
}
int EntryId(const std::string& name) {
  return std::stoi(name.substr(1, 5));
}

// Ten entries numbered first..first + 9, scores 10000 apart down to 10000.
std::string NumberedTable(int first) {
  std::vector<Row> rows;
  for (int i = 0; i < 10; ++i) rows.push_back({EntryName(first + i), 100000 - 10000 * i});
  return Encode(rows);
}

uint32_t Colour(int id) {
  return 0xFF000000u | static_cast<uint32_t>(id);
}

void Fill(plat::Pixmap& pixels, int id) {
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), Colour(id));
}

void PaintPortrait(const std::string& path, int id) {
  plat::Pixmap pixels;
  pixels.Resize(16, 24);
  Fill(pixels, id);
  ASSERT_TRUE(plat::SavePixmap(pixels, path, 1)) << path;
}

// The entry a portrait shows: 0 when there is no picture, -1 when it cannot
// be read or shows no single entry.
int PortraitId(const std::string& path) {
  if (plat::GetPathType(path) == plat::PathType::None) return 0;
  plat::Pixmap pixels;
  if (!plat::LoadPixmap(path, pixels) || pixels.pixels.empty()) return -1;
  uint32_t first = pixels.pixels[0];
  for (uint32_t p : pixels.pixels) {
    if (p != first) return -1;
  }
  return static_cast<int>(first & 0xFFFFFF);
}

std::string PortraitPath(const char* folder, int row) {
  return folder + std::string("hi") + std::to_string(row) + ".png";
}

// The rider frame filed as the portrait.
void PaintRider(int player, int id) {
  plat::Pixmap* frame = plat::LockImage(*RiderImages[player], 15);
  ASSERT_NE(frame, nullptr);
  Fill(*frame, id);
}

// Every file under the game folder (or `top`) with its bytes (linked folders
// left out).
std::map<std::string, std::string> Snapshot(const std::string& top = ".") {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_symlink()) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files[it->path().generic_string()] = ReadBytes(it->path().string());
  }
  return files;
}

// A folder this thread cannot write to, or can again. Root writes anywhere:
// this thread then lays down its power to (and takes it up again).
void ReadOnly(const char* folder, bool on) {
  fs::permissions(folder, fs::perms::owner_write,
                  on ? fs::perm_options::remove : fs::perm_options::add);
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
  uint32_t override = 1u << CAP_DAC_OVERRIDE;
  if (!(data[0].permitted & override)) return;
  data[0].effective = on ? data[0].effective & ~override : data[0].effective | override;
  ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
}

// A small private working folder with only the table's files, in memory
// where the system has such a folder: a kill tests the order of a filing's
// steps, not the disk, and there flushing to disk costs nothing.
class TableFolder {
 public:
  TableFolder() : previous_(fs::current_path()) {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "vexlan-hiscore-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::create_directories(path_ / "gfx" / "jpn");
    fs::current_path(path_);
  }
  ~TableFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }

 private:
  fs::path previous_, path_;
};

// Ends the game through the HUD, as the frame loop does once the game-over
// banner has shown.
// The game over, once its banner has shown.
void EndGame() {
  Waves.Wave = 999;
  TickClock(plat::Millisecs());
  GameOverHandOff();
}

}  // namespace

class HiScoreTest : public ::testing::Test {
 protected:
  // A numbered table with each row's portrait in both folders (the second
  // folder's pictures numbered 1000 higher, so a mix-up shows).
  void NumberedTableWithPortraits() {
    WriteBytes("hiscore.dat", NumberedTable(1));
    for (int i = 0; i < 10; ++i) {
      PaintPortrait(PortraitPath(kFolders[0], i), 1 + i);
      PaintPortrait(PortraitPath(kFolders[1], i), 1001 + i);
    }
  }

  ScratchGameFolder folder_;
  HeadlessGame game_;
};

TEST_F(HiScoreTest, ARowIsTakenOnlyByAStrictlyHigherScore) {
  WriteBytes("hiscore.dat", NumberedTable(1));  // 100000 down to 10000
  struct Case {
    int score, rank;
  } cases[] = {
      {10000, 0},   // equal to the tenth
      {10001, 10},  // one point more
      {100001, 1},  // above the best
      {100000, 2},  // a tie goes below the earlier entry
      {90000, 3},  {55000, 6}, {INT_MIN, 0}, {INT_MAX, 1}, {-5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HiRankOf(c.score), c.rank) << c.score;
  // Every query reads the file afresh.
  WriteBytes("hiscore.dat", Encode({{"NEWTOP", 5}}));
  EXPECT_EQ(HiRankOf(6), 1);
  EXPECT_EQ(HiTable.HiScores[1], defaults::HiScores[1]);
}

TEST_F(HiScoreTest, FilingMovesTheRowsBelowDownWithTheirPortraitsInBothFolders) {
  struct Case {
    int score;    // against scores 100000 down to 10000
    int row;      // 0-based row it takes
    int player;   // whose rider becomes the portrait
    int missing;  // a row whose portrait is missing beforehand, -1 none
  } cases[] = {
      {200000, 0, 0, -1},  // into row 1: every row moves, the old row 10 drops out
      {75000, 3, 1, -1},  {10001, 9, 0, -1},  // into row 10: only the old row 10 goes
      {95000, 1, 1, 4},                       // a row without a picture keeps having none
      {95000, 1, 0, 9},                       // the dropped row had none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("score " + std::to_string(c.score) + " missing " + std::to_string(c.missing));
    NumberedTableWithPortraits();
    for (const char* folder : kFolders) {
      if (c.missing >= 0) {
        ASSERT_TRUE(plat::DeleteFile(PortraitPath(folder, c.missing)));
      }
    }
    std::vector<std::string> before[2] = {plat::ListFolder(kFolders[0]),
                                          plat::ListFolder(kFolders[1])};
    std::string old = ReadBytes("hiscore.dat");
    PaintRider(c.player, 777);
    PaintRider(1 - c.player, 888);

    InsertHiScore("NEWBIE", c.score, c.player);

    std::string expected = Filed(old, {"NEWBIE", c.score});
    ASSERT_EQ(ReadBytes("hiscore.dat"), expected);
    EXPECT_EQ(Decode(expected)[c.row].name, "NEWBIE");
    // The arrays hold what the file holds.
    EXPECT_EQ(EncodeHiScores(), expected);
    for (int f = 0; f < 2; ++f) {
      int offset = f == 0 ? 0 : 1000;
      for (int i = 0; i < 10; ++i) {
        int was = i < c.row ? i : i - 1;  // the old row now shown in row i
        int want = i == c.row ? 777 : was == c.missing ? 0 : offset + 1 + was;
        EXPECT_EQ(PortraitId(PortraitPath(kFolders[f], i)), want) << kFolders[f] << " row " << i;
      }
      // Nothing left over beside the portraits.
      for (const std::string& name : plat::ListFolder(kFolders[f])) {
        bool portrait = name.size() == 7 && name.compare(0, 2, "hi") == 0 && name[2] >= '0' &&
                        name[2] <= '9' && name.compare(3, 4, ".png") == 0;
        EXPECT_TRUE(portrait || std::count(before[f].begin(), before[f].end(), name))
            << kFolders[f] << name;
      }
    }
  }
  EXPECT_EQ(plat::GetPathType("hiscore.new"), plat::PathType::None);
}

TEST_F(HiScoreTest, AScoreThatDoesNotGetInRewritesTheTableUnchanged) {
  NumberedTableWithPortraits();
  std::string old = ReadBytes("hiscore.dat");
  std::map<std::string, std::string> before = Snapshot();
  InsertHiScore("LOSER", 10000, 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(ReadBytes("hiscore.dat"), old);
}

TEST_F(HiScoreTest, NamesArePaddedWithSpacesOrCutToSixAndReadBackByteForByte) {
  struct Case {
    std::string name, stored;
  } cases[] = {
      {"ABC", "ABC   "},
      {"VEXLAN", "VEXLAN"},
      {"LONGERNAME", "LONGER"},
      {"", "      "},
      {"A B", "A B   "},
      {std::string("\x80\xC9\xFF", 3), std::string("\x80\xC9\xFF   ", 6)},
      {std::string("\0Z", 2), std::string("\0Z    ", 6)},
  };
  int score = 200000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    InsertHiScore(c.name, ++score, 0);
    std::string bytes = ReadBytes("hiscore.dat");
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 6), c.stored);
    LoadHiScores();
    EXPECT_EQ(HiTable.HiNames[0], c.stored) << "read back with its spaces";
    EXPECT_EQ(HiTable.HiScores[0], score);
  }

  // Every byte a name may hold comes back as it was.
  std::vector<Row> rows;
  for (int i = 0; i < 10; ++i) {
    std::string name;
    for (int k = 0; k < 6; ++k) name += static_cast<char>(128 + i * 12 + k);
    rows.push_back({name, 1000 - i});
  }
  rows[9].name = std::string("\xFF\xFE\x01\x20\x20\x20", 6);
  WriteBytes("hiscore.dat", Encode(rows));
  LoadHiScores();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(HiTable.HiNames[i], rows[i].name) << i;
  EXPECT_EQ(EncodeHiScores(), Encode(rows));
}

TEST_F(HiScoreTest, NegativeAndHugeScoresSortAsSignedNumbers) {
  std::vector<Row> rows = {{"TOP   ", INT_MAX}, {"BIG   ", 2000000000},  {"ONE   ", 1},
                           {"ZERO  ", 0},       {"MINUS ", -1},          {"LOW   ", -70000},
                           {"LOWER ", -70001},  {"DEEP  ", -2000000000}, {"FLOOR ", INT_MIN},
                           {"FLOOR2", INT_MIN}};
  WriteBytes("hiscore.dat", Encode(rows));
  LoadHiScores();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(HiTable.HiScores[i], rows[i].score) << i;
  struct Case {
    int score, rank;
  } cases[] = {{INT_MAX, 2}, {INT_MIN, 0}, {INT_MIN + 1, 9}, {-1, 6},
               {0, 5},       {-69999, 6},  {2, 3},           {-2000000000, 9}};
  for (const Case& c : cases) EXPECT_EQ(HiRankOf(c.score), c.rank) << c.score;

  InsertHiScore("NEG", -5, 0);
  std::string expected = Filed(Encode(rows), {"NEG   ", -5});
  EXPECT_EQ(ReadBytes("hiscore.dat"), expected);
  EXPECT_EQ(Decode(expected)[5].name, "NEG   ");
}

TEST_F(HiScoreTest, AShortLongOrMissingFileKeepsTheDefaultsForRowsItCannotGive) {
  std::string numbered = NumberedTable(1);
  struct Case {
    const char* what;
    std::string bytes;
    int fromFile;  // rows the file gives, -1 when there is no file
  } cases[] = {
      {"missing", "", -1},
      {"empty", "", 0},
      {"three rows and a half", numbered.substr(0, 35), 3},
      {"one byte short", numbered.substr(0, 99), 9},
      {"whole", numbered, 10},
      {"with more after", numbered + std::string(57, '\x7F'), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("hiscore.dat");
    if (c.fromFile >= 0) WriteBytes("hiscore.dat", c.bytes);
    HiTable.HiNames[4] = "STALE";
    HiTable.HiScores[4] = -1;
    LoadHiScores();
    std::vector<Row> rows = Decode(numbered);
    for (int i = 0; i < 10; ++i) {
      bool file = i < c.fromFile;
      EXPECT_EQ(HiTable.HiNames[i], file ? rows[i].name : defaults::HiNames[i]) << i;
      EXPECT_EQ(HiTable.HiScores[i], file ? rows[i].score : defaults::HiScores[i]) << i;
    }
    // The next filing writes a whole table, gaps filled from the defaults.
    std::string current = EncodeHiScores();
    InsertHiScore("NEWBIE", 10001, 0);
    std::string bytes = ReadBytes("hiscore.dat");
    EXPECT_EQ(bytes, Filed(current, {"NEWBIE", 10001}));
    EXPECT_EQ(bytes.size(), 100u);
  }

  // A folder in the file's place: the defaults, and a filing that cannot be
  // committed yet but is finished once the table can be written.
  fs::remove_all("hiscore.dat");
  fs::create_directory("hiscore.dat");
  LoadHiScores();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(HiTable.HiScores[i], defaults::HiScores[i]) << i;
  std::string current = EncodeHiScores();
  InsertHiScore("NEWBIE", 99999, 0);
  EXPECT_EQ(plat::GetPathType("hiscore.dat"), plat::PathType::Folder);
  fs::remove_all("hiscore.dat");
  LoadHiScores();
  EXPECT_EQ(ReadBytes("hiscore.dat"), Filed(current, {"NEWBIE", 99999}));
  for (const char* folder : kFolders) {
    for (int i = 0; i < 10; ++i) EXPECT_NE(PortraitId(PortraitPath(folder, i)), 0) << i;
  }
}

TEST_F(HiScoreTest, AnIntentThatIsNotAFilingsIsDroppedWithThePicturesMovedForIt) {
  std::string table = NumberedTable(1);
  auto intent = [&](int row) {
    std::string bytes = NumberedTable(50);
    plat::PutInt32LE(bytes, row);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short", intent(3).substr(0, 103)},
      {"long", intent(3) + std::string(200, 'x')},
      {"empty", ""},
      {"row past the table", intent(10)},
      {"negative row", intent(-1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberedTableWithPortraits();
    WriteBytes("hiscore.new", c.bytes);
    for (const char* folder : kFolders) {
      PaintPortrait(folder + std::string("hi4.png.next"), 998);
      PaintPortrait(folder + std::string("hinew.png"), 999);
    }
    LoadHiScores();
    EXPECT_EQ(ReadBytes("hiscore.dat"), table);
    EXPECT_EQ(plat::GetPathType("hiscore.new"), plat::PathType::None);
    for (int f = 0; f < 2; ++f) {
      for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(PortraitId(PortraitPath(kFolders[f], i)), 1000 * f + 1 + i) << i;
      }
      for (const std::string& name : plat::ListFolder(kFolders[f])) {
        EXPECT_EQ(name.find("hinew"), std::string::npos) << name;
        EXPECT_EQ(name.find(".next"), std::string::npos) << name;
      }
    }
    // And filing works again.
    InsertHiScore("NEWBIE", 95000, 0);
    EXPECT_EQ(ReadBytes("hiscore.dat"), Filed(table, {"NEWBIE", 95000}));
  }
}

// A portraits' folder that refuses the filing (read-only, or a link out of
// the game's folder): the player is told, nothing on disk changes (outside
// the game's folder least of all), no row is marked as the player's, and
// the score is kept and filed with the next one once the folder lets it.
TEST_F(HiScoreTest, AScoreTheFoldersRefuseIsSaidKeptAndFiledWithTheNext) {
  const fs::path outside = folder_.path() + "-elsewhere";
  struct Case {
    const char* what;
    std::function<void()> refuse, mend;
    const char* reason;
  } cases[] = {
      {"read-only", [] { ReadOnly("gfx/jpn", true); }, [] { ReadOnly("gfx/jpn", false); },
       "Permission denied"},
      {"a link out",
       [&] {
         fs::rename("gfx/jpn", outside);
         fs::create_directory_symlink(outside, "gfx/jpn");
       },
       [&] {
         fs::remove("gfx/jpn");
         fs::rename(outside, "gfx/jpn");
       },
       "link out of the game's folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberedTableWithPortraits();
    const std::string old = ReadBytes("hiscore.dat");
    c.refuse();
    std::map<std::string, std::string> before = Snapshot(), beforeThere = Snapshot("gfx/jpn");

    // END in name entry after a game that takes row 1.
    Game.TwoPlayers = 0;
    Game.Scores[0] = 200000;
    EndGame();
    ASSERT_EQ(Flow.MenuScreen, 5);
    Flow.EntryName = "REFUSE";
    Flow.SelX = 414;
    Flow.SelY = 311;
    PaintRider(0, 777);
    Message = MessageLine{};
    testing::internal::CaptureStderr();
    NameEntryConfirm(0);
    std::vector<std::string> lines = plat::SplitLines(testing::internal::GetCapturedStderr());

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(
        lines[0].rfind("vexlan: cannot save " + folder_.File("hiscore.dat") + ": gfx/jpn/: ", 0),
        0u)
        << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("kept"), std::string::npos) << lines[0];
    EXPECT_EQ(Message.Text.rfind("Not saved: ", 0), 0u) << Message.Text;
    EXPECT_EQ(Flow.MenuScreen, 4);
    EXPECT_EQ(Flow.HiMarkA, -1) << "another player's row is not marked";
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Snapshot("gfx/jpn"), beforeThere);
    EXPECT_EQ(EncodeHiScores(), old);

    c.mend();
    PaintRider(0, 778);
    EXPECT_TRUE(InsertHiScore("LATER", 150000, 0));
    ASSERT_EQ(ReadBytes("hiscore.dat"), Filed(Filed(old, {"REFUSE", 200000}), {"LATER ", 150000}));
    for (int f = 0; f < 2; ++f) {
      EXPECT_EQ(PortraitId(PortraitPath(kFolders[f], 0)), 777);
      EXPECT_EQ(PortraitId(PortraitPath(kFolders[f], 1)), 778);
      EXPECT_EQ(PortraitId(PortraitPath(kFolders[f], 2)), 1000 * f + 1);
    }
  }
}

TEST_F(HiScoreTest, PortraitsComeFromTheSetInUseWithTheFilterInUse) {
  NumberedTableWithPortraits();
  ASSERT_TRUE(plat::DeleteFile(PortraitPath(kFolders[0], 2)));
  ASSERT_TRUE(plat::DeleteFile(PortraitPath(kFolders[1], 7)));
  struct Case {
    int set, filter;
  } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set) + " filter " + std::to_string(c.filter));
    Settings.GfxSet = c.set;
    Flow.FilterInUse = c.filter;
    LoadHiScores();
    for (int i = 0; i < 10; ++i) {
      const plat::ImagePtr& portrait = HiTable.HiPortraits[i];
      if (i == (c.set == 0 ? 2 : 7)) {
        EXPECT_FALSE(portrait) << "a missing picture leaves the row without one";
        continue;
      }
      ASSERT_TRUE(portrait) << i;
      EXPECT_EQ(portrait->frames[0].pixels[0], Colour((c.set == 0 ? 1 : 1001) + i));
      EXPECT_EQ(portrait->flags, plat::MASKED | (c.filter == 1 ? plat::FILTERED : 0));
    }
  }
}

TEST_F(HiScoreTest, WhileARecordingPlaysTheTableLivesInMemoryAndNoFileIsTouched) {
  NumberedTableWithPortraits();
  std::map<std::string, std::string> before = Snapshot();
  std::string played = NumberedTable(50);
  KeepHiScoresInMemory(played);

  LoadHiScores();
  EXPECT_EQ(EncodeHiScores(), played);
  ASSERT_TRUE(HiTable.HiPortraits[3]);  // the pictures still show
  EXPECT_EQ(HiTable.HiPortraits[3]->frames[0].pixels[0], Colour(4));
  EXPECT_EQ(HiRankOf(95000), 2);
  PaintRider(0, 777);
  InsertHiScore("NEWBIE", 95000, 0);
  EXPECT_EQ(HiTable.InMemory, Filed(played, {"NEWBIE", 95000}));
  InsertHiScore("LOSER", 1, 1);  // gets nowhere, and writes nothing either
  EXPECT_EQ(HiTable.InMemory, Filed(played, {"NEWBIE", 95000}));
  EndGame();
  EXPECT_EQ(Snapshot(), before);

  // With the memory let go, the file is the table again.
  KeepHiScoresInMemory("");
  LoadHiScores();
  EXPECT_EQ(EncodeHiScores(), ReadBytes("hiscore.dat"));
}

TEST_F(HiScoreTest, GameOverOpensNameEntryForTheFirstPlayerWhoQualifies) {
  // Against scores 100000 down to 10000; player 1's row and player 2's are
  // counted from 1.
  struct Case {
    const char* what;
    int twoPlayers, score1, score2, cheat, practice;
    int qualify1, qualify2;
    int asked;  // the player asked for a name, -1 nobody
    int rank;
  } cases[] = {
      {"equal to the tenth", 0, 10000, 0, 0, 0, 0, 0, -1, 0},
      {"one point more", 0, 10001, 0, 0, 0, 1, 0, 0, 10},
      {"best", 0, 100001, 0, 0, 0, 1, 0, 0, 1},
      {"both in, player 1 first", 1, 50001, 95000, 0, 0, 1, 0, 0, 6},
      {"player 2 alone", 1, 500, 30001, 0, 0, 0, 1, 1, 8},
      {"neither", 1, 10000, 9999, 0, 0, 0, 0, -1, 0},
      // Player 2's entry would push player 1 out of the last row.
      {"player 1 gives up row 10", 1, 10001, 40001, 0, 0, 0, 0, 1, 7},
      {"row 10 kept against a lower player 2", 1, 10002, 10001, 0, 0, 1, 0, 0, 10},
      {"row 10 kept against an equal player 2", 1, 10002, 10002, 0, 0, 1, 0, 0, 10},
      {"row 9 is not given up", 1, 20001, 95000, 0, 0, 1, 0, 0, 9},
      // A one-player game after a two-player game: player 2's old score
      // counts for nothing.
      {"player 2's old score", 0, 500, 95000, 0, 0, 0, 0, -1, 0},
      {"no give-up for player 2's old score", 0, 10001, 95000, 0, 0, 1, 0, 0, 10},
      {"hidden mode", 1, 100001, 100001, 1, 0, 0, 0, -1, 0},
      {"practice", 0, 100001, 0, 0, 1, 0, 0, -1, 0},
  };
  NumberedTableWithPortraits();
  std::map<std::string, std::string> files = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game.TwoPlayers = c.twoPlayers;
    Game.Scores[0] = c.score1;
    Game.Scores[1] = c.score2;
    Flow.CheatOn = c.cheat;
    Flow.PracticeOn = c.practice;
    Flow.CheatInput = "VEXL";
    HiTable.HiQualify[0] = HiTable.HiQualify[1] = 1;  // from an earlier game
    Flow.InMenu = 0;
    Flow.ReturnGuard = 0;
    Flow.MenuScreen = 0;
    Flow.MenuCursor = 3;
    Flow.MenuPlayer = 1 - std::max(c.asked, 0);
    Flow.SelX = Flow.SelY = 0;
    Flow.EntryName = "OLD";
    Flow.HiMarkA = Flow.HiMarkB = 4;
    Decor.ChampFrame = 3;
    Decor.BorderPhase = 5;
    Decor.ChampAnimTime = Decor.BorderTime = 0;
    plat::AdvanceVirtualClock(100);

    EndGame();

    EXPECT_EQ(HiTable.HiQualify[0], c.qualify1);
    EXPECT_EQ(HiTable.HiQualify[1], c.qualify2);
    EXPECT_EQ(Flow.InMenu, 1);
    EXPECT_EQ(Flow.ReturnGuard, 1);
    EXPECT_EQ(Flow.MenuCursor, 0);
    EXPECT_EQ(Flow.CheatOn, 0);
    EXPECT_EQ(Flow.PracticeOn, 0);
    EXPECT_EQ(Flow.CheatInput, "");
    if (c.asked < 0) {
      EXPECT_EQ(Flow.MenuScreen, 0) << "the front end as it was";
      EXPECT_EQ(Flow.HiMarkA, -1);
      EXPECT_EQ(Flow.HiMarkB, -1);
      EXPECT_EQ(Decor.ChampFrame, 3);
      continue;
    }
    EXPECT_EQ(Flow.MenuScreen, 5);
    EXPECT_EQ(Flow.MenuPlayer, c.asked);
    EXPECT_EQ(Flow.EntryRank, c.rank);
    EXPECT_EQ(Flow.HiMarkA, c.rank);
    EXPECT_EQ(Flow.SelX, 94);
    EXPECT_EQ(Flow.SelY, 119);
    EXPECT_EQ(Flow.EntryName, "");
    EXPECT_EQ(Decor.ChampFrame, 0);
    EXPECT_EQ(Decor.BorderPhase, 0);
    EXPECT_EQ(Decor.ChampAnimTime, GameClock());
    EXPECT_EQ(Decor.BorderTime, GameClock());
  }
  EXPECT_EQ(Snapshot(), files) << "the hand-off only reads the table";
}

// Filings in a child process that is killed part-way, each followed by the
// checks: the table on disk is the old or the new one, no row shows another
// row's portrait, and the next read of the table finishes what the intent
// promised, every row then showing its own portrait.
class KilledFilings {
 public:
  // A numbered table with its portraits, in the current folder.
  KilledFilings() {
    WriteBytes("hiscore.dat", NumberedTable(1));
    for (int i = 0; i < 10; ++i) {
      for (const char* folder : kFolders) PaintPortrait(PortraitPath(folder, i), 1 + i);
    }
    rootFiles_ = plat::ListFolder(".");
    for (int f = 0; f < 2; ++f) pictureFiles_[f] = plat::ListFolder(kFolders[f]);
    LoadHiScores();
  }

  // Starts the next filing in a child: a new entry into `row` (-1: a random
  // one), its number in the rider's pixels. A traced child stops for its
  // tracer before filing; any other tells it is starting by a byte on the
  // pipe and, once done, the time it finished.
  pid_t Start(int row, bool traced, int* talk) {
    int id = nextId_++;
    if (row < 0) row = static_cast<int>(rng_() % 10);
    int score = HiTable.HiScores[row] + 1;
    old_ = Table();
    next_ = Filed(old_, {EntryName(id), score});
    PaintRider(0, id);
    if (!traced) {
      EXPECT_EQ(pipe(talk), 0);
    }
    pid_t child = fork();
    if (child == 0) {
      if (traced) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
        raise(SIGSTOP);
      } else {
        // The filing's start, by the child's own clock reading: the parent
        // may get the news late on a busy machine.
        close(talk[0]);
        int64_t begun = std::chrono::steady_clock::now().time_since_epoch().count();
        if (write(talk[1], &begun, sizeof begun) != sizeof begun) _exit(2);
      }
      InsertHiScore(EntryName(id), score, 0);
      if (!traced) {
        int64_t stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        if (write(talk[1], &stamp, sizeof stamp) != sizeof stamp) _exit(2);
      }
      _exit(0);
    }
    if (!traced) close(talk[1]);
    return child;
  }

  // The checks after the child has ended, killed or not. Returns false at the
  // first failure (reported).
  bool Judge(bool killed) {
    std::string now = Table();
    EXPECT_TRUE(now == old_ || now == next_) << "the table is neither the old nor the new one";
    if (now != old_ && now != next_) return false;
    if (!PortraitsMatch(false)) return false;
    bool promised = plat::GetPathType("hiscore.new") == plat::PathType::File || now == next_;
    if (killed) (now == next_ ? done_ : promised ? inFlight_ : untouched_) += 1;

    LoadHiScores();
    const std::string& want = promised ? next_ : old_;
    EXPECT_EQ(Table(), want);
    EXPECT_EQ(EncodeHiScores(), want);
    if (Table() != want || !PortraitsMatch(true)) return false;
    // Nothing left over: no intent, no picture on its way, no temporary.
    EXPECT_EQ(plat::ListFolder("."), rootFiles_);
    for (int f = 0; f < 2; ++f) EXPECT_EQ(plat::ListFolder(kFolders[f]), pictureFiles_[f]);
    return !::testing::Test::HasFailure();
  }

  std::string Summary() const {
    return std::to_string(untouched_) + " before the intent, " + std::to_string(inFlight_) +
           " after it, " + std::to_string(done_) + " after the commit";
  }

 private:
  static std::string Table() {
    std::string bytes;
    plat::ReadFile("hiscore.dat", bytes);
    return bytes;
  }

  // PortraitId, remembered by the file's bytes: a picture is decoded once,
  // however often it moves.
  int Shown(const std::string& path) {
    std::string bytes;
    if (!plat::ReadFile(path, bytes)) return 0;
    auto known = shown_.find(bytes);
    if (known != shown_.end()) return known->second;
    return shown_[bytes] = PortraitId(path);
  }

  // Every row's portrait shows the row's own entry, or (only while a filing
  // is in flight) the row has none.
  bool PortraitsMatch(bool allPresent) {
    std::vector<Row> rows = Decode(Table());
    for (const char* folder : kFolders) {
      for (int i = 0; i < 10; ++i) {
        int shown = Shown(PortraitPath(folder, i));
        if (shown == 0 && !allPresent) continue;
        if (shown != EntryId(rows[i].name)) {
          ADD_FAILURE() << folder << " row " << i << " shows entry " << shown << ", holds "
                        << rows[i].name;
          return false;
        }
      }
    }
    return true;
  }

  int nextId_ = 11;
  std::mt19937 rng_{20240611};
  std::string old_, next_;
  std::vector<std::string> rootFiles_, pictureFiles_[2];
  int untouched_ = 0, inFlight_ = 0, done_ = 0;
  std::map<std::string, int> shown_;
};

// Without a game around it: the child filing a score only needs the rider's
// picture, and a small process forks fast.
class HiScoreKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HiTable = HiScoreTable{};
    RiderImages[0] = plat::CreateImage(16, 24, 20, 0);
  }
  void TearDown() override { RiderImages[0].reset(); }

  TableFolder folder_;
};

// SIGKILL at random moments spread over the time one filing takes here.
TEST_F(HiScoreKillTest, AFilingKilledAtAnyMomentLeavesOneTableWithItsOwnPortraits) {
  using Clock = std::chrono::steady_clock;
  using Micros = std::chrono::microseconds;
  KilledFilings filings;

  // Runs one filing, killing it `after` its start, or else letting it finish;
  // returns how long it took when it finished.
  auto run = [&](Micros after, bool kill) {
    int talk[2];
    pid_t child = filings.Start(-1, false, talk);
    int64_t begun = 0;
    // Blocks until the child starts.
    EXPECT_EQ(read(talk[0], &begun, sizeof begun), static_cast<ssize_t>(sizeof begun));
    Clock::time_point start{Clock::duration(begun)};
    Micros took(0);
    if (kill) {
      // A moment to strike, not a wait for anything.
      std::this_thread::sleep_until(start + after);
      ::kill(child, SIGKILL);
    } else {
      int64_t stamp = 0;
      EXPECT_EQ(read(talk[0], &stamp, sizeof stamp), static_cast<ssize_t>(sizeof stamp));
      took = std::chrono::duration_cast<Micros>(Clock::time_point(Clock::duration(stamp)) - start);
    }
    close(talk[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (!kill) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return took;
  };

  // The time of one filing: the middle of the last five left to finish, one
  // after every ten kills, as it changes while the test runs.
  std::vector<Micros> runs;
  auto filing = [&] {
    std::vector<Micros> last(runs.end() - std::min<long>(5, runs.size()), runs.end());
    std::sort(last.begin(), last.end());
    return last[last.size() / 2];
  };
  std::mt19937 rng(7);
  const int kKills = 300;
  for (int k = 0; k < kKills; ++k) {
    for (int full = k == 0 ? 5 : k % 10 == 0 ? 1 : 0; full > 0; --full) {
      runs.push_back(run(Micros(0), false));
      ASSERT_TRUE(filings.Judge(false));
    }
    long longest = std::max<long>(0, filing().count());
    run(Micros(std::uniform_int_distribution<long>(0, longest)(rng)), true);
    ASSERT_TRUE(filings.Judge(true)) << "kill " << k;
  }
  std::printf("one filing %.2f ms; of %d kills %s\n", filing().count() / 1000.0, kKills,
              filings.Summary().c_str());
}

// SIGKILL just before each system call of a filing in turn, the child
// stepped from call to call by ptrace: a kill lands between every two steps
// that change the files.
TEST_F(HiScoreKillTest, AFilingKilledBeforeEachOfItsSystemCallsLeavesOneTableWithItsOwnPortraits) {
  KilledFilings filings;

  // Runs one filing into row 1, the one that moves every portrait, killed as
  // it enters its `killAt`-th system call (never when 0); returns the number
  // of calls it entered, -1 when it cannot be traced.
  auto run = [&](int killAt) {
    pid_t child = filings.Start(0, true, nullptr);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (!WIFSTOPPED(status)) return -1;  // could not be traced
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)));
    int entered = 0, signal = 0;
    bool entering = true;
    for (;;) {
      ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
      signal = 0;
      EXPECT_EQ(waitpid(child, &status, 0), child);
      if (!WIFSTOPPED(status)) break;
      if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
        signal = WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);  // passed on
        continue;
      }
      if (entering && ++entered == killAt) {
        kill(child, SIGKILL);
        EXPECT_EQ(waitpid(child, &status, 0), child);
        break;
      }
      entering = !entering;
    }
    return entered;
  };

  int calls = run(0);
  if (calls < 0) GTEST_SKIP() << "this system does not let a process be traced";
  ASSERT_TRUE(filings.Judge(false));
  ASSERT_GT(calls, 20);
  for (int k = 1; k <= calls; ++k) {
    run(k);
    ASSERT_TRUE(filings.Judge(true)) << "killed entering system call " << k << " of " << calls;
  }
  std::printf("%d system calls; of as many kills %s\n", calls, filings.Summary().c_str());
}
