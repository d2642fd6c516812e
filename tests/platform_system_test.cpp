// Clock, random numbers, files and the fatal error of the platform layer.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Headless options with a fixed seed and clock start (1 and 1000 by default), so that runs can be
// repeated exactly.
plat::Options Headless(uint32_t seed = 1, int clockStart = 1000) {
  plat::Options o;
  o.headless = true;
  o.seed = seed;
  o.clockStart = clockStart;
  return o;
}

// Takes n draws from 0 to 1000000, giving a sequence that two generators can be compared by.
std::vector<int> Draws(plat::Rng& rng, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(rng.Int(0, 1000000));
  return v;
}

TEST(Clock, VirtualClockFollowsStepsDelayAndBackwardSets) {
  ASSERT_TRUE(plat::Init(Headless(1, 5000)));
  EXPECT_EQ(plat::Millisecs(), 5000);
  // Sixty steps of 16.666... ms must total exactly 1000 ms. Truncating each step to 16 would leave
  // the clock at 5960, so the fraction has to be carried.
  for (int i = 0; i < 60; ++i) plat::AdvanceVirtualClock(1000.0 / 60);
  EXPECT_EQ(plat::Millisecs(), 6000);  // no drift from the 1000/60 steps
  // The clock is now at 6016.666..., and Millisecs reads 6016, rounding down.
  plat::AdvanceVirtualClock(1000.0 / 60);
  EXPECT_EQ(plat::Millisecs(), 6016);
  // With the fraction still carried, 6016.666 + 250 reads as 6266.
  plat::Delay(250);
  EXPECT_EQ(plat::Millisecs(), 6266);
  // Setting the clock backwards is allowed.
  plat::SetVirtualClock(100);
  EXPECT_EQ(plat::Millisecs(), 100);
  plat::Shutdown();
}

TEST(Random, DrawsStayInBoundsAndReachBothEnds) {
  plat::Rng rng;
  rng.Seed(5, 54);
  struct Case {
    int a, b, lo, hi;
  } cases[] = {{1, 6, 1, 6}, {6, 1, 1, 6}, {-3, 3, -3, 3}, {5, 5, 5, 5}, {0, 1, 0, 1}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = rng.Int(c.a, c.b);
      ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
      ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
      seen.insert(v);
    }
    // 2000 draws must hit every value in the range, for example all six values for 1 to 6.
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.a << ".." << c.b;
  }
  // The whole int range must not overflow.
  for (int i = 0; i < 100; ++i) rng.Int(INT_MIN, INT_MAX);

  // Float draws fall in the half-open range from -2.5 up to, but not including, 4.0.
  for (int i = 0; i < 2000; ++i) {
    float v = rng.Float(-2.5f, 4.0f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LT(v, 4.0f);
  }
  // A range one float wide can only give its start, never its end.
  float next = std::nextafter(1.0f, 2.0f);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(rng.Float(1.0f, next), 1.0f);
}

TEST(Random, ASeedAndStreamGiveOneSequenceAndACopyDrawsWhatTheOriginalWould) {
  plat::Rng a, b;
  a.Seed(123, 54);
  b.Seed(123, 54);
  EXPECT_EQ(Draws(a, 50), Draws(b, 50));
  // The copy is taken after a has made 50 draws, so both must go on to give the same next 50
  // draws.
  plat::Rng copy = a;
  EXPECT_EQ(Draws(copy, 50), Draws(a, 50));
  // Changing only the stream must change the sequence, and so must changing only the seed.
  b.Seed(123, 1013);
  EXPECT_NE(Draws(b, 50), Draws(a, 50)) << "another stream";
  b.Seed(124, 54);
  EXPECT_NE(Draws(b, 50), Draws(a, 50)) << "another seed";
}

TEST(Random, HeadlessRunsTakeTheirSeedsFromTheOptions) {
  plat::Options options = Headless(7);
  options.cosmeticSeed = 9;
  ASSERT_TRUE(plat::Init(options));
  // The argument 99999 must not affect headless seeds, which come from Options.
  plat::Seeds seeds = plat::SeedsFor(99999);
  EXPECT_EQ(seeds.game, 7u);
  EXPECT_EQ(seeds.cosmetic, 9u);
  plat::Shutdown();
  ASSERT_TRUE(plat::Init(Headless(8)));
  seeds = plat::SeedsFor(99999);
  EXPECT_EQ(seeds.game, 8u);
  EXPECT_EQ(seeds.cosmetic, 8u) << "the looks' seed follows the game's when none is given";
  plat::Shutdown();
}

// Each test gets its own new temporary folder, removed with everything in it in TearDown.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vexlan-files-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, which is why it is given the string's own
    // buffer.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (fs::path(dir_) / name).string(); }
  std::string dir_;
};

