// Recorded games: they play back exactly, an altered one is caught at the
// first digest after the change, and a damaged file is refused with a reason.
#include "shell/replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "support/game_folder.h"

namespace {

const std::string kReplays = std::string(VEXLAN_SOURCE_DIR) + "/tests/replays/";

Replay Read(const std::string& name) {
  Replay replay;
  std::string error;
  EXPECT_TRUE(ReadReplay(kReplays + name, replay, error)) << error;
  return replay;
}

}  // namespace

class ReplayTest : public ::testing::Test {
 protected:
  ScratchGameFolder folder_;
};

TEST_F(ReplayTest, RecordedGamesPlayBackAsRecorded) {
  for (const char* name : {"one_player.vxr", "two_players.vxr"}) {
    Playback result = PlayBack(kReplays + name, true);
    EXPECT_TRUE(result.asRecorded) << result.message;
    EXPECT_EQ(result.partedAt, 0);
    EXPECT_EQ(result.gamesEnded, 1) << name << ": one game, played to its end";
    EXPECT_EQ(result.frames, Read(name).frames);
  }
}

TEST_F(ReplayTest, AnAlteredRecordingIsCaughtAtTheFirstDigestAfterTheChange) {
  Replay replay = Read("one_player.vxr");
  std::vector<plat::Tick> ticks = ReplayTicks(replay);
  // Drop the first key press from tick 700 on: it is read by the frame after
  // its tick (the first tick is the start-up's), and the game goes another
  // way from there.
  size_t k = 700;
  while (k < ticks.size() && ticks[k].events.empty()) ++k;
  ASSERT_LT(k, ticks.size());
  ticks[k].events.erase(ticks[k].events.begin());
  int affected = static_cast<int>(k) + 1;
  WriteBytes("altered.vxr", EncodeReplay(replay, ticks));

  Playback result = PlayBack("altered.vxr", true);
  EXPECT_FALSE(result.asRecorded);
  EXPECT_EQ(result.partedAt, (affected + 59) / 60 * 60) << result.message;
  EXPECT_NE(result.message.find("frame " + std::to_string(result.partedAt)), std::string::npos);

  // Unaltered, the same ticks play back as recorded.
  WriteBytes("same.vxr", EncodeReplay(replay, ReplayTicks(replay)));
  EXPECT_TRUE(PlayBack("same.vxr", true).asRecorded);
}

