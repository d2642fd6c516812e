// Start and end of the platform layer: SDL and each service in turn.
#include "platform.h"

#include <SDL.h>

#include <cstring>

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
  // Without a display SDL falls back on drawing nowhere: a game nobody can
  // see would run on for ever, so that is a failure to start (unless that
  // driver was asked for by name).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!options.headless && driver && (!asked || !*asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_Quit();
    return false;
  }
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
