// The score board's answer as it comes off the network, in pieces of any
// size: the reader holds its caps, and the lines sort best first.
#include <vector>

#include "fuzz.h"
#include "persist/netboard.h"
#include "platform/net.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte is the size of the pieces the answer arrives in.
  size_t piece = data[0] + 1u;
  ++data, --size;
  plat::FetchLimits limits;
  plat::ResponseReader reader(limits);
  bool whole = true;
  for (size_t at = 0; at < size && whole; at += piece) {
    whole = reader.Take(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at));
  }
  std::string body;
  bool answered = reader.Finish(body);
  FUZZ_CHECK(answered || body.empty());
  FUZZ_CHECK(answered == false || whole);
  FUZZ_CHECK(body.size() <= limits.maxBytes);

  std::vector<std::string> entries;
  if (!BoardEntries(body, entries)) return 0;
  FUZZ_CHECK(entries.size() <= 100);
  NetBoard = NetBoardState{};
  for (size_t i = 0; i < entries.size(); ++i) NetBoard.NetScoreLines[i] = entries[i];
  SortNetLines(NetBoard.NetScoreLines, 0, 99);
  for (int i = 1; i < 100; ++i) {
    FUZZ_CHECK(NetLineKey(NetBoard.NetScoreLines[i - 1]) >= NetLineKey(NetBoard.NetScoreLines[i]));
  }
  return 0;
}
