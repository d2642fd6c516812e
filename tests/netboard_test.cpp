// The network score board against real web servers on loopback: fetching and
// showing the board, merging an entry and handing it to a stand-in uploader,
// the board's own sort, and every way a server or an uploader can misbehave.
#include "persist/netboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/sound.h"
#include "platform/platform.h"
#include "present/message.h"
#include "present/present.h"
#include "shell/headless.h"
#include "support/board_server.h"
#include "support/game_folder.h"
#include "world/clock.h"
#include "world/events.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Short limits keep the tests quick; the slack lets a busy machine be slow
// without letting a call that waits for the server's pace pass.
constexpr int kDeadlineMs = 1000;
constexpr int kUploadLimitMs = 500;
constexpr int kGraceMs = 1000;  // the uploader's moment between TERM and KILL
constexpr int kSlackMs = 3000;

const char kUploader[] = "cp netscore.dat uploaded.dat";

int MsSince(SteadyClock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

// "score NAME" with the name padded to six characters.
std::string Entry(int score, const std::string& name) {
  std::string six = name;
  six.resize(6, ' ');
  return std::to_string(score) + " " + six;
}

// n lines from `top` down by `step`, named E00, E01, ...
std::vector<std::string> Scores(int n, int top, int step) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) {
    std::string name = "E" + std::to_string(100 + i).substr(1);
    lines.push_back(Entry(top - step * i, name));
  }
  return lines;
}

