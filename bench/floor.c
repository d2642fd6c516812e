// The floor the game's start-up is measured against: the least an SDL2
// program does to open a 588 x 448 window and show one frame through the
// window surface. It prints its resident memory (kB) once the frame is shown.
#include <SDL.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  // As the game does: a window surface that is the window's own pixels, not
  // an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 588, 448, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
  if (!surface) return 1;
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 64));
  SDL_UpdateWindowSurface(window);
  long kb = -1;
  char line[256];
  FILE* f = fopen("/proc/self/status", "r");
  while (f && fgets(line, sizeof line, f)) {
    if (strncmp(line, "VmRSS:", 6) == 0) sscanf(line + 6, "%ld", &kb);
  }
  if (f) fclose(f);
  printf("%ld\n", kb);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
