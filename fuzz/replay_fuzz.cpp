// Recorded games: any bytes are read as a whole recording or refused with a
// reason, and a recording read is written back the same.
#include "fuzz.h"
#include "shell/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Replay replay;
  std::string error;
  if (!ParseReplay(FuzzBytes(data, size), replay, error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  std::vector<plat::Tick> ticks = ReplayTicks(replay);
  std::string again = EncodeReplay(replay, ticks);
  Replay reread;
  FUZZ_CHECK(ParseReplay(again, reread, error));
  FUZZ_CHECK(reread.frames == replay.frames && reread.digests == replay.digests);
  FUZZ_CHECK(EncodeReplay(reread, ReplayTicks(reread)) == again);
  return 0;
}