std::string Board(const std::vector<std::string>& lines) {
  return BoardReply(kNetBoardMarker, lines);
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Files the board left in the game folder: the merged board or its
// temporaries.
std::vector<std::string> LeftBehind() {
  std::vector<std::string> names;
  for (const std::string& name : plat::ListFolder(".")) {
    if (name.find("netscore") != std::string::npos) names.push_back(name);
  }
  return names;
}

// True once the process is gone (or only its exit status is left).
bool ProcessGone(int pid) {
  std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  return stat.empty() || (close != std::string::npos && stat.compare(close, 4, ") Z ") == 0);
}

bool WaitUntil(const std::function<bool()>& condition, int ms) {
  auto end = SteadyClock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (SteadyClock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

class NetBoardTest : public ::testing::Test {
 protected:
  NetBoardTest() {
    NetBoard.FetchDeadlineMs = kDeadlineMs;
    NetBoard.UploadLimitMs = kUploadLimitMs;
  }

  // The effects asked for since the events were last taken, and of them the
  // failure sound; the events are then dropped.
  static void TakeSounds(int& sounds, int& failures) {
    sounds = failures = 0;
    for (const Event& e : Events.list) {
      if (e.kind != Event::kSound) continue;
      ++sounds;
      failures += e.sound == SndPter.get();
    }
    DiscardEvents();
  }

  struct Outcome {
    int sounds = 0;        // effects played
    int failures = 0;      // of them, the failure sound
    std::string uploaded;  // what the uploader was handed; empty when not run
    int ms = 0;            // how long the game stood still
    std::string message;   // the line put on screen
  };

  // The entry sent as name entry sends it: the upload sound playing, and a
  // merged board that a killed run left behind.
  Outcome Submit(const std::string& entry) {
    std::remove("uploaded.dat");
    WriteBytes(kNetScoreFile, "left by a run that was killed\r\n");
    Outcome out;
    UploadChannel = plat::PlaySound(SndRespawn.get(), UploadChannel);
    DiscardEvents();
    Message = MessageLine{};
    auto start = SteadyClock::now();
    SubmitNetScore(entry);
    out.ms = MsSince(start);
    out.message = Message.Text;
    EXPECT_FALSE(plat::ChannelPlaying(UploadChannel)) << "the upload sound stops";
    TakeSounds(out.sounds, out.failures);
    out.uploaded = ReadBytes("uploaded.dat");
    EXPECT_EQ(LeftBehind(), std::vector<std::string>{}) << entry;
    return out;
  }

  Outcome Load(bool& shown) {
    Outcome out;
    DiscardEvents();
    Message = MessageLine{};
    auto start = SteadyClock::now();
    shown = LoadNetBoard();
    out.ms = MsSince(start);
    out.message = Message.Text;
    TakeSounds(out.sounds, out.failures);
    return out;
  }

  static std::vector<std::string> Lines() {
    return std::vector<std::string>(std::begin(NetBoard.NetScoreLines),
                                    std::end(NetBoard.NetScoreLines));
  }

  ScratchGameFolder folder_;
  HeadlessGame game_;
};

// ---- Merging ------------------------------------------------------------------------------

TEST_F(NetBoardTest, TheEntryTakesTheFirstFreeOrLowerLineAndTheLastDropsOff) {
  const std::string zeroAndHigh("700 A\0B\x80\xff ", 10);
  struct Case {
    const char* what;
    std::string firstLine;
    std::vector<std::string> lines;  // as served, after the first line
    std::string entry;
    int slot;  // where the entry lands; -1: it does not get in
  };
  const std::vector<std::string> full = Scores(100, 100000, 1000);  // 100000 .. 1000
  const Case cases[] = {
      {"37 entries, a lower one", kNetBoardMarker, Scores(37, 370000, 10000), Entry(5, "LOWEST"),
       37},
      {"equal to line 5", kNetBoardMarker, Scores(20, 20000, 1000), Entry(16000, "SAME"), 5},
      {"above them all", kNetBoardMarker, Scores(3, 300, 100), Entry(301, "TOP"), 0},
      {"an empty board", kNetBoardMarker, {}, Entry(0, "ZERO"), 0},
      {"a full board: the last drops off", kNetBoardMarker, full, Entry(50500, "HALF"), 50},
      {"a full board whose last equals it", kNetBoardMarker, full, Entry(1000, "EQUAL"), -1},
      {"a full board above it", kNetBoardMarker, full, Entry(999, "BELOW"), -1},
      {"the marker among other characters", "<<" + std::string(kNetBoardMarker) + ">> best 100",
       Scores(2, 20, 10), Entry(15, "MID"), 1},
      {"an empty line is a free slot",
       kNetBoardMarker,
       {Entry(900, "A"), "", Entry(100, "B")},
       Entry(50, "C"),
       1},
      {"lines of 7 characters or fewer count 0",
       kNetBoardMarker,
       {Entry(900, "A"), "1234567", "99"},
       Entry(50, "C"),
       1},
      {"leading signs and spaces",
       kNetBoardMarker,
       {" 300 AAAAAA", "+200 BBBBBB", "-50 CCCCCC"},
       Entry(100, "D"),
       2},
      {"a negative entry takes the first free line",
       kNetBoardMarker,
       {Entry(10, "A"), ""},
       Entry(-5, "NEG"),
       1},
      {"bytes 0 and 128 to 255 in names",
       kNetBoardMarker,
       {zeroAndHigh, "600 \xfe\x01ZZZZ"},
       Entry(650, "N"),
       1},
      {"only the first 100 lines count", kNetBoardMarker, Joined(full, Scores(20, 900000, 1000)),
       Entry(999, "LATE"), -1},
      {"a 3-letter name as name entry pads it", kNetBoardMarker, {}, "123 ABC   ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardServer server(BoardReply(c.firstLine, c.lines));
    WriteBoardSettings(server.Host(), kUploader);
    Outcome out = Submit(c.entry);
    EXPECT_EQ(out.sounds, 1);
    EXPECT_EQ(out.failures, c.slot < 0 ? 1 : 0);
    EXPECT_EQ(out.message, c.slot < 0 ? "Score not sent" : "Score sent to the board");
    EXPECT_LT(out.ms, kSlackMs);
    // The board as downloaded, without the entry.
    for (int i = 0; i < 100; ++i) {
      std::string served = i < static_cast<int>(c.lines.size()) ? c.lines[i] : "";
      ASSERT_EQ(NetBoard.NetScoreLines[i], served) << "line " << i;
    }
    if (c.slot < 0) {
      EXPECT_EQ(out.uploaded, "") << "nothing written, the uploader not run";
      continue;
    }
    std::vector<std::string> expected = {kNetBoardMarker};
    for (int i = 0; i < 100; ++i) {
      if (i == c.slot) expected.push_back(c.entry);
      if (i < 99) expected.push_back(i < static_cast<int>(c.lines.size()) ? c.lines[i] : "");
    }
    std::string file;
    for (const std::string& line : expected) file += line + "\r\n";
    EXPECT_EQ(out.uploaded, file);
  }
}

TEST_F(NetBoardTest, ThirtySevenEntriesAndALowerOneMakeThirtyEightAndSixtyTwoFreeLines) {
  BoardServer server(Board(Scores(37, 370000, 10000)));
  WriteBoardSettings(server.Host(), kUploader);
  std::string file = Submit(Entry(5, "LOWEST")).uploaded;
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(file.substr(at, end - at));
  }
  EXPECT_EQ(at, file.size()) << "every line ends with CR LF";
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[0], kNetBoardMarker);
  EXPECT_EQ(lines[38], "5 LOWEST");
  for (int i = 1; i <= 38; ++i) EXPECT_NE(lines[i], "") << i;
  for (int i = 39; i <= 100; ++i) EXPECT_EQ(lines[i], "") << i;
  for (const std::string& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos);
}

// The uploader's exit status is its own business; it sees the merged board
// in the game folder, its working folder.
TEST_F(NetBoardTest, TheUploaderRunsInTheGameFolderAndItsExitCodeIsNotUsed) {
  BoardServer server(Board(Scores(2, 20, 10)));
  WriteBoardSettings(server.Host(), std::string(kUploader) + " && pwd -P > where.txt; exit 7");
  Outcome out = Submit(Entry(5, "LOW"));
  EXPECT_EQ(out.failures, 0);
  EXPECT_NE(out.uploaded, "");
  EXPECT_EQ(ReadBytes("where.txt"), std::filesystem::canonical(folder_.path()).string() + "\n");
}

TEST_F(NetBoardTest, AnUploaderThatHangsIsEndedWithAllItStartedAndTheFileGoes) {
  BoardServer server(Board(Scores(2, 20, 10)));
  // It ignores the request to end, and leaves a process of its own running.
  WriteBoardSettings(server.Host(), std::string(kUploader) +
                                        "; trap '' TERM; sleep 60 & echo $! > child.pid; wait");
  Outcome out = Submit(Entry(5, "LOW"));
  EXPECT_EQ(out.failures, 1) << "an uploader that had to be ended did not finish";
  EXPECT_NE(out.uploaded, "") << "it did run";
  EXPECT_GE(out.ms, kUploadLimitMs);
  EXPECT_LT(out.ms, kUploadLimitMs + kGraceMs + kSlackMs);
  int child = std::atoi(ReadBytes("child.pid").c_str());
  ASSERT_GT(child, 0);
  EXPECT_TRUE(WaitUntil([&] { return ProcessGone(child); }, kSlackMs)) << "its child was killed";
}

// ---- Viewing ---------------------------------------------------------------------------------

TEST_F(NetBoardTest, TheBoardIsAskedForWithTheThreeRequestLinesAndShownSorted) {
  // Unsorted, one line without its line feed at the very end, and more than
  // 100 lines: the first 100 are read and sorted.
  std::vector<std::string> lines = {Entry(5, "FIVE"), Entry(70, "SEVNTY"), "", Entry(70, "TWIN"),
                                    "short"};
  for (int i = 0; i < 100; ++i) lines.push_back(Entry(1, "ONE"));
  BoardServer server(Board(lines));
  WriteBoardSettings(server.Host(), "");
  bool shown = false;
  Outcome out = Load(shown);
  ASSERT_TRUE(shown);
  EXPECT_EQ(out.sounds, 1);
  EXPECT_EQ(out.failures, 0);
  EXPECT_EQ(server.Request(),
            "GET /vexlan/netscore.dat HTTP/1.0\r\nHost: " + server.Host() + "\r\n\r\n");
  std::vector<std::string> got = Lines();
  EXPECT_EQ(got[0], Entry(70, "SEVNTY"));
  EXPECT_EQ(got[1], Entry(70, "TWIN"));
  EXPECT_EQ(got[2], Entry(5, "FIVE"));
  for (int i = 3; i < 98; ++i) EXPECT_EQ(got[i], Entry(1, "ONE")) << i;
  // The two lines of key 0 last, in the order the sort leaves them.
  EXPECT_EQ(got[98], "short");
  EXPECT_EQ(got[99], "");

  // A board whose last line has no line feed still shows that line.
  BoardServer unended("HTTP/1.0 200 OK\r\n\r\n" + std::string(kNetBoardMarker) +
                      "\r\n10 AAAAAA\r\n20 BBBBBB");
  WriteBoardSettings(unended.Host(), "");
  out = Load(shown);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Lines()[0], "20 BBBBBB");
  EXPECT_EQ(Lines()[1], "10 AAAAAA");
  EXPECT_EQ(Lines()[2], "");
}

TEST_F(NetBoardTest, WithAHostButNoUploaderTheBoardShowsAndASubmissionFailsAtOnce) {
  BoardServer server(Board(Scores(3, 30, 10)));
  WriteBoardSettings(server.Host(), "");
  bool shown = false;
  Load(shown);
  EXPECT_TRUE(shown);
  EXPECT_EQ(server.Connections(), 1);
  Outcome out = Submit(Entry(5, "LOW"));
  EXPECT_EQ(out.failures, 1);
  EXPECT_EQ(server.Connections(), 1) << "no fetch for a board that cannot be sent";
}

// ---- Bad input -----------------------------------------------------------------------------

TEST_F(NetBoardTest, EveryBoardThatCannotBeHadFailsInTimeAndLeavesNothing) {
  using M = BoardServer::Manner;
  const std::string board = Board(Scores(40, 40000, 1000));
  std::string huge = Board(Scores(3, 300, 100));
  huge.resize(huge.size() + 10 * 1024 * 1024, '7');
  struct Case {
    const char* what;
    std::string reply;
    M manner;
    std::string host;    // "" : the server's; "-" : no settings file at all
    bool waits = false;  // only the deadline ends it
  };
  const Case cases[] = {
      {"no settings file", board, M::Answer, "-"},
      {"an empty host", board, M::Answer, " "},
      {"a port out of range", board, M::Answer, "127.0.0.1:99999"},
      {"a host with a space", board, M::Answer, "127.0.0.1 x"},
      {"a name that is no host", board, M::Answer, "no-such-host.invalid"},
      {"connection refused", board, M::Answer, BoardServer::RefusingHost()},
      {"accepts and never answers", board, M::Silent, "", true},
      {"a byte at a time", board, M::Trickle, "", true},
      {"an endless header line", "HTTP/1.0 200 OK\r\nX-Filler: ", M::Endless, ""},
      {"an endless body", board, M::Endless, ""},
      {"a 10 MB body", huge, M::Answer, ""},
      {"no blank line after the headers",
       "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n" + std::string(kNetBoardMarker) +
           "\r\n100 AAAAAA\r\n",
       M::Answer, ""},
      {"an error page", "HTTP/1.0 404 Not Found\r\n\r\n<html>no board here</html>\r\n", M::Answer,
       ""},
      {"the marker on the second line",
       "HTTP/1.0 200 OK\r\n\r\nthe board:\r\n" + std::string(kNetBoardMarker) + "\r\n", M::Answer,
       ""},
      {"an empty body", "HTTP/1.0 200 OK\r\n\r\n", M::Answer, ""},
      {"nothing at all", "", M::Answer, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardServer server(c.reply, c.manner);
    if (c.host == "-") {
      std::remove(kNetBoardSettingsFile);
    } else {
      WriteBoardSettings(c.host.empty() ? server.Host() : c.host, kUploader);
    }
    bool shown = true;
    Outcome out = Load(shown);
    EXPECT_FALSE(shown);
    EXPECT_EQ(out.sounds, 1);
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.message, "Board unavailable");
    EXPECT_LT(out.ms, kDeadlineMs + kSlackMs);
    if (c.waits) {
      EXPECT_GE(out.ms, kDeadlineMs);
    }
    EXPECT_EQ(Lines(), std::vector<std::string>(100));

    out = Submit(Entry(1, "LOW"));
    EXPECT_EQ(out.sounds, 1);
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.message, "Score not sent");
    EXPECT_EQ(out.uploaded, "");
    EXPECT_LT(out.ms, kDeadlineMs + kSlackMs);
    EXPECT_EQ(Lines(), std::vector<std::string>(100));
    if (!c.host.empty()) {
      EXPECT_EQ(server.Connections(), 0) << "the server was never reached";
    }
  }
}