TEST_F(Files, AtomicWriteReplacesTheFileAndLeavesNothingBehind) {
  std::string path = Path("scores.dat");
  ASSERT_TRUE(plat::WriteFileAtomic(path, "old"));
  // The length of 8 keeps the NUL byte that a C string would stop at, so the test checks that
  // binary content is written as is.
  ASSERT_TRUE(plat::WriteFileAtomic(path, std::string("new\0data", 8)));
  std::string bytes;
  ASSERT_TRUE(plat::ReadFile(path, bytes));
  EXPECT_EQ(bytes, std::string("new\0data", 8));
  // Only the target file remains, so no temporary file is left after the replace.
  EXPECT_EQ(plat::ListFolder(dir_), std::vector<std::string>{"scores.dat"});
}

TEST_F(Files, FailedAtomicWriteKeepsTheOldFileAndNoTemporary) {
  std::string path = Path("vexlan.cfg");
  ASSERT_TRUE(plat::WriteFileAtomic(path, "intact"));

  // Into a folder that does not exist, or over a folder.
  EXPECT_FALSE(plat::WriteFileAtomic(Path("missing/vexlan.cfg"), "x"));
  ASSERT_TRUE(plat::MakeFolder(Path("sub")));
  EXPECT_FALSE(plat::WriteFileAtomic(Path("sub"), "x"));

  // A write that fails half-way (the disk "fills" at 1000 bytes).
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1000;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool wrote = plat::WriteFileAtomic(path, std::string(5000, 'z'));
  // The limit and the signal handler are restored before anything is checked, so the later reads
  // and listing run unrestricted.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(wrote);

  std::string bytes;
  ASSERT_TRUE(plat::ReadFile(path, bytes));
  EXPECT_EQ(bytes, "intact");
  // ListFolder returns the names sorted, and no temporary file may remain after the failed write.
  EXPECT_EQ(plat::ListFolder(dir_), (std::vector<std::string>{"sub", "vexlan.cfg"}));
}

TEST_F(Files, ReadFileHeadGivesAtMostTheFirstBytes) {
  std::string ten = "0123456789";
  ASSERT_TRUE(plat::WriteFileAtomic(Path("table"), ten));
  ASSERT_TRUE(plat::WriteFileAtomic(Path("empty"), ""));
  struct Case {
    const char* file;
    size_t count;
    bool read;
    std::string bytes;
  } cases[] = {
      {"table", 4, true, "0123"}, {"table", 10, true, ten}, {"table", 100000, true, ten},
      {"table", 0, true, ""},     {"empty", 10, true, ""},  {"missing", 10, false, ""},
      {"", 10, false, ""},
  };
  for (const Case& c : cases) {
    // Starting with "stale" shows that ReadFileHead always overwrites its output, leaving it empty
    // when the read fails.
    std::string bytes = "stale";
    // Path("") gives the folder itself with a trailing separator, and that read must fail.
    EXPECT_EQ(plat::ReadFileHead(Path(c.file), bytes, c.count), c.read) << c.file << c.count;
    EXPECT_EQ(bytes, c.bytes) << c.file << " " << c.count;
  }
  std::string bytes = "stale";
  EXPECT_FALSE(plat::ReadFileHead(dir_, bytes, 10));  // a folder
  EXPECT_EQ(bytes, "");
}

TEST_F(Files, UnfinishedWritesOfOneFileAreRemovedAndNothingElse) {
  // Only names shaped like the two temporary forms for scores.dat are removed. These are a leading
  // dot plus a dot and six letters or digits, or .tmp plus digits. Lengths of 7 or 3 characters, a
  // letter among the digits, a bare .tmp and other files' temporaries are all kept.
  const char* left[] = {".scores.dat.a1B2c3", "scores.dat.tmp12345"};
  const char* kept[] = {"scores.dat",        "scores.dat.next",     ".scores.dat.toolong7",
                        ".scores.dat.abc",   "scores.dat.tmp12x45", "scores.dat.tmp",
                        ".other.dat.a1B2c3", "other.dat.tmp12345"};
  for (const char* name : left) ASSERT_TRUE(plat::WriteFileAtomic(Path(name), "x"));
  for (const char* name : kept) ASSERT_TRUE(plat::WriteFileAtomic(Path(name), "x"));
  plat::RemoveUnfinishedWrites(Path("scores.dat"));
  std::vector<std::string> want(std::begin(kept), std::end(kept));
  std::sort(want.begin(), want.end());
  EXPECT_EQ(plat::ListFolder(dir_), want);
  // SyncFolder succeeds on a folder that exists and fails on a missing one.
  EXPECT_TRUE(plat::SyncFolder(dir_));
  EXPECT_FALSE(plat::SyncFolder(Path("missing")));
}

TEST_F(Files, ReadLinesSplitsAtLineFeedsAndDropsCarriageReturns) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"K37\r\nJ0R\r\n", {"K37", "J0R"}},
      {"a\nb", {"a", "b"}},  // last line without a line feed
      {"", {}},
      {"\r\n", {""}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"x\ry\n", {"xy"}},
      {std::string("\xe9t\xe9\n", 4), {std::string("\xe9t\xe9", 3)}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(plat::WriteFileAtomic(Path("input.cfg"), c.bytes));
    std::vector<std::string> lines{"stale"};
    ASSERT_TRUE(plat::ReadLines(Path("input.cfg"), lines));
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
  std::vector<std::string> lines{"stale"};
  EXPECT_FALSE(plat::ReadLines(Path("nope.cfg"), lines));
  // A failed read must still empty the output vector.
  EXPECT_TRUE(lines.empty());
}

