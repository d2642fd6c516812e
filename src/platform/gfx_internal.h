// Shared by the graphics files of the platform layer (window and pacing,
// drawing, the software back buffer, images, TrueType); never included by
// game code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "gfx.h"

namespace plat {

// Drawing side of an image: one texture per frame, made at the first draw of
// the frame and re-uploaded after LockImage. Textures belong to the renderer
// of `generation`; a newer renderer (or none) means they are already gone.
struct ImageTextures {
  std::vector<SDL_Texture*> frames;
  std::vector<uint8_t> dirty;
  uint32_t generation = 0;
  // The software rasteriser's view: who the image is (never reused) and how
  // many times its pixels may have changed.
  uint64_t softId = 0;
  uint32_t edits = 0;
};

namespace gfx {

// The back buffer is either a render target of the GPU renderer or, in
// headless runs and without a GPU, a surface our own rasteriser draws on and
// a window shows by copying it into its own pixels (SDL's software geometry
// maps textures a texel short and drops thin turned shapes).
struct Screen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // the GPU's only
  SDL_Texture* target = nullptr;     // the GPU's render target
  SDL_Surface* surface = nullptr;    // software back buffer
  int width = 0, height = 0;
  int maxTextureW = 0, maxTextureH = 0;  // 0 = no limit
  // Bumped whenever a renderer goes away, which takes its textures with it.
  uint32_t generation = 1;
};
extern Screen screen;

inline bool Software() {
  return screen.surface != nullptr;
}

// Texture for a frame, created or refreshed as needed; null when it cannot be drawn.
SDL_Texture* FrameTexture(const Image& image, int frame);
// Marks a frame for upload at its next draw.
void MarkDirty(Image& image, int frame);

// Draws one quad (corner order of PlaceBox) under the drawing state, with the
// (u0, v0)-(u1, v1) part of an image frame, or plain when `image` is null.
// `textBlend` draws with alpha blending (additive under LIGHTBLEND) whatever
// the blend mode, as anti-aliased glyphs need.
// `overlay` draws it as the frame's overlay (see DrawOverlay).
void DrawQuad(const Image* image, int frame, const Corners& corners, float u0, float v0, float u1,
              float v1, bool textBlend = false, bool overlay = false);

// The software rasteriser. A pixel is covered when its centre lies inside the
// shape (the quad, or the ellipse inscribed in it); textures are sampled at
// pixel centres, nearest or bilinear; blending follows SDL's equations.
struct SoftSource {
  const Pixmap* pixels = nullptr;  // null: plain white
  bool filtered = false;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // The image's softId and edits; 0: not an image to keep terms of.
  uint64_t image = 0;
  uint32_t edits = 0;
};
void SoftFill(const Corners& corners, const SoftSource& source, SDL_Color colour,
              SDL_BlendMode mode, bool ellipse);
// The software back buffer's overlay: drawn over the whole frame as it is
// copied out to be shown or read (SoftShow), until the next Cls or Flip.
void SoftOverlay(const Corners& corners, const SoftSource& source, SDL_Color colour,
                 SDL_BlendMode mode);
void SoftDropOverlay();
// Blends the overlay into the back buffer itself, for a copy made by SDL.
void SoftFlattenOverlay();
// Copies a back-buffer rectangle (on the screen) to `dst`, `dstPitch` words a
// row, opaque and with the overlay blended in.
void SoftShow(int x, int y, int w, int h, uint32_t* dst, size_t dstPitch);
// Room for the widest span, made when the back buffer is.
void SoftReserve(int width);
// Drops what the rasteriser keeps of an image (0: of every image).
void SoftForget(uint64_t image);

// The pacer marks a step run to catch up: it draws nothing and is not shown.
void SetCatchingUp(bool on);
bool CatchingUp();

// Resets the drawing state to its start values.
void ResetDrawState();
void CloseGraphics();
void FontShutdown();

}  // namespace gfx
}  // namespace plat