TEST_F(NetBoardTest, TheSettingsFileReadsKeysValuesAndComments) {
  struct Case {
    const char* what;
    std::string file;
    const char* host;
    const char* upload;
  };
  const Case cases[] = {
      {"as shipped", "# comment\r\nhost =\r\nupload =\r\n", "", ""},
      {"spaces and tabs around", "  host\t=  example.org:8080 \r\nupload=./send.sh  a b\n",
       "example.org:8080", "./send.sh  a b"},
      {"comments, junk and unknown keys", "#host = commented\nnonsense\nport = 81\nhost = b\n", "b",
       ""},
      {"the last of a key wins", "host = a\nhost = c\n", "c", ""},
      {"a value holding '='", "upload = env X=1 ./send\n", "", "env X=1 ./send"},
      {"no line feed at the end", "host = last", "last", ""},
      {"too large to be settings", "host = big\n" + std::string(20000, '#'), "", ""},
  };
  for (const Case& c : cases) {
    WriteBytes(kNetBoardSettingsFile, c.file);
    NetBoard.NetBoardHost = NetBoard.UploadCommand = "stale";
    LoadNetBoardSettings();
    EXPECT_EQ(NetBoard.NetBoardHost, c.host) << c.what;
    EXPECT_EQ(NetBoard.UploadCommand, c.upload) << c.what;
  }
}