TEST_F(Files, FolderOperations) {
  EXPECT_EQ(plat::GetPathType(Path("snaps")), plat::PathType::None);
  ASSERT_TRUE(plat::MakeFolder(Path("snaps")));
  // MakeFolder also succeeds when the folder already exists.
  EXPECT_TRUE(plat::MakeFolder(Path("snaps")));  // already there
  EXPECT_EQ(plat::GetPathType(Path("snaps")), plat::PathType::Folder);
  EXPECT_TRUE(plat::ListFolder(Path("snaps")).empty());
  // A missing folder lists as empty, the same as an empty folder.
  EXPECT_TRUE(plat::ListFolder(Path("absent")).empty());

  ASSERT_TRUE(plat::WriteFileAtomic(Path("snaps/b.png"), "b"));
  ASSERT_TRUE(plat::WriteFileAtomic(Path("snaps/a.png"), "a"));
  EXPECT_EQ(plat::GetPathType(Path("snaps/a.png")), plat::PathType::File);
  EXPECT_EQ(plat::ListFolder(Path("snaps")), (std::vector<std::string>{"a.png", "b.png"}));

  EXPECT_TRUE(plat::RenameFile(Path("snaps/a.png"), Path("snaps/c.png")));
  // Renaming a source that has already moved away must fail.
  EXPECT_FALSE(plat::RenameFile(Path("snaps/a.png"), Path("snaps/d.png")));
  EXPECT_TRUE(plat::DeleteFile(Path("snaps/b.png")));
  EXPECT_FALSE(plat::DeleteFile(Path("snaps/b.png")));
  // DeleteFile refuses to delete a folder.
  EXPECT_FALSE(plat::DeleteFile(Path("snaps")));  // not a file
  EXPECT_EQ(plat::ListFolder(Path("snaps")), std::vector<std::string>{"c.png"});
}

TEST(Int32LE, RoundTripsAndReadsZeroPastTheEnd) {
  std::string out;
  // Appends four bytes, least significant first, so 0x12345678 becomes 78 56 34 12.
  plat::PutInt32LE(out, 0x12345678);
  EXPECT_EQ(out, "\x78\x56\x34\x12");
  for (int32_t v : {0, 1, -1, 20000, INT_MIN, INT_MAX}) plat::PutInt32LE(out, v);
  // Seven values of four bytes each give 28 bytes.
  ASSERT_EQ(out.size(), 28u);
  std::vector<int32_t> back;
  for (size_t off = 4; off < out.size(); off += 4) back.push_back(plat::GetInt32LE(out, off));
  EXPECT_EQ(back, (std::vector<int32_t>{0, 1, -1, 20000, INT_MIN, INT_MAX}));
  // From offset 25 only 3 of the 28 bytes remain, so the read gives 0.
  EXPECT_EQ(plat::GetInt32LE(out, 25), 0);  // only 3 bytes left
  EXPECT_EQ(plat::GetInt32LE(out, 28), 0);
  // At SIZE_MAX - 1, offset + 4 wraps around, and the read must still give 0.
  EXPECT_EQ(plat::GetInt32LE(out, SIZE_MAX - 1), 0);
}

// Small blocks total 256 × 40000 = 10240000 bytes, and the large block is 24 MiB. The figure held
// must be at least the total and below twice it. After freeing, it must drop by more than half the
// total.
TEST(Heap, TheFigureFollowsSmallAndLargeBlocks) {
  uint64_t start = plat::HeapBytes();
  EXPECT_GT(start, 0u);
  struct Case {
    const char* what;
    size_t bytes, count;
  };
  // Small blocks come from the heap's arena, large ones are mapped apart.
  for (const Case& c : {Case{"small", 256, 40000}, Case{"large", 24 << 20, 1}}) {
    uint64_t before = plat::HeapBytes();
    std::vector<std::unique_ptr<char[]>> blocks;
    for (size_t i = 0; i < c.count; ++i) {
      blocks.emplace_back(new char[c.bytes]);
      // A volatile write cannot be skipped, so each block is really used.
      static_cast<volatile char*>(blocks.back().get())[c.bytes - 1] = 1;
    }
    uint64_t held = plat::HeapBytes();
    size_t total = c.bytes * c.count;
    EXPECT_GE(held, before + total) << c.what;
    EXPECT_LT(held, before + 2 * total) << c.what;
    blocks.clear();
    EXPECT_LT(plat::HeapBytes(), held - total / 2) << c.what << ": given back";
  }
}

TEST(FatalDeathTest, PrintsOneLineAndExitsWithOne) {
  // The regex is anchored at both ends, so stderr must hold exactly that one line, and the process
  // must exit with code 1.
  EXPECT_EXIT(plat::Fatal("missing gfx/title.png"), ::testing::ExitedWithCode(1),
              "^vexlan: missing gfx/title\\.png\n$");
}

}  // namespace
