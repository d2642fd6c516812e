// hiscore.dat and the journal of a filing cut short: any bytes in either give
// a table of ten rows, and a filing after them writes a whole table.
#include "fuzz.h"
#include "persist/hiscore.h"
#include "platform/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScratchFolder();
  std::remove("hiscore.dat");
  std::remove("hiscore.new");
  // The first byte says which file the rest is.
  if (size > 0) ScratchFile(data[0] & 1 ? "hiscore.new" : "hiscore.dat", data + 1, size - 1);
  HiTable = HiScoreTable{};
  int rank = HiRankOf(0);
  FUZZ_CHECK(rank >= 0 && rank <= 10);
  FUZZ_CHECK(EncodeHiScores().size() == 100);
  for (const std::string& name : HiTable.HiNames) FUZZ_CHECK(name.size() <= 6);
  // The filing goes through unless a journal it cannot finish is in the way.
  InsertHiScore("FUZZER", 2147483647, 0);
  std::string bytes;
  if (plat::ReadFile("hiscore.dat", bytes)) FUZZ_CHECK(bytes.size() == 100);
  return 0;
}