TEST(NetBoardShipped, TheGameFolderShipsTheBoardSettingsWithNoBoard) {
  ScratchGameFolder folder;
  std::string file = ReadBytes(kNetBoardSettingsFile);
  EXPECT_NE(file.find("\r\nhost =\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nupload =\r\n"), std::string::npos);
  LoadNetBoardSettings();
  EXPECT_EQ(NetBoard.NetBoardHost, "");
  EXPECT_EQ(NetBoard.UploadCommand, "");
}

// ---- Keys and the sort -------------------------------------------------------------------

TEST(NetBoardSort, KeysAreTheWholeNumberBeforeTheLastSevenCharacters) {
  struct Case {
    std::string line;
    int key;
  };
  const Case cases[] = {
      {"", 0},
      {"1234567", 0},
      {"12345678", 1},
      {"500 ABCDEF", 500},
      {"0012 ABCDEF", 12},
      {" 500 ABCDEF", 500},
      {"\t 500 ABCDEF", 500},
      {"  -42 ABCDEF", -42},
      {"+7 ABCDEF", 7},
      {"- 5 ABCDEF", 0},
      {"12ab ABCDEF", 12},
      {"x12 ABCDEF", 0},
      {"2147483647 ABCDEF", INT_MAX},
      {"99999999999999999999 ABCDEF", INT_MAX},
      {"-2147483648 ABCDEF", INT_MIN},
      {"-99999999999999999999 ABCDEF", INT_MIN},
      {std::string("300 \0\x80\xff\xfe  ", 10), 300},
  };
  for (const Case& c : cases) EXPECT_EQ(NetLineKey(c.line), c.key) << '"' << c.line << '"';
}

