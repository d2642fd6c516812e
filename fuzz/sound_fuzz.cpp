// Effects (WAV) and songs (Ogg Vorbis) of the game folder: any file is a
// sound or refused, and a sound plays through the mixer with every
// sample a number within range.
#include <cmath>
#include <vector>

#include "fuzz.h"
#include "platform/audio.h"
#include "platform/mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = ScratchFile("sound", data, size);
  plat::SoundPtr sound = plat::LoadSound(path);
  if (!sound) return 0;
  FUZZ_CHECK(plat::SoundLength(sound.get()) >= 0);
  plat::Channel channel = plat::PlaySound(sound.get());
  // A fifth of a second is some blocks of a song: a file may claim to last
  // for days.
  std::vector<float> out(2 * 2048);
  for (int block = 0; block < 4; ++block) {
    plat::mixer::Render(out.data(), 2048);
    for (float v : out) FUZZ_CHECK(std::isfinite(v) && v >= -1.0f && v <= 1.0f);
  }
  plat::StopChannel(channel);
  return 0;
}
