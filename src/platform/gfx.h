// Window, 2-D drawing state, images, pixel stores and the TrueType font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// ---- Window ----------------------------------------------------------------
// Caption used when the window opens (and set at once when it is open).
void SetCaption(const std::string& caption);
// Windowed: a w x h window (times the window scale, held to what fits the
// desktop), centred, which the player may resize. Full screen: desktop full
// screen with a w x h logical size. Either way the picture keeps its aspect
// and is letter-boxed in black. The game draws on a w x h screen either way.
// Returns false when no window can be opened.
bool OpenGraphics(int width, int height, bool fullScreen);
// Switches the open window between a window and the full screen at run time;
// the back buffer becomes w x h with the picture on it kept, centred. A
// window comes back at its size from before. False (nothing changed) when
// the new back buffer cannot be made.
bool SwitchDisplay(int width, int height, bool fullScreen);
// The full screen shows the picture at the largest whole-number scale that
// fits (true) or as large as fits (false, the start value). A window always
// takes whole numbers where one fits.
void SetWholeScaling(bool whole);
bool GraphicsOpen();
int GraphicsWidth();
int GraphicsHeight();
void ShowPointer(bool show);
// Presents the back buffer and paces the loop to exactly 60 steps a second:
// vsync when the display runs at 60 Hz, otherwise our own limiter, which
// presents at once and then sleeps until the next step's slot, so the input
// taken on return is shown as soon as that step is drawn. Either way steps
// the loop fell behind by run unseen (DrawingSkipped) rather than being
// lost. Input is pumped on return. Headless: keeps a copy of the frame for LastFrame and advances
// the virtual clock.
void Flip();
// Fills the back buffer with the clear colour (black unless set).
void Cls();
void SetClsColor(int r, int g, int b);
// Name of the renderer in use ("opengl", "software", ...).
std::string RendererName();
// Frame pacing statistics of real runs: intervals between presents, in ms.
void FrameIntervals(std::vector<float>& out);
// Frames presented since the window opened (steps run unseen not counted).
int64_t FramesPresented();
// CLOCK_MONOTONIC nanoseconds of the first present of the process (0 before).
int64_t FirstPresentNs();

// Draws nothing at all from now on (no shape, no clear, no copy of the
// frame), while everything else runs as before: no rule of the game reads the
// screen, so simulations and benchmarks of the logic alone use it.
void SkipDrawing(bool skip);
// True also during a step the pacer runs unseen to catch up after the loop
// fell behind.
bool DrawingSkipped();
// Code that draws in order to read the pixels back (a picture made at load)
// calls this first: the rest of a catch-up step draws and is presented.
void EndCatchUp();

// ---- Drawing state -------------------------------------------------------------
enum Blend { MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5 };

void SetColor(int r, int g, int b);  // each clamped to 0..255
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);  // 0..1
float GetAlpha();
void SetBlend(int mode);  // 1..5; any other value behaves as SOLIDBLEND
int GetBlend();
// Setting the scale or the rotation recomputes the transform
// ix = sx cos r, iy = -(sy sin r), jx = sx sin r, jy = sy cos r.
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetRotation(float degrees);
float GetRotation();
// Added to every drawing position.
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
// Handle of rectangles, ovals and lines: the shape's point (x, y) lands on the
// drawing position. Images carry their own handle.
void SetHandle(float x, float y);
void GetHandle(float& x, float& y);
void SetLineWidth(float width);

struct Transform {
  float ix = 1, iy = 0, jx = 0, jy = 1;
};
const Transform& CurrentTransform();

// The four corners of the local box (x0, y0)-(x1, y1) placed at (x, y): each
// local point (lx, ly) lands at (x + ox + ix lx + iy ly, y + oy + jx lx + jy ly).
// Corner order: top-left, top-right, bottom-right, bottom-left (local).
// Drawing and the collision layers both place shapes with this, so what
// collides is exactly what is drawn.
struct Corners {
  float x[4], y[4];
};
Corners PlaceBox(float x, float y, float x0, float y0, float x1, float y1);

// ---- Pixel stores ----------------------------------------------------------------
// 32-bit ARGB words, row by row. `hasAlpha` tells whether the pixel format
// carries an alpha channel (all game pictures do once loaded).
struct Pixmap {
  int width = 0, height = 0;
  int pitch = 0;  // bytes per row
  bool hasAlpha = true;
  std::vector<uint32_t> pixels;

