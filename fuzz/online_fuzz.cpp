// A partner's messages: any bytes are refused or read as one whole message
// that is written back the same and stays within its bounds.
#include "fuzz.h"
#include "online/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  online::Message m;
  std::string bytes = FuzzBytes(data, size);
  if (!online::Decode(bytes, m)) return 0;
  if (m.kind == online::Message::kInputs) {
    FUZZ_CHECK(!m.inputs.frames.empty() && m.inputs.frames.size() <= online::kMaxFrames);
    FUZZ_CHECK(m.inputs.first >= 1);
  }
  std::string again = online::Encode(m);
  online::Message back;
  FUZZ_CHECK(online::Decode(again, back) && online::Encode(back) == again);
  return 0;
}
