// input.cfg: any lines bind the fourteen controls to something that can be
// asked about without harm.
#include "fuzz.h"
#include "persist/bindings.h"
#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScratchFile("input.cfg", data, size);
  LoadBindings();
  FUZZ_CHECK(Controls.JoyPort1 == 0 || Controls.JoyPort1 == 1);
  FUZZ_CHECK(Controls.JoyPort2 == 0 || Controls.JoyPort2 == 1);
  TakeControls(ReadControls());
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) {
      // Nothing is pressed in a run without a window.
      FUZZ_CHECK(!ControlActive(p, c, 0) && !ControlActive(p, c, 1));
    }
  }
  return 0;
}