  void Resize(int w, int h);
  // Out-of-range reads give 0 and writes do nothing.
  uint32_t Read(int x, int y) const;
  void Write(int x, int y, uint32_t argb);
};

// Loads a PNG as a pixel store (no mask colour applied). False when unreadable.
// `checked` false skips the checksums (each chunk's CRC and zlib's adler32),
// a third of the decode, for the files the game ships: the generator wrote
// them and a damaged one still decodes safely, only to wrong pixels.
bool LoadPixmap(const std::string& path, Pixmap& out, bool checked = true);
// Pictures decoded so far, for tests of what a load reads.
int PicturesDecoded();
// Saves as PNG with zlib compression level 0..9, through a temporary file.
bool SavePixmap(const Pixmap& pixmap, const std::string& path, int level);
// Draws a pixel store with its top-left at screen pixel (x, y), each pixel
// `scale` x `scale` screen pixels: origin, scale, rotation and colour do not
// apply; its alpha blends.
void DrawPixmap(const Pixmap& pixmap, int x, int y, int scale = 1);

// ---- Images ------------------------------------------------------------------------
// UNCHECKED loads without checksums (see LoadPixmap); it is not kept in the
// image's flags.
enum ImageFlags { MASKED = 1, FILTERED = 2, UNCHECKED = 4 };

struct ImageTextures;  // the platform's drawing side of an image

struct Image {
  int width = 0, height = 0;       // cell size in pixels
  float handleX = 0, handleY = 0;  // drawing anchor from the top-left corner
  int flags = 0;
  std::vector<Pixmap> frames;  // the pixels as drawn, mask applied
  std::unique_ptr<ImageTextures> textures;

  Image();
  ~Image();
  int FrameCount() const { return static_cast<int>(frames.size()); }
};
using ImagePtr = std::shared_ptr<Image>;

// Pixels of this colour become transparent (alpha 0) in pictures loaded with
// MASKED that have no alpha channel of their own.
void SetMaskColor(int r, int g, int b);
// A whole picture as one frame; null when the file cannot be read.
ImagePtr LoadImage(const std::string& path, int flags);
// An animation strip: cells of w x h, left to right then top to bottom,
// `count` frames from cell `first`. Null when unreadable or too small.
ImagePtr LoadAnimImage(const std::string& path, int cellW, int cellH, int first, int count,
                       int flags);
ImagePtr CreateImage(int width, int height, int frames, int flags);
void MidHandleImage(Image& image);
// A frame's pixels for reading and writing; the drawing side follows on the
// next draw. Null for a frame the image does not have.
Pixmap* LockImage(Image& image, int frame);
const Pixmap* ImagePixels(const Image& image, int frame);

// Draws a frame with its handle on (x, y) under the whole drawing state.
// A null image or a missing frame draws nothing.
void DrawImage(const Image* image, float x, float y, int frame = 0);
// DrawImage for a picture laid over the whole frame, drawn as if after
// everything else until the next Cls or Flip. The software back buffer blends
// it in as the frame is copied out to be shown (or read back), so the frame's
// pixels are read and written once for both.
void DrawOverlay(const Image* image, float x, float y, int frame = 0);
// Draws the (sx, sy, sw, sh) part of a frame as a sw x sh shape at (x, y).
void DrawImageRect(const Image* image, float x, float y, float sx, float sy, float sw, float sh,
                   int frame = 0);
void DrawRect(float x, float y, float w, float h);
void DrawOval(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2);

// Copies the back-buffer rectangle (x, y) of the image's size into a frame.
void GrabImage(Image& image, int x, int y, int frame = 0);
// Reads a back-buffer rectangle (screen pixels, origin ignored).
bool ReadPixels(int x, int y, int w, int h, Pixmap& out);
// Headless: the frame last presented by Flip (the back buffer is cleared
// right after a flip, so tests read this).
const Pixmap& LastFrame();

// ---- TrueType text -----------------------------------------------------------------
struct Font;
using FontPtr = std::shared_ptr<Font>;
FontPtr LoadFont(const std::string& path, int size, bool smooth);
void SetFont(const FontPtr& font);
// Draws text with its top-left at (x, y) in the drawing colour and alpha.
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int FontHeight();

}  // namespace plat
