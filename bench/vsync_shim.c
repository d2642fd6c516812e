// A 60 Hz display for machines without one (Xvfb, a GPU-less CI): preloaded
// into the game, it makes SDL's present of a renderer with vsync on return
// only at the next tick of a 60 Hz clock, and reports the display as 60 Hz,
// so the OpenGL path paces as it does on a real screen:
//   LD_PRELOAD=build/bench/libvsync_shim.so VEXLAN_RENDERER=opengl \
//       build/bench/probe pacing 30
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <errno.h>
#include <stdint.h>
#include <time.h>

static int vsync;  // of the one renderer the game keeps

static void* Next(const char* name) {
  return dlsym(RTLD_NEXT, name);
}

static void WaitForTick(void) {
  const int64_t second = 1000000000, tick = second / 60;
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  int64_t now = (int64_t)ts.tv_sec * second + ts.tv_nsec;
  int64_t next = (now / tick + 1) * tick;
  ts.tv_sec = (time_t)(next / second);
  ts.tv_nsec = (long)(next % second);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, NULL) == EINTR) {
  }
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  SDL_Renderer* (*real)(SDL_Window*, int, Uint32) = Next("SDL_CreateRenderer");
  SDL_Renderer* renderer = real(window, index, flags);
  if (renderer) vsync = (flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return renderer;
}

int SDL_RenderSetVSync(SDL_Renderer* renderer, int on) {
  int (*real)(SDL_Renderer*, int) = Next("SDL_RenderSetVSync");
  vsync = on;
  return real(renderer, on);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  void (*real)(SDL_Renderer*) = Next("SDL_RenderPresent");
  real(renderer);
  if (vsync) WaitForTick();
}

int SDL_GetCurrentDisplayMode(int display, SDL_DisplayMode* mode) {
  int (*real)(int, SDL_DisplayMode*) = Next("SDL_GetCurrentDisplayMode");
  int result = real(display, mode);
  if (result == 0) mode->refresh_rate = 60;
  return result;
}