// Orders worked out by hand from the quicksort's steps. Lines are "key tag"
// with the tag padded to six characters; the tags show where equal keys go.
TEST(NetBoardSort, TheQuicksortGivesItsOwnOrderAmongEqualKeys) {
  struct Case {
    std::vector<std::string> lines;
    int lo, hi;
    std::vector<std::string> sorted;
  };
  auto L = [](int key, const char* tag) { return Entry(key, tag); };
  const Case cases[] = {
      {{L(3, "a"), L(1, "b"), L(2, "c")}, 0, 2, {L(3, "a"), L(2, "c"), L(1, "b")}},
      {{L(5, "a"), L(5, "b"), L(5, "c")}, 0, 2, {L(5, "b"), L(5, "c"), L(5, "a")}},
      {{L(2, "a"), L(3, "b"), L(2, "c"), L(1, "d"), L(3, "e")},
       0,
       4,
       {L(3, "b"), L(3, "e"), L(2, "c"), L(2, "a"), L(1, "d")}},
      // Lines of key 0: free and short lines, behind every score; negative
      // scores behind them.
      {{"zero1", L(5, "a"), "zero2", L(7, "b")}, 0, 3, {L(7, "b"), L(5, "a"), "zero2", "zero1"}},
      {{" 10 AAAAAA", "-5 BBBBBB", "+20 CCCCCC", ""},
       0,
       3,
       {"+20 CCCCCC", " 10 AAAAAA", "", "-5 BBBBBB"}},
      // Only lo..hi move.
      {{L(1, "x"), L(2, "y"), L(9, "z"), L(5, "w"), L(8, "v")},
       1,
       3,
       {L(1, "x"), L(9, "z"), L(5, "w"), L(2, "y"), L(8, "v")}},
      {{L(1, "a"), L(2, "b")}, 1, 1, {L(1, "a"), L(2, "b")}},
      {{L(1, "a"), L(2, "b")}, 1, 0, {L(1, "a"), L(2, "b")}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    SortNetLines(lines.data(), c.lo, c.hi);
    EXPECT_EQ(lines, c.sorted) << "from " << c.lines[0] << " ...";
  }
}

TEST(NetBoardSort, AnyHundredLinesComeOutDescendingWithNothingLostOrTouchedOutside) {
  // Few distinct keys make many equal ones, the case where the scans run
  // to the ends of the range.
  uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines(102);
    for (size_t i = 0; i < lines.size(); ++i) {
      int kind = static_cast<int>(next() % 5);
      int key = static_cast<int>(next() % (round % 3 == 0 ? 2 : 50)) - (round % 4 == 0 ? 10 : 0);
      lines[i] = kind == 0 ? "" : Entry(key, "T" + std::to_string(i));
    }
    std::vector<std::string> sorted = lines;
    SortNetLines(sorted.data() + 1, 0, 99);
    EXPECT_EQ(sorted.front(), lines.front());
    EXPECT_EQ(sorted.back(), lines.back());
    for (int i = 2; i <= 100; ++i) ASSERT_GE(NetLineKey(sorted[i - 1]), NetLineKey(sorted[i]));
    std::vector<std::string> a(lines.begin() + 1, lines.end() - 1);
    std::vector<std::string> b(sorted.begin() + 1, sorted.end() - 1);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    ASSERT_EQ(a, b);
  }
}

