// The mixer's own entry points, below the game's audio calls; never included by
// game code.
#pragma once

namespace plat::mixer {

constexpr int kRate = 44100;  // frames a second, stereo

// Mixes `frames` stereo frames of every sounding channel into `out`
// (overwriting it) and moves the channels on, exactly as the audio device's
// callback does. With no device open, tests call it to hear what would play.
void Render(float* out, int frames);

}  // namespace plat::mixer
