// The floors key-to-screen latency is measured against (bench/latency.cpp):
// the least an SDL2 program does to answer a key, a 588 x 448 window whose
// colour changes when a key goes down, drawn through the window surface as
// the game draws when there is no GPU. It redraws the moment the key
// arrives; with the argument "60" it keeps a 60 Hz loop instead (sleep to
// the next slot, take the events, draw, show), the least a game that steps
// 60 times a second by the clock can do. Escape or closing ends it.
#include <SDL.h>
#include <string.h>

int main(int argc, char** argv) {
  int paced = argc > 1 && strcmp(argv[1], "60") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("keyfloor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 588, 448, 0);
  if (!window) return 1;
  int lit = 0, going = 1;
  Uint64 start = SDL_GetPerformanceCounter(), slot = 0;
  Uint64 hz = SDL_GetPerformanceFrequency();
  while (going) {
    SDL_Event e;
    if (paced) {
      Uint64 due = start + ++slot * hz / 60, now = SDL_GetPerformanceCounter();
      if (due > now) SDL_Delay((Uint32)((due - now) * 1000 / hz));
    } else if (!SDL_WaitEvent(NULL)) {
      break;
    }
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
        going = 0;
      if (e.type == SDL_KEYDOWN && !e.key.repeat) lit = !lit;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, lit ? 255 : 64));
    SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
