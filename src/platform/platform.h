// The one door between the game and the machine. Game code includes this
// header (or one of the service headers below) and nothing from SDL, libpng,
// vorbis or FreeType.
#pragma once

#include <cstdint>
#include <string>

#include "audio.h"
#include "gfx.h"
#include "input.h"
#include "link.h"
#include "net.h"
#include "process.h"
#include "system.h"
#include "ticks.h"

namespace plat {

struct Options {
  // Headless: SDL's dummy video driver, a software renderer drawing into an
  // off-screen surface, no audio device (the mixer follows the virtual clock),
  // a virtual millisecond clock advanced 1000/60 ms by every Flip and by Delay.
  bool headless = false;
  // Headless only: the random seed used whatever SeedRnd is asked for, so a
  // scripted run repeats frame for frame.
  uint32_t seed = 1;
  // Headless only: the seed of the cosmetic generator; 0 derives it from
  // `seed`. Tests change it alone to show that looks never steer a game.
  uint32_t cosmeticSeed = 0;
  // Headless only: where the virtual millisecond counter starts.
  int clockStart = 1000;
  // Draw with our own rasteriser even where a GPU could draw.
  bool softwareRenderer = false;
  // Real runs: 0 = pick vsync when the display runs at 60 Hz, 1 = never use
  // vsync (our own limiter paces every frame).
  int vsyncOff = 0;
  // Real runs in a window: the window this many times the size of the
  // picture, which keeps its own size (1..8).
  int windowScale = 1;
};

// Starts SDL (video, audio, joysticks) as the options say. Returns false when
// SDL itself cannot start; the caller reports that, with StartFailure's line.
bool Init(const Options& options);
// Why the last Init failed, in one line: a display that cannot be opened is
// named.
std::string StartFailure();
// Releases every device and texture. Images still held by the game stay valid
// as pixel stores but draw nothing afterwards.
void Shutdown();
bool IsHeadless();
const Options& CurrentOptions();

}  // namespace plat