TEST_F(ReplayTest, DamagedRecordingsAreRefusedWithAReason) {
  std::string good = ReadBytes(kReplays + "one_player.vxr");
  std::string otherVersion = good;
  otherVersion[4] = 7;
  size_t records = Read("one_player.vxr").records;
  std::string hugeCount =
      good.substr(0, records) + "T" + std::string("\x10\xff\xff\xff\xff\xff\xff\x7f", 8);
  std::string noEnd = good.substr(0, good.rfind('E'));
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "not a recorded game"},
      {"text", "just some words", "not a recorded game"},
      {"another version", otherVersion, "another version (7)"},
      {"cut in the header", good.substr(0, 30), "damaged"},
      {"cut in a tick", good.substr(0, records + 2), "damaged"},
      {"cut before its end", noEnd, "cut short"},
      {"garbage", std::string("VXRP\x02\x00\x00\x00", 8) + std::string(300, '\xfe'), "damaged"},
      {"made before it kept the score table", std::string("VXRP\x01\x00\x00\x00", 8) + "...",
       "another version (1)"},
      {"a huge event count", hugeCount, "damaged"},
      {"bytes after its end", good + "T", "damaged"},
  };
  for (const Case& c : cases) {
    Replay replay;
    std::string error;
    EXPECT_FALSE(ParseReplay(c.bytes, replay, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    WriteBytes("bad.vxr", c.bytes);
    Playback result = PlayBack("bad.vxr", true);
    EXPECT_FALSE(result.asRecorded) << c.what;
    EXPECT_NE(result.message.find(c.reason), std::string::npos) << result.message;
  }
  // Too large to be a recording: read no further than a recording can be.
  WriteBytes("huge.vxr", "VXRP");
  ASSERT_EQ(truncate("huge.vxr", 100 << 20), 0);
  Replay replay;
  std::string error;
  EXPECT_FALSE(ReadReplay("huge.vxr", replay, error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_FALSE(ReadReplay("missing.vxr", replay, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// A recording written now closes with a checksum of the whole file: a
// flipped bit anywhere is refused at once, before a frame plays. Recordings
// written before it (played alone and online) still read as they did.
TEST_F(ReplayTest, ARecordingIsCheckedWholeAndOlderOnesStillRead) {
  Replay replay = Read("one_player.vxr");
  const std::string now = EncodeReplay(replay, ReplayTicks(replay));
  Replay again;
  std::string error;
  ASSERT_TRUE(ParseReplay(now, again, error)) << error;
  EXPECT_EQ(again.digests, replay.digests);
  EXPECT_EQ(again.frames, replay.frames);
  std::mt19937 rng(37);
  for (int i = 0; i < 1000; ++i) {
    std::string flipped = now;
    size_t at = rng() % flipped.size();
    flipped[at] = static_cast<char>(flipped[at] ^ (1 << rng() % 8));
    EXPECT_FALSE(ParseReplay(flipped, again, error)) << "a bit flipped in byte " << at;
  }
  std::string flipped = now;
  flipped[now.size() / 2] ^= 0x10;
  WriteBytes("flipped.vxr", flipped);
  Playback result = PlayBack("flipped.vxr", true);
  EXPECT_FALSE(result.asRecorded);
  EXPECT_EQ(result.frames, 0);
  EXPECT_EQ(result.message, "flipped.vxr: a damaged recording (its checksum does not match)");

  // A game played online, as written now and as written before the checksum.
  std::vector<online::PlayerFrame> controls[2] = {std::vector<online::PlayerFrame>(90),
                                                  std::vector<online::PlayerFrame>(90)};
  controls[1][40][0] = 1;
  const std::vector<std::pair<int, uint64_t>> digests = {{60, 0x1234}};
  std::string online = EncodeOnlineReplay(replay.start, 1, controls[0], controls[1], digests);
  std::string older = online.substr(0, online.size() - 4);
  older[4] = 3;
  for (const std::string& bytes : {online, older}) {
    ASSERT_TRUE(ParseReplay(bytes, again, error)) << error;
    EXPECT_TRUE(again.online);
    EXPECT_EQ(again.localPlayer, 1);
    EXPECT_EQ(again.frames, 90);
    EXPECT_EQ(again.controls[1], controls[1]);
    EXPECT_EQ(again.digests, digests);
  }
  online[online.size() - 10] ^= 0x01;
  EXPECT_FALSE(ParseReplay(online, again, error));
  EXPECT_NE(error.find("checksum"), std::string::npos) << error;
}

// A huge file (sparse: it costs the disk nothing) is refused by its size,
// without a byte of it read into memory.
TEST(ReplayFile, AHugeSparseFileIsRefusedUnread) {
  ScratchGameFolder folder;
  WriteBytes("huge.vxr", "");
  ASSERT_EQ(truncate("huge.vxr", 2LL << 30), 0);
  // Peak memory is measured in a child, its high-water mark reset first.
  auto peakKb = [] {
    std::string status = ReadBytes("/proc/self/status");
    size_t at = status.find("VmHWM:");
    return at == std::string::npos ? 0L : std::stol(status.substr(at + 6));
  };
  pid_t child = fork();
  if (child == 0) {
    WriteBytes("/proc/self/clear_refs", "5");
    long before = peakKb();
    Replay replay;
    std::string error;
    bool read = ReadReplay("huge.vxr", replay, error);
    _exit(!read && error == "too large to be a recorded game" && peakKb() - before < 20 * 1024 ? 0
                                                                                               : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "refused, with under 20 MB more resident";
}
