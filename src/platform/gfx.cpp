// Drawing state and drawing: every image frame, rectangle, oval and line is
// transformed geometry whose corners come from PlaceBox, the placement the
// collision layers use too, so what collides is exactly what is drawn.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "gfx_internal.h"

namespace plat {

namespace gfx {
Screen screen;
}  // namespace gfx

using gfx::screen;

namespace {

struct DrawState {
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = ALPHABLEND;
  float sx = 1, sy = 1, rotation = 0;
  float ox = 0, oy = 0;
  float hx = 0, hy = 0;
  float lineWidth = 1;
  Transform transform;
};
DrawState state;
bool drawingSkipped = false;
bool catchingUp = false;  // this step is one the pacer runs unseen

// Reused by ovals so that drawing never allocates once warmed up.
std::vector<SDL_Vertex> fanVertices;
std::vector<int> fanIndices;

const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

int Clamp255(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Exact values at multiples of 90 degrees keep quarter turns on whole pixels.
void SinCos(float degrees, double& s, double& c) {
  if (degrees == 0) {  // most drawing: no library call
    s = 0;
    c = 1;
    return;
  }
  double turns = degrees / 90.0;
  if (turns == std::floor(turns) && std::fabs(turns) < 1e9) {
    static const double kSin[4] = {0, 1, 0, -1};
    long q = static_cast<long>(std::fmod(turns, 4.0));
    if (q < 0) q += 4;
    s = kSin[q];
    c = kSin[(q + 1) % 4];
    return;
  }
  double rad = degrees * M_PI / 180.0;
  s = std::sin(rad);
  c = std::cos(rad);
}

void UpdateTransform() {
  double s, c;
  SinCos(state.rotation, s, c);
  state.transform.ix = static_cast<float>(state.sx * c);
  state.transform.iy = static_cast<float>(-(state.sy * s));
  state.transform.jx = static_cast<float>(state.sx * s);
  state.transform.jy = static_cast<float>(state.sy * c);
}

// Vertex colour and SDL blend mode for the drawing state; false when the
// state draws nothing (mask blending below half alpha).
bool PrepareColour(bool textBlend, SDL_BlendMode& mode, SDL_Color& colour) {
  if (drawingSkipped || catchingUp) return false;
  float a = std::clamp(state.alpha, 0.0f, 1.0f);
  int blend = state.blend;
  if (textBlend) blend = blend == LIGHTBLEND ? LIGHTBLEND : ALPHABLEND;
  switch (blend) {
    case MASKBLEND:
      // Pictures carry binary alpha, so blending them whole is the same as
      // dropping their clear pixels; the alpha only decides all or nothing.
      if (a < 0.5f) return false;
      a = 1;
      mode = SDL_BLENDMODE_BLEND;
      break;
    case ALPHABLEND:
      mode = SDL_BLENDMODE_BLEND;
      break;
    case LIGHTBLEND:
      mode = SDL_BLENDMODE_ADD;
      break;
    case SHADEBLEND:
      mode = SDL_BLENDMODE_MOD;
      break;
    default:
      mode = SDL_BLENDMODE_NONE;
      break;
  }
  colour.r = static_cast<Uint8>(state.r);
  colour.g = static_cast<Uint8>(state.g);
  colour.b = static_cast<Uint8>(state.b);
  colour.a = static_cast<Uint8>(std::lround(a * 255.0f));
  return true;
}

// A quad that lies square on the screen gets whole-pixel corners, truncated
// the way the collision scan truncates, so it covers exactly the pixels the
// collision layers count as covered.
void SnapIfSquare(Corners& c) {
  bool square = (c.x[0] == c.x[3] && c.x[1] == c.x[2] && c.y[0] == c.y[1] && c.y[2] == c.y[3]) ||
                (c.x[0] == c.x[1] && c.x[2] == c.x[3] && c.y[0] == c.y[3] && c.y[1] == c.y[2]);
  if (!square) return;
  for (int i = 0; i < 4; ++i) {
    c.x[i] = std::trunc(c.x[i]);
    c.y[i] = std::trunc(c.y[i]);
  }
}

void ReleaseTextures(ImageTextures& t) {
  if (t.generation == screen.generation && screen.renderer) {
    for (SDL_Texture* tex : t.frames) {
      if (tex) SDL_DestroyTexture(tex);
    }
  }
  t.frames.clear();
  t.dirty.clear();
}

}  // namespace

// ---- Drawing state -------------------------------------------------------------------

void SetColor(int r, int g, int b) {
  state.r = Clamp255(r);
  state.g = Clamp255(g);
  state.b = Clamp255(b);
}

void GetColor(int& r, int& g, int& b) {
  r = state.r;
  g = state.g;
  b = state.b;
}

void SetAlpha(float alpha) {
  state.alpha = alpha;
}
float GetAlpha() {
  return state.alpha;
}
void SetBlend(int mode) {
  state.blend = mode;
}
int GetBlend() {
  return state.blend;
}

void SetScale(float sx, float sy) {
  state.sx = sx;
  state.sy = sy;
  UpdateTransform();
}

void GetScale(float& sx, float& sy) {
  sx = state.sx;
  sy = state.sy;
}

void SetRotation(float degrees) {
  state.rotation = degrees;
  UpdateTransform();
}

float GetRotation() {
  return state.rotation;
}

void SetOrigin(float x, float y) {
  state.ox = x;
  state.oy = y;
}

void GetOrigin(float& x, float& y) {
  x = state.ox;
  y = state.oy;
}

void SetHandle(float x, float y) {
  state.hx = x;
  state.hy = y;
}

void GetHandle(float& x, float& y) {
  x = state.hx;
  y = state.hy;
}

void SetLineWidth(float width) {
  state.lineWidth = width;
}

void SkipDrawing(bool skip) {
  drawingSkipped = skip;
}
bool DrawingSkipped() {
  return drawingSkipped || catchingUp;
}

void EndCatchUp() {
  catchingUp = false;
}
void gfx::SetCatchingUp(bool on) {
  catchingUp = on;
}
bool gfx::CatchingUp() {
  return catchingUp;
}

const Transform& CurrentTransform() {
  return state.transform;
}

Corners PlaceBox(float x, float y, float x0, float y0, float x1, float y1) {
  const Transform& t = state.transform;
  float bx = x + state.ox, by = y + state.oy;
  const float lx[4] = {x0, x1, x1, x0};
  const float ly[4] = {y0, y0, y1, y1};
  Corners c;
  for (int i = 0; i < 4; ++i) {
    c.x[i] = bx + t.ix * lx[i] + t.iy * ly[i];
    c.y[i] = by + t.jx * lx[i] + t.jy * ly[i];
  }
  return c;
}

void gfx::ResetDrawState() {
  state = DrawState();
  drawingSkipped = catchingUp = false;
  UpdateTransform();
}

// ---- Image textures --------------------------------------------------------------------

Image::Image() : textures(std::make_unique<ImageTextures>()) {
  static std::atomic<uint64_t> lastId{0};
  textures->softId = ++lastId;
}

Image::~Image() {
  if (textures) {
    ReleaseTextures(*textures);
    gfx::SoftForget(textures->softId);
  }
}

void gfx::MarkDirty(Image& image, int frame) {
  if (!image.textures) return;
  ++image.textures->edits;
  if (frame >= 0 && frame < static_cast<int>(image.textures->dirty.size())) {
    image.textures->dirty[frame] = 1;
  }
}

SDL_Texture* gfx::FrameTexture(const Image& image, int frame) {
  SDL_Renderer* renderer = screen.renderer;
  if (!renderer || Software() || frame < 0 || frame >= image.FrameCount()) return nullptr;
  if (!image.textures) const_cast<Image&>(image).textures = std::make_unique<ImageTextures>();
  ImageTextures& t = *image.textures;
  size_t count = image.frames.size();
  if (t.generation != screen.generation) {
    // The renderer these belonged to is gone and took them along.
    t.frames.assign(count, nullptr);
    t.dirty.assign(count, 1);
    t.generation = screen.generation;
  } else if (t.frames.size() != count) {
    for (size_t i = count; i < t.frames.size(); ++i) {
      if (t.frames[i]) SDL_DestroyTexture(t.frames[i]);
    }
    t.frames.resize(count, nullptr);
    t.dirty.resize(count, 1);
  }
  SDL_Texture*& tex = t.frames[frame];
  if (tex && !t.dirty[frame]) return tex;

  const Pixmap& p = image.frames[frame];
  int stride = p.pitch >= p.width * 4 ? p.pitch : p.width * 4;
  if (p.width <= 0 || p.height <= 0 ||
      p.pixels.size() < static_cast<size_t>(p.height - 1) * (stride / 4) + p.width) {
    return nullptr;
  }
  if ((screen.maxTextureW > 0 && p.width > screen.maxTextureW) ||
      (screen.maxTextureH > 0 && p.height > screen.maxTextureH)) {
    return nullptr;
  }
  // A picture without alpha draws opaque whatever its top bytes hold.
  Uint32 format = p.hasAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
  if (tex) {
    Uint32 f;
    int w, h;
    if (SDL_QueryTexture(tex, &f, nullptr, &w, &h) != 0 || f != format || w != p.width ||
        h != p.height) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  if (!tex) {
    tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (!tex) return nullptr;
  }
  SDL_SetTextureScaleMode(tex,
                          (image.flags & FILTERED) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_UpdateTexture(tex, nullptr, p.pixels.data(), stride);
  t.dirty[frame] = 0;
  return tex;
}

// ---- Drawing ---------------------------------------------------------------------------

void gfx::DrawQuad(const Image* image, int frame, const Corners& corners, float u0, float v0,
                   float u1, float v1, bool textBlend, bool overlay) {
  SDL_BlendMode mode;
  SDL_Color colour;
  if (!PrepareColour(textBlend, mode, colour)) return;
  Corners c = corners;
  SnapIfSquare(c);
  if (gfx::Software()) {
    gfx::SoftSource source;
    if (image) {
      source.pixels = &image->frames[frame];
      source.filtered = (image->flags & FILTERED) != 0;
      if (image->textures) {
        source.image = image->textures->softId;
        source.edits = image->textures->edits;
      }
    }
    source.u0 = u0;
    source.v0 = v0;
    source.u1 = u1;
    source.v1 = v1;
    if (overlay) {
      gfx::SoftOverlay(c, source, colour, mode);
    } else {
      gfx::SoftFill(c, source, colour, mode, false);
    }
    return;
  }
  SDL_Renderer* renderer = screen.renderer;
  if (!renderer) return;
  SDL_Texture* texture = nullptr;
  if (image) {
    texture = gfx::FrameTexture(*image, frame);
    if (!texture) return;
  }
  const float u[4] = {u0, u1, u1, u0};
  const float v[4] = {v0, v0, v1, v1};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i].position = {c.x[i], c.y[i]};
    vertices[i].color = colour;
    vertices[i].tex_coord = {u[i], v[i]};
  }
  if (texture) {
    SDL_SetTextureBlendMode(texture, mode);
  } else {
    SDL_SetRenderDrawBlendMode(renderer, mode);
  }
  SDL_RenderGeometry(renderer, texture, vertices, 4, kQuadIndices, 6);
}

namespace {
void DrawWholeFrame(const Image* image, float x, float y, int frame, bool overlay) {
  if (!image || frame < 0 || frame >= image->FrameCount()) return;
  float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
  Corners c =
      PlaceBox(x, y, -image->handleX, -image->handleY, w - image->handleX, h - image->handleY);
  gfx::DrawQuad(image, frame, c, 0, 0, 1, 1, false, overlay);
}
}  // namespace

void DrawImage(const Image* image, float x, float y, int frame) {
  DrawWholeFrame(image, x, y, frame, false);
}

void DrawOverlay(const Image* image, float x, float y, int frame) {
  DrawWholeFrame(image, x, y, frame, true);
}

void DrawPixmap(const Pixmap& pixmap, int x, int y, int scale) {
  if (pixmap.width <= 0 || pixmap.height <= 0) return;
  // One image carries every pixel store drawn; its texture follows the
  // pixels each time, since a preview changes from frame to frame.
  // Kept for the whole run (never destroyed after the renderer has gone).
  static Image* const carrier = new Image();
  carrier->width = pixmap.width;
  carrier->height = pixmap.height;
  carrier->frames.resize(1);
  carrier->frames[0] = pixmap;
  gfx::MarkDirty(*carrier, 0);
  DrawState saved = state;
  state.r = state.g = state.b = 255;
  state.alpha = 1;
  state.blend = ALPHABLEND;
  state.sx = state.sy = static_cast<float>(scale);
  state.rotation = 0;
  state.ox = state.oy = 0;
  UpdateTransform();
  DrawImage(carrier, static_cast<float>(x), static_cast<float>(y), 0);
  state = saved;
  UpdateTransform();
}

void DrawImageRect(const Image* image, float x, float y, float sx, float sy, float sw, float sh,
                   int frame) {
  if (!image || frame < 0 || frame >= image->FrameCount()) return;
  const Pixmap& p = image->frames[frame];
  float fw = static_cast<float>(p.width), fh = static_cast<float>(p.height);
  // Only the part that lies on the frame draws, where it would have drawn.
  float x0 = std::clamp(sx, 0.0f, fw), x1 = std::clamp(sx + sw, 0.0f, fw);
  float y0 = std::clamp(sy, 0.0f, fh), y1 = std::clamp(sy + sh, 0.0f, fh);
  if (x0 >= x1 || y0 >= y1) return;
  float hx = image->handleX, hy = image->handleY;
  Corners c = PlaceBox(x, y, x0 - sx - hx, y0 - sy - hy, x1 - sx - hx, y1 - sy - hy);
  gfx::DrawQuad(image, frame, c, x0 / fw, y0 / fh, x1 / fw, y1 / fh);
}

void DrawRect(float x, float y, float w, float h) {
  Corners c = PlaceBox(x, y, -state.hx, -state.hy, w - state.hx, h - state.hy);
  gfx::DrawQuad(nullptr, 0, c, 0, 0, 1, 1);
}

void DrawOval(float x, float y, float w, float h) {
  SDL_BlendMode mode;
  SDL_Color colour;
  if (!PrepareColour(false, mode, colour)) return;
  // The ellipse inscribed in the placed box.
  Corners c = PlaceBox(x, y, -state.hx, -state.hy, w - state.hx, h - state.hy);
  if (gfx::Software()) {
    gfx::SoftFill(c, gfx::SoftSource(), colour, mode, true);
    return;
  }
  SDL_Renderer* renderer = screen.renderer;
  if (!renderer) return;
  // A fan from the centre, with about one segment per two pixels of rim so
  // that it is smooth at any size on screen.
  float cx = (c.x[0] + c.x[2]) * 0.5f, cy = (c.y[0] + c.y[2]) * 0.5f;
  float ux = (c.x[1] - c.x[0]) * 0.5f, uy = (c.y[1] - c.y[0]) * 0.5f;
  float vx = (c.x[3] - c.x[0]) * 0.5f, vy = (c.y[3] - c.y[0]) * 0.5f;
  float radius = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
  int segments = std::clamp(static_cast<int>(std::ceil(radius * 3.2f)), 12, 512);
  fanVertices.resize(segments + 1);
  fanIndices.resize(segments * 3);
  fanVertices[0] = {{cx, cy}, colour, {0, 0}};
  for (int i = 0; i < segments; ++i) {
    double angle = 2.0 * M_PI * i / segments;
    float cs = static_cast<float>(std::cos(angle)), sn = static_cast<float>(std::sin(angle));
    fanVertices[i + 1] = {{cx + ux * cs + vx * sn, cy + uy * cs + vy * sn}, colour, {0, 0}};
    fanIndices[i * 3] = 0;
    fanIndices[i * 3 + 1] = i + 1;
    fanIndices[i * 3 + 2] = i + 1 < segments ? i + 2 : 1;
  }
  SDL_SetRenderDrawBlendMode(renderer, mode);
  SDL_RenderGeometry(renderer, nullptr, fanVertices.data(), segments + 1, fanIndices.data(),
                     segments * 3);
}

void DrawLine(float x1, float y1, float x2, float y2) {
  // Both ends placed like the corners of a box from (x1, y1) to (x2, y2).
  Corners ends = PlaceBox(x1, y1, -state.hx, -state.hy, x2 - x1 - state.hx, y2 - y1 - state.hy);
  // The line runs through pixel centres, so an odd width at whole
  // coordinates covers whole pixels.
  float ax = ends.x[0] + 0.5f, ay = ends.y[0] + 0.5f;
  float bx = ends.x[2] + 0.5f, by = ends.y[2] + 0.5f;
  float dx = bx - ax, dy = by - ay;
  float length = std::hypot(dx, dy);
  if (length <= 0) return;
  float half = (state.lineWidth > 0 ? state.lineWidth : 1) * 0.5f;
  float nx = -dy / length * half, ny = dx / length * half;
  Corners quad;
  quad.x[0] = ax + nx;
  quad.y[0] = ay + ny;
  quad.x[1] = bx + nx;
  quad.y[1] = by + ny;
  quad.x[2] = bx - nx;
  quad.y[2] = by - ny;
  quad.x[3] = ax - nx;
  quad.y[3] = ay - ny;
  gfx::DrawQuad(nullptr, 0, quad, 0, 0, 1, 1);
}

}  // namespace plat