// ---- The platform's client and processes ------------------------------------------------------

TEST(BoardFetch, TheHeadersEndAtTheFirstEmptyLineWhateverTheStatus) {
  struct Case {
    std::string reply;
    bool ok;
    std::string body;
  };
  const Case cases[] = {
      {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody\r\nmore", true, "body\r\nmore"},
      {"HTTP/1.0 500 Oops\n\nx\n", true, "x\n"},
      {"\r\nstraight to the body", true, "straight to the body"},
      {"H\r\r\n\r\r\nz", true, "z"},
      {"HTTP/1.0 200 OK\r\n\r\n", true, ""},
      {"HTTP/1.0 200 OK\r\nA: b\r\n", false, ""},
      {"HTTP/1.0 200 OK", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    BoardServer server(c.reply);
    std::string body = "stale";
    EXPECT_EQ(plat::HttpGet(server.Host(), "/p", body), c.ok) << c.reply;
    EXPECT_EQ(body, c.body) << c.reply;
    EXPECT_EQ(server.Request(), "GET /p HTTP/1.0\r\nHost: " + server.Host() + "\r\n\r\n");
  }
}

TEST(BoardFetch, TheCapsHoldToTheByte) {
  plat::FetchLimits limits;
  limits.maxBytes = 100;
  limits.maxHeaderLine = 10;
  struct Case {
    std::string reply;
    bool ok;
  };
  const std::string head = "0123456789\r\n\r\n";  // a header line of exactly 10
  const Case cases[] = {
      {head + std::string(100 - head.size(), 'b'), true},
      {head + std::string(101 - head.size(), 'b'), false},
      {"0123456789a\r\n\r\n", false},
      {"0123456789\r\r\r\n\r\n", true},  // CRs are not counted
  };
  for (const Case& c : cases) {
    BoardServer server(c.reply);
    std::string body;
    EXPECT_EQ(plat::HttpGet(server.Host(), "/", body, limits), c.ok) << c.reply.size();
  }
}

TEST(BoardFetch, HostsByNameAndMalformedHostsAndPaths) {
  BoardServer server("\r\nhello");
  std::string body;
  EXPECT_TRUE(plat::HttpGet("localhost:" + std::to_string(server.Port()), "/", body));
  EXPECT_EQ(body, "hello");
  EXPECT_EQ(server.Request(),
            "GET / HTTP/1.0\r\nHost: localhost:" + std::to_string(server.Port()) + "\r\n\r\n");
  for (const std::string& host :
       {std::string(""), std::string("127.0.0.1:"), std::string("127.0.0.1:0"),
        std::string("127.0.0.1:65536"), std::string("127.0.0.1:8x"), std::string("[127.0.0.1"),
        std::string("a\r\nX: y"), std::string("\x80host")}) {
    EXPECT_FALSE(plat::HttpGet(host, "/", body)) << host;
  }
  EXPECT_FALSE(plat::HttpGet(server.Host(), "no-slash", body));
  EXPECT_FALSE(plat::HttpGet(server.Host(), "/a b", body));
  EXPECT_EQ(server.Connections(), 1);
  plat::FetchLimits none;
  none.deadlineMs = 0;
  EXPECT_FALSE(plat::HttpGet(server.Host(), "/", body, none));
}

// The uploader gets standard input, output and error, and none of the
// game's own files or sockets, however they were opened.
TEST_F(NetBoardTest, TheUploaderStartsWithOnlyItsStandardStreams) {
  int leaked = open(".", O_RDONLY);  // not close-on-exec
  ASSERT_GE(leaked, 0);
  // The listing is of the shell the game started ($$), made from a subshell.
  EXPECT_EQ(plat::RunCommand("(ls /proc/$$/fd) > fds.txt", 5000), plat::RunResult::Ended);
  close(leaked);
  EXPECT_EQ(ReadBytes("fds.txt"), "0\n1\n2\n");
}

// What the game opens itself (songs, sounds, pictures, the board's socket)
// is close-on-exec, for any program started otherwise.
TEST(GameFiles, EveryDescriptorTheGameOpensIsCloseOnExec) {
  auto open = [] {
    std::vector<std::string> fds = plat::ListFolder("/proc/self/fd");
    return std::set<std::string>(fds.begin(), fds.end());
  };
  const std::set<std::string> before = open();
  ScratchGameFolder folder;
  HeadlessGame game;
  game.RunFrames(5);  // the title's song plays
  BoardServer silent("", BoardServer::Manner::Silent);
  WriteBoardSettings(silent.Host(), "");
  NetBoard.FetchDeadlineMs = 2000;
  std::set<std::string> checked;
  LoadNetBoard([&] {
    for (const std::string& fd : open()) {
      int flags = fcntl(std::atoi(fd.c_str()), F_GETFD);
      if (before.count(fd) || flags < 0 || !checked.insert(fd).second) continue;
      std::error_code gone;  // the listing's own descriptor is gone by now
      EXPECT_TRUE(flags & FD_CLOEXEC)
          << std::filesystem::read_symlink("/proc/self/fd/" + fd, gone).string();
    }
    return false;
  });
  EXPECT_GE(checked.size(), 2u) << "a song and the socket at least";
}

// The wait for the server and for the uploader runs a frame of the window
// every slice, and stops as soon as the frame gives it up.
TEST_F(NetBoardTest, WaitsRunTheWindowAndCanBeGivenUp) {
  BoardServer silent("", BoardServer::Manner::Silent);
  WriteBoardSettings(silent.Host(), "sleep 30");
  struct Case {
    int giveUpAt;  // the frame that gives the wait up; 0: none does
    int minFrames, maxMs;
  };
  for (const Case& c : {Case{0, kDeadlineMs / 2 / plat::kWaitSliceMs, kDeadlineMs + kSlackMs},
                        Case{3, 3, kDeadlineMs / 2}}) {
    int frames = 0;
    auto frame = [&] { return ++frames != c.giveUpAt; };
    auto start = SteadyClock::now();
    EXPECT_FALSE(LoadNetBoard(frame));
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LT(MsSince(start), c.maxMs);
  }
  BoardServer board(Board(Scores(3, 900, 10)));
  WriteBoardSettings(board.Host(), "sleep 30");
  int frames = 0;
  auto start = SteadyClock::now();
  SubmitNetScore(Entry(500, "ME"), [&] { return ++frames < 5; });
  EXPECT_EQ(frames, 5);
  EXPECT_LT(MsSince(start), kGraceMs + kSlackMs) << "the hung uploader is given up";
}

TEST(Uploader, CommandsRunToTheirEndOrAreEndedAtTheLimit) {
  ScratchGameFolder folder;
  struct Case {
    std::string command;
    int limitMs;
    plat::RunResult result;
  };
  const Case cases[] = {
      {"true", 5000, plat::RunResult::Ended},
      {"exit 3", 5000, plat::RunResult::Ended},
      {"cat > stdin.txt", 5000, plat::RunResult::Ended},  // nothing to read, no wait
      {"kill -TERM $$", 5000, plat::RunResult::Ended},
      {"sleep 30", 200, plat::RunResult::TimedOut},
      {"", 5000, plat::RunResult::NotStarted},
  };
  for (const Case& c : cases) {
    auto start = SteadyClock::now();
    EXPECT_EQ(plat::RunCommand(c.command, c.limitMs), c.result) << c.command;
    EXPECT_LT(MsSince(start), c.limitMs + kGraceMs + kSlackMs) << c.command;
  }
  EXPECT_EQ(ReadBytes("stdin.txt"), "");
}
