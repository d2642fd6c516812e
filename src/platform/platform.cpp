// Start and end of the platform layer: SDL and each service in turn.
#include "platform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "internal.h"

namespace plat {

namespace {

Options current;
bool started = false;
std::string whyNotStarted;

// The display the environment names, for the line that says it cannot be
// opened.
std::string NoDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* display = std::getenv(variable);
    if (display && *display) return "cannot open the display " + Escaped(display);
  }
  return "cannot open a display: DISPLAY is not set";
}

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
  whyNotStarted.clear();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    whyNotStarted = (options.headless ? std::string("cannot start SDL") : NoDisplay()) + " (" +
                    SDL_GetError() + ")";
    return false;
  }
  // Without a display SDL falls back on drawing nowhere: a game nobody can
  // see would run on for ever, so that is a failure to start (unless that
  // driver was asked for by name).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!options.headless && driver && (!asked || !*asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    whyNotStarted = NoDisplay();
    SDL_Quit();
    return false;
  }
  detail::ClockInit(options);
  if (!detail::GfxInit(options)) {
    whyNotStarted = std::string("cannot start SDL's drawing (") + SDL_GetError() + ")";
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

std::string StartFailure() {
  return whyNotStarted.empty() ? "cannot start SDL" : whyNotStarted;
}

bool IsHeadless() {
  return current.headless;
}

const Options& CurrentOptions() {
  return current;
}

}  // namespace plat
