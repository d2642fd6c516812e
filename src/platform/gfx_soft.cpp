// Our own rasteriser for the software back buffer. It follows the rules the
// GPU follows, so a headless frame shows what a real one shows: a pixel is
// covered when its centre lies inside the shape, textures are sampled at
// pixel centres (nearest, or bilinear with clamped edges for filtered
// images), and the blend equations are SDL's.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx_internal.h"

namespace plat::gfx {

namespace {

// Texel columns of one span of a square quad, reused from frame to frame.
std::vector<int> spanColumns;

struct Texel {
  int a, r, g, b;
};

inline Texel Unpack(uint32_t c) {
  return {static_cast<int>(c >> 24), static_cast<int>(c >> 16 & 0xFF),
          static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}

// floor() without a library call on machines without SSE4.1.
inline int FloorInt(double v) {
  int i = static_cast<int>(v);
  return i - (v < i);
}

// a * b / 255 rounded to nearest, for a and b in 0..255.
inline int Mul(int a, int b) {
  int t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// What a texel of `p` reads at (x, y), clamped to the edges.
inline uint32_t TexelAt(const Pixmap& p, int stride, int x, int y) {
  x = std::clamp(x, 0, p.width - 1);
  y = std::clamp(y, 0, p.height - 1);
  uint32_t c = p.pixels[static_cast<size_t>(y) * stride + x];
  return p.hasAlpha ? c : c | 0xFF000000u;
}

// Bilinear sample at texel coordinates (s, t), straight alpha as GL filters.
uint32_t Bilinear(const Pixmap& p, int stride, double s, double t) {
  s -= 0.5;
  t -= 0.5;
  int x0 = FloorInt(s), y0 = FloorInt(t);
  double fx = s - x0, fy = t - y0;
  Texel q[4] = {Unpack(TexelAt(p, stride, x0, y0)), Unpack(TexelAt(p, stride, x0 + 1, y0)),
                Unpack(TexelAt(p, stride, x0, y0 + 1)), Unpack(TexelAt(p, stride, x0 + 1, y0 + 1))};
  auto mix = [&](int Texel::*ch) {
    double top = q[0].*ch + (q[1].*ch - q[0].*ch) * fx;
    double bottom = q[2].*ch + (q[3].*ch - q[2].*ch) * fx;
    return static_cast<uint32_t>(std::lround(top + (bottom - top) * fy));
  };
  return mix(&Texel::a) << 24 | mix(&Texel::r) << 16 | mix(&Texel::g) << 8 | mix(&Texel::b);
}

// Modulates a texel by the drawing colour and blends it into `dst`.
template <SDL_BlendMode Mode>
inline void Put(uint32_t& dst, uint32_t texel, SDL_Color c, bool plainColour) {
  if (Mode == SDL_BLENDMODE_NONE && plainColour) {
    dst = texel;
    return;
  }
  Texel s = Unpack(texel);
  if (!plainColour) {
    s.a = Mul(s.a, c.a);
    s.r = Mul(s.r, c.r);
    s.g = Mul(s.g, c.g);
    s.b = Mul(s.b, c.b);
  }
  if (Mode == SDL_BLENDMODE_NONE) {
    dst = static_cast<uint32_t>(s.a) << 24 | static_cast<uint32_t>(s.r) << 16 |
          static_cast<uint32_t>(s.g) << 8 | static_cast<uint32_t>(s.b);
    return;
  }
  if (Mode == SDL_BLENDMODE_BLEND && s.a == 255) {
    dst = texel | 0xFF000000u;
    if (!plainColour) dst = 0xFF000000u | s.r << 16 | s.g << 8 | s.b;
    return;
  }
  Texel d = Unpack(dst);
  if (Mode == SDL_BLENDMODE_BLEND) {
    if (s.a == 0) return;
    d.r = Mul(s.r, s.a) + Mul(d.r, 255 - s.a);
    d.g = Mul(s.g, s.a) + Mul(d.g, 255 - s.a);
    d.b = Mul(s.b, s.a) + Mul(d.b, 255 - s.a);
    d.a = s.a + Mul(d.a, 255 - s.a);
  } else if (Mode == SDL_BLENDMODE_ADD) {
    d.r = std::min(255, d.r + Mul(s.r, s.a));
    d.g = std::min(255, d.g + Mul(s.g, s.a));
    d.b = std::min(255, d.b + Mul(s.b, s.a));
  } else {
    d.r = Mul(s.r, d.r);
    d.g = Mul(s.g, d.g);
    d.b = Mul(s.b, d.b);
  }
  dst = static_cast<uint32_t>(d.a) << 24 | static_cast<uint32_t>(d.r) << 16 |
        static_cast<uint32_t>(d.g) << 8 | static_cast<uint32_t>(d.b);
}

// Narrows [lo, hi) (steps from the row's first pixel) to where v0 + k dv
// lies in [0, 1); false when nowhere.
bool Within(double v0, double dv, double& lo, double& hi) {
  if (dv == 0) return v0 >= 0 && v0 < 1;
  double k0 = -v0 / dv, k1 = (1 - v0) / dv;
  if (dv < 0) std::swap(k0, k1);
  lo = std::max(lo, k0);
  hi = std::min(hi, k1);
  return lo < hi + 1;
}

uint32_t* Row(int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen.surface->pixels) +
                                     static_cast<size_t>(y) * screen.surface->pitch);
}

}  // namespace

void SoftReserve(int width) {
  spanColumns.resize(std::max(width, 1));
}

namespace {

struct Fill {
  const Corners* c;
  const SoftSource* src;
  SDL_Color colour;
  bool plainColour, ellipse;
};

template <SDL_BlendMode Mode>
void FillQuad(const Fill& f) {
  const Corners& c = *f.c;
  const SoftSource& src = *f.src;
  const Pixmap* p = src.pixels;
  int stride = p ? (p->pitch >= p->width * 4 ? p->pitch / 4 : p->width) : 0;
  if (p && p->pixels.size() < static_cast<size_t>(p->height - 1) * stride + p->width) return;
  // The quad is c0 + a (c1 - c0) + b (c3 - c0) for a, b in [0, 1).
  double ax = c.x[1] - c.x[0], ay = c.y[1] - c.y[0];
  double bx = c.x[3] - c.x[0], by = c.y[3] - c.y[0];
  double det = ax * by - ay * bx;
  if (std::fabs(det) < 1e-12) return;
  float minX = std::min({c.x[0], c.x[1], c.x[2], c.x[3]});
  float maxX = std::max({c.x[0], c.x[1], c.x[2], c.x[3]});
  float minY = std::min({c.y[0], c.y[1], c.y[2], c.y[3]});
  float maxY = std::max({c.y[0], c.y[1], c.y[2], c.y[3]});
  int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  int x1 = std::min(screen.width, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  int y1 = std::min(screen.height, static_cast<int>(std::ceil(maxY)));
  if (x0 >= x1 || y0 >= y1) return;
  double tw = p ? p->width : 1, th = p ? p->height : 1;
  double s0 = src.u0 * tw, ds = (src.u1 - src.u0) * tw;
  double t0 = src.v0 * th, dt = (src.v1 - src.v0) * th;
  SDL_Color colour = f.colour;
  bool plain = f.plainColour;

  // Rows that stay rows (plain, mirrored or flipped) with nearest sampling:
  // every row of the span reads the same texel columns.
  if (!f.ellipse && ay == 0 && bx == 0 && !(p && src.filtered)) {
    // Exactly the pixels whose centres lie inside.
    x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
    x1 = std::min(screen.width, static_cast<int>(std::ceil(maxX - 0.5f)));
    y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    y1 = std::min(screen.height, static_cast<int>(std::ceil(maxY - 0.5f)));
    int* columns = spanColumns.data();
    for (int x = x0; x < x1; ++x) {
      double a = (x + 0.5 - c.x[0]) / ax;
      int column = p ? static_cast<int>(std::floor(s0 + a * ds)) : 0;
      columns[x - x0] = p ? std::clamp(column, 0, p->width - 1) : 0;
    }
    uint32_t alphaFill = p && p->hasAlpha ? 0 : 0xFF000000u;
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = Row(y);
      if (!p) {
        for (int x = x0; x < x1; ++x) Put<Mode>(row[x], 0xFFFFFFFFu, colour, plain);
        continue;
      }
      double b = (y + 0.5 - c.y[0]) / by;
      int ty = std::clamp(static_cast<int>(std::floor(t0 + b * dt)), 0, p->height - 1);
      const uint32_t* texels = p->pixels.data() + static_cast<size_t>(ty) * stride;
      for (int x = x0; x < x1; ++x) {
        Put<Mode>(row[x], texels[columns[x - x0]] | alphaFill, colour, plain);
      }
    }
    return;
  }

  // Any other quad: a and b change by fixed steps along a row, and each row
  // visits only the pixels between where they enter and leave [0, 1).
  double dax = by / det, dbx = -ay / det;
  for (int y = y0; y < y1; ++y) {
    double dy = y + 0.5 - c.y[0];
    double dx = x0 + 0.5 - c.x[0];
    double a0 = (dx * by - dy * bx) / det, b0 = (ax * dy - ay * dx) / det;
    double lo = 0, hi = x1 - x0;
    if (!Within(a0, dax, lo, hi) || !Within(b0, dbx, lo, hi)) continue;
    int xs = std::max(x0, static_cast<int>(std::floor(x0 + lo)) - 1);
    int xe = std::min(x1, static_cast<int>(std::ceil(x0 + hi)) + 1);
    uint32_t* row = Row(y);
    for (int x = xs; x < xe; ++x) {
      double a = a0 + (x - x0) * dax, b = b0 + (x - x0) * dbx;
      if (a < 0 || a >= 1 || b < 0 || b >= 1) continue;
      if (f.ellipse) {
        double ea = 2 * a - 1, eb = 2 * b - 1;
        if (ea * ea + eb * eb > 1) continue;
      }
      uint32_t texel = 0xFFFFFFFFu;
      if (p) {
        double s = s0 + a * ds, t = t0 + b * dt;
        texel = src.filtered ? Bilinear(*p, stride, s, t)
                             : TexelAt(*p, stride, FloorInt(s), FloorInt(t));
      }
      Put<Mode>(row[x], texel, colour, plain);
    }
  }
}

}  // namespace

void SoftFill(const Corners& c, const SoftSource& src, SDL_Color colour, SDL_BlendMode mode,
              bool ellipse) {
  if (!screen.surface) return;
  if (src.pixels && (src.pixels->width <= 0 || src.pixels->height <= 0)) return;
  bool plain = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
  Fill f = {&c, &src, colour, plain, ellipse};
  switch (mode) {
    case SDL_BLENDMODE_BLEND:
      FillQuad<SDL_BLENDMODE_BLEND>(f);
      break;
    case SDL_BLENDMODE_ADD:
      FillQuad<SDL_BLENDMODE_ADD>(f);
      break;
    case SDL_BLENDMODE_MOD:
      FillQuad<SDL_BLENDMODE_MOD>(f);
      break;
    default:
      FillQuad<SDL_BLENDMODE_NONE>(f);
      break;
  }
}

}  // namespace plat::gfx
