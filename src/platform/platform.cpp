// Start and end of the platform layer: SDL and each service in turn.
#include "platform.h"

#include <SDL.h>

#include "internal.h"

namespace plat {

namespace {

Options current;
bool started = false;

}  // namespace

bool Init(const Options& options) {
  if (started) Shutdown();
  current = options;
  // Headless runs never touch a display: SDL's dummy video driver, whatever
  // the environment says.
  if (options.headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  detail::ClockInit(options);
  if (!detail::GfxInit(options)) {
    SDL_Quit();
    return false;
  }
  detail::InputInit();
  // No sound device is no reason to stop: the game plays silent.
  detail::AudioInit(options.headless);
  started = true;
  return true;
}

void Shutdown() {
  if (!started) return;
  detail::AudioShutdown();
  detail::InputShutdown();
  detail::GfxShutdown();
  SDL_Quit();
  started = false;
}

bool IsHeadless() {
  return current.headless;
}

const Options& CurrentOptions() {
  return current;
}

}  // namespace plat
