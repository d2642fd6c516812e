// Frames of input made up as they come, for tests that play long games.
#pragma once

#include <random>

#include "platform/platform.h"
#include "world/input.h"

// Frames of input made up as they come: the clocks move on a frame's time,
// and each player holds and taps flap, left and right at random.
class RandomInput {
 public:
  // From the time and the mixer's clock now.
  explicit RandomInput(uint32_t seed)
      : rng_(seed), ms_(plat::Millisecs()), sound_(plat::SoundClock()) {}

  FrameInput Next() {
    FrameInput in;
    ms_ += 1000.0 / 60;
    sound_ += 735;
    in.ms = static_cast<int>(ms_);
    in.soundClock = sound_;
    for (int p = 0; p < 2; ++p) {
      for (int c : {CtlLeft, CtlRight, CtlFlap}) {
        bool& held = held_[p][c];
        bool flip = Chance(c == CtlFlap ? 0.3 : 0.05);
        SourceInput& key = in.controls.source[p][c][0];
        key.key = true;
        key.presses = flip && !held ? 1 : 0;
        held = held != flip;
        key.held = held;
      }
    }
    return in;
  }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  std::mt19937 rng_;
  double ms_;
  int64_t sound_;
  bool held_[2][7] = {};
};
