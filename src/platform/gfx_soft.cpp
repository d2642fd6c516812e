// Our own rasteriser for the software back buffer. It follows the rules the
// GPU follows, so a headless frame shows what a real one shows: a pixel is
// covered when its centre lies inside the shape, textures are sampled at
// pixel centres (nearest, or bilinear with clamped edges for filtered
// images), and the blend equations are SDL's.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "gfx_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::gfx {

namespace {

// One span's texel columns, texels and blend terms, reused from frame to frame.
std::vector<int> spanColumns;
std::vector<uint32_t> spanTexels, spanTerms;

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

// A texel times the drawing colour, channel by channel.
inline Texel Modulated(uint32_t texel, SDL_Color c, bool plainColour) {
  Texel s = Unpack(texel);
  if (!plainColour) {
    s.a = Mul(s.a, c.a);
    s.r = Mul(s.r, c.r);
    s.g = Mul(s.g, c.g);
    s.b = Mul(s.b, c.b);
  }
  return s;
}

// Modulates a texel by the drawing colour and puts it into `dst`, for the
// modes without a span routine of their own (replace and multiply).
template <SDL_BlendMode Mode>
inline void Put(uint32_t& dst, uint32_t texel, SDL_Color c, bool plainColour) {
  if (Mode == SDL_BLENDMODE_NONE && plainColour) {
    dst = texel;
    return;
  }
  Texel s = Modulated(texel, c, plainColour);
  if (Mode == SDL_BLENDMODE_NONE) {
    dst = static_cast<uint32_t>(s.a) << 24 | static_cast<uint32_t>(s.r) << 16 |
          static_cast<uint32_t>(s.g) << 8 | static_cast<uint32_t>(s.b);
    return;
  }
  Texel d = Unpack(dst);
  d.r = Mul(s.r, d.r);
  d.g = Mul(s.g, d.g);
  d.b = Mul(s.b, d.b);
  dst = static_cast<uint32_t>(d.a) << 24 | static_cast<uint32_t>(d.r) << 16 |
        static_cast<uint32_t>(d.g) << 8 | static_cast<uint32_t>(d.b);
}

// ---- Spans -----------------------------------------------------------------------------
// SDL's blend equations with the source modulated first, s = texel * colour:
//   BLEND  out.rgb = s.rgb s.a + d.rgb (1 - s.a), out.a = s.a + d.a (1 - s.a)
//   ADD    out.rgb = min(1, d.rgb + s.rgb s.a), out.a = d.a
// Both become one step from a per-pixel term T that depends on the source alone:
//   BLEND  T = (s.a, s.rgb s.a)  out = T + d (1 - T.a), each channel
//   ADD    T = (0, s.rgb s.a)    out = d + T, each channel saturated
// With Mul(x, 255) = x this holds for clear and opaque texels too, and the
// BLEND sum never passes 255, so the channels add without carries. A picture
// that draws the same way frame after frame keeps its terms (see the cache).

enum class Term { Modulated, Blend, Add };

inline uint32_t TermOf(uint32_t texel, SDL_Color c, bool plainColour, Term term) {
  Texel s = Modulated(texel, c, plainColour);
  if (term != Term::Modulated) {
    s.r = Mul(s.r, s.a);
    s.g = Mul(s.g, s.a);
    s.b = Mul(s.b, s.a);
    if (term == Term::Add) s.a = 0;
  }
  return static_cast<uint32_t>(s.a) << 24 | static_cast<uint32_t>(s.r) << 16 |
         static_cast<uint32_t>(s.g) << 8 | static_cast<uint32_t>(s.b);
}

// T + d (1 - T.a) on all four channels at once, two per 32-bit word.
inline uint32_t BlendTerm(uint32_t d, uint32_t t) {
  uint32_t ia = 255 - (t >> 24);
  uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
  uint32_t ag = (d >> 8 & 0x00FF00FFu) * ia + 0x00800080u;
  rb = (rb + (rb >> 8 & 0x00FF00FFu)) >> 8 & 0x00FF00FFu;
  ag = (ag + (ag >> 8 & 0x00FF00FFu)) & 0xFF00FF00u;
  return t + rb + ag;
}

inline uint32_t AddTerm(uint32_t d, uint32_t t) {
  uint32_t r = std::min(255u, (d >> 16 & 0xFF) + (t >> 16 & 0xFF));
  uint32_t g = std::min(255u, (d >> 8 & 0xFF) + (t >> 8 & 0xFF));
  uint32_t b = std::min(255u, (d & 0xFF) + (t & 0xFF));
  return (d & 0xFF000000u) | r << 16 | g << 8 | b;
}

#if defined(__SSE2__)
// Mul on eight 16-bit lanes holding 0..255 each.
inline __m128i Mul16(__m128i a, __m128i b) {
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha lane copied to its other three lanes.
inline __m128i Alphas16(__m128i v) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
}

// Terms of two pixels widened to 16-bit lanes.
inline __m128i Terms16(__m128i s, __m128i colour, bool plainColour, Term term) {
  if (!plainColour) s = Mul16(s, colour);
  if (term == Term::Modulated) return s;
  __m128i a = Alphas16(s);
  // The alpha lane is multiplied by 255 (kept) for BLEND and by 0 for ADD.
  a = term == Term::Blend ? _mm_or_si128(a, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0))
                          : _mm_and_si128(a, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1));
  return Mul16(s, a);
}
#endif

// The terms of n texels.
void TermSpan(const uint32_t* texels, uint32_t* out, int n, SDL_Color c, bool plainColour,
              Term term) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
    __m128i lo = Terms16(_mm_unpacklo_epi8(s, zero), colour, plainColour, term);
    __m128i hi = Terms16(_mm_unpackhi_epi8(s, zero), colour, plainColour, term);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) out[i] = TermOf(texels[i], c, plainColour, term);
}

// out = T + d (1 - T.a) over n pixels.
void BlendSpan(uint32_t* dst, const uint32_t* terms, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i full = _mm_set1_epi16(255);
  for (; i + 4 <= n; i += 4) {
    __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(terms + i));
    // Clear terms leave the pixels alone, opaque ones replace them.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, zero)) == 0xFFFF) continue;
    __m128i* at = reinterpret_cast<__m128i*>(dst + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(t, alpha), alpha)) == 0xFFFF) {
      _mm_storeu_si128(at, t);
      continue;
    }
    __m128i d = _mm_loadu_si128(at);
    __m128i tlo = _mm_unpacklo_epi8(t, zero), thi = _mm_unpackhi_epi8(t, zero);
    __m128i lo = Mul16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, Alphas16(tlo)));
    __m128i hi = Mul16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, Alphas16(thi)));
    _mm_storeu_si128(at, _mm_add_epi8(t, _mm_packus_epi16(lo, hi)));
  }
#endif
  for (; i < n; ++i) dst[i] = BlendTerm(dst[i], terms[i]);
}

// out = min(255, d + T) over n pixels.
void AddSpan(uint32_t* dst, const uint32_t* terms, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(dst + i);
    __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(terms + i));
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), t));
  }
#endif
  for (; i < n; ++i) dst[i] = AddTerm(dst[i], terms[i]);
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

// Where a quad's pixels go: the back buffer, or a picture's cached terms
// whose top-left pixel is (x0, y0) on the screen.
struct Target {
  uint32_t* base;
  size_t pitch;  // in pixels
  int x0, y0;
  uint32_t* At(int x, int y) const {
    return base + static_cast<size_t>(y - y0) * pitch + static_cast<size_t>(x - x0);
  }
};

Target ScreenTarget() {
  return {static_cast<uint32_t*>(screen.surface->pixels),
          static_cast<size_t>(screen.surface->pitch) / 4, 0, 0};
}

}  // namespace

void SoftReserve(int width) {
  spanColumns.resize(std::max(width, 1));
  spanTexels.resize(std::max(width, 1));
  spanTerms.resize(std::max(width, 1));
  SoftForget(0);
}

namespace {

struct Fill {
  const Corners* c;
  const SoftSource* src;
  SDL_Color colour;
  bool plainColour, ellipse;
};

// Pixels that may be touched by a quad with these corners, clipped to the screen.
struct Box {
  int x0, y0, x1, y1;
};
Box Bounds(const Corners& c) {
  float minX = std::min({c.x[0], c.x[1], c.x[2], c.x[3]});
  float maxX = std::max({c.x[0], c.x[1], c.x[2], c.x[3]});
  float minY = std::min({c.y[0], c.y[1], c.y[2], c.y[3]});
  float maxY = std::max({c.y[0], c.y[1], c.y[2], c.y[3]});
  return {std::max(0, static_cast<int>(std::floor(minX))),
          std::max(0, static_cast<int>(std::floor(minY))),
          std::min(screen.width, static_cast<int>(std::ceil(maxX))),
          std::min(screen.height, static_cast<int>(std::ceil(maxY)))};
}

constexpr Term TermFor(SDL_BlendMode mode) {
  return mode == SDL_BLENDMODE_BLEND ? Term::Blend
         : mode == SDL_BLENDMODE_ADD ? Term::Add
                                     : Term::Modulated;
}

// Puts n texels from pixel (x, y) on: blended, or as terms when capturing.
template <SDL_BlendMode Mode, bool Capture>
void PutSpan(const Fill& f, const Target& target, int x, int y, int n, const uint32_t* texels) {
  uint32_t* out = target.At(x, y);
  constexpr Term term = TermFor(Mode);
  if (Capture || Mode == SDL_BLENDMODE_NONE) {
    TermSpan(texels, out, n, f.colour, f.plainColour, term);
  } else if (Mode == SDL_BLENDMODE_MOD) {
    for (int i = 0; i < n; ++i) Put<Mode>(out[i], texels[i], f.colour, f.plainColour);
  } else {
    uint32_t* terms = spanTerms.data();
    TermSpan(texels, terms, n, f.colour, f.plainColour, term);
    if (Mode == SDL_BLENDMODE_ADD) {
      AddSpan(out, terms, n);
    } else {
      BlendSpan(out, terms, n);
    }
  }
}

// Draws a quad into `target`. Capture writes the BLEND or ADD terms of the
// covered pixels instead of blending them.
template <SDL_BlendMode Mode, bool Capture>
void FillQuad(const Fill& f, const Target& target) {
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
  auto [x0, y0, x1, y1] = Bounds(c);
  if (x0 >= x1 || y0 >= y1) return;
  double tw = p ? p->width : 1, th = p ? p->height : 1;
  double s0 = src.u0 * tw, ds = (src.u1 - src.u0) * tw;
  double t0 = src.v0 * th, dt = (src.v1 - src.v0) * th;
  SDL_Color colour = f.colour;
  bool plain = f.plainColour;
  uint32_t* texels = spanTexels.data();

  // Rows that stay rows (plain, mirrored or flipped) with nearest sampling:
  // every row of the span reads the same texel columns.
  if (!f.ellipse && ay == 0 && bx == 0 && !(p && src.filtered)) {
    // Exactly the pixels whose centres lie inside.
    x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
    x1 = std::min(screen.width, static_cast<int>(std::ceil(maxX - 0.5f)));
    y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    y1 = std::min(screen.height, static_cast<int>(std::ceil(maxY - 0.5f)));
    if (x0 >= x1) return;
    int n = x1 - x0;
    if (!p) {
      std::fill(texels, texels + n, 0xFFFFFFFFu);
      for (int y = y0; y < y1; ++y) PutSpan<Mode, Capture>(f, target, x0, y, n, texels);
      return;
    }
    int* columns = spanColumns.data();
    for (int x = x0; x < x1; ++x) {
      double a = (x + 0.5 - c.x[0]) / ax;
      int column = static_cast<int>(std::floor(s0 + a * ds));
      columns[x - x0] = std::clamp(column, 0, p->width - 1);
    }
    uint32_t alphaFill = p->hasAlpha ? 0 : 0xFF000000u;
    for (int y = y0; y < y1; ++y) {
      double b = (y + 0.5 - c.y[0]) / by;
      int ty = std::clamp(static_cast<int>(std::floor(t0 + b * dt)), 0, p->height - 1);
      const uint32_t* row = p->pixels.data() + static_cast<size_t>(ty) * stride;
      for (int i = 0; i < n; ++i) texels[i] = row[columns[i]] | alphaFill;
      PutSpan<Mode, Capture>(f, target, x0, y, n, texels);
    }
    return;
  }

  // Any other quad: a and b change by fixed steps along a row, and each row
  // visits only the pixels between where they enter and leave [0, 1).
  // Blending leaves a pixel alone under a clear texel, so those modes take
  // whole spans with clear texels outside the shape.
  constexpr bool kSpans = Mode == SDL_BLENDMODE_BLEND || Mode == SDL_BLENDMODE_ADD;
  double dax = by / det, dbx = -ay / det;
  for (int y = y0; y < y1; ++y) {
    double dy = y + 0.5 - c.y[0];
    double dx = x0 + 0.5 - c.x[0];
    double a0 = (dx * by - dy * bx) / det, b0 = (ax * dy - ay * dx) / det;
    double lo = 0, hi = x1 - x0;
    if (!Within(a0, dax, lo, hi) || !Within(b0, dbx, lo, hi)) continue;
    int xs = std::max(x0, static_cast<int>(std::floor(x0 + lo)) - 1);
    int xe = std::min(x1, static_cast<int>(std::ceil(x0 + hi)) + 1);
    if (xs >= xe) continue;
    uint32_t* row = target.At(xs, y);
    for (int x = xs; x < xe; ++x) {
      double a = a0 + (x - x0) * dax, b = b0 + (x - x0) * dbx;
      uint32_t texel = 0;
      bool inside = a >= 0 && a < 1 && b >= 0 && b < 1;
      if (inside && f.ellipse) {
        double ea = 2 * a - 1, eb = 2 * b - 1;
        inside = ea * ea + eb * eb <= 1;
      }
      if (inside) {
        texel = 0xFFFFFFFFu;
        if (p) {
          double s = s0 + a * ds, t = t0 + b * dt;
          texel = src.filtered ? Bilinear(*p, stride, s, t)
                               : TexelAt(*p, stride, FloorInt(s), FloorInt(t));
        }
      }
      if (kSpans || Capture) {
        texels[x - xs] = texel;
      } else if (inside) {
        Put<Mode>(row[x - xs], texel, colour, plain);
      }
    }
    if (kSpans || Capture) PutSpan<Mode, Capture>(f, target, xs, y, xe - xs, texels);
  }
}

template <SDL_BlendMode Mode>
void Draw(const Fill& f) {
  FillQuad<Mode, false>(f, ScreenTarget());
}

// ---- Cached terms ----------------------------------------------------------------------
// A big picture drawn the same way frame after frame (the CRT overlay, the
// water, the title) keeps its BLEND or ADD terms for every pixel it may touch,
// so each frame only blends them in. A draw is the same when the image, its
// edit count, the frame's pixels, the corners, the texture part, the colour,
// the mode and the screen are; anything else draws afresh. The terms are made
// at the second such draw, so a picture that moves costs nothing extra.

// Compared byte for byte: laid out without padding.
struct CacheKey {
  uint64_t image;
  const void* pixmap;
  const void* data;
  const void* surface;
  uint32_t edits, colour;
  int32_t width, height, pitch, flags, screenW, screenH;
  float x[4], y[4], u0, v0, u1, v1;
};
static_assert(sizeof(CacheKey) == 4 * 8 + 8 * 4 + 12 * 4, "CacheKey has padding");

bool operator==(const CacheKey& a, const CacheKey& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

struct CacheEntry {
  CacheKey key{};
  bool built = false;
  Box box{};
  std::vector<uint32_t> terms;        // box-sized, row by row
  std::vector<uint16_t> first, last;  // per row, the span that is not clear
  uint64_t used = 0;
};

constexpr int kCacheMinArea = 128 * 128;
struct Cache {
  CacheEntry entries[8];
  CacheKey candidates[8];  // seen once, made at the next sight
  int nextCandidate = 0;
  uint64_t clock = 0;
};
// Never destroyed: images may go after the other statics at exit.
Cache& TheCache() {
  static Cache* cache = new Cache();
  return *cache;
}

CacheKey KeyOf(const Fill& f, SDL_BlendMode mode) {
  const SoftSource& src = *f.src;
  const Pixmap& p = *src.pixels;
  CacheKey k;
  std::memset(&k, 0, sizeof k);
  k.image = src.image;
  k.pixmap = &p;
  k.data = p.pixels.data();
  k.surface = screen.surface;
  k.edits = src.edits;
  k.colour =
      static_cast<uint32_t>(f.colour.a) << 24 | f.colour.r << 16 | f.colour.g << 8 | f.colour.b;
  k.width = p.width;
  k.height = p.height;
  k.pitch = p.pitch;
  k.flags = (p.hasAlpha ? 1 : 0) | (src.filtered ? 2 : 0) | (f.ellipse ? 4 : 0) | mode << 3;
  k.screenW = screen.width;
  k.screenH = screen.height;
  std::memcpy(k.x, f.c->x, sizeof k.x);
  std::memcpy(k.y, f.c->y, sizeof k.y);
  k.u0 = src.u0;
  k.v0 = src.v0;
  k.u1 = src.u1;
  k.v1 = src.v1;
  return k;
}

template <SDL_BlendMode Mode>
void Build(CacheEntry& e, const Fill& f, const Box& box) {
  int w = box.x1 - box.x0, h = box.y1 - box.y0;
  e.built = true;
  e.box = box;
  e.terms.assign(static_cast<size_t>(w) * h, 0);
  FillQuad<Mode, true>(f, {e.terms.data(), static_cast<size_t>(w), box.x0, box.y0});
  e.first.assign(h, 0);
  e.last.assign(h, 0);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = e.terms.data() + static_cast<size_t>(y) * w;
    int a = 0, b = w;
    while (a < b && row[a] == 0) ++a;
    while (b > a && row[b - 1] == 0) --b;
    e.first[y] = static_cast<uint16_t>(a);
    e.last[y] = static_cast<uint16_t>(b);
  }
}

void DrawCached(const CacheEntry& e, SDL_BlendMode mode) {
  Target screenTarget = ScreenTarget();
  int w = e.box.x1 - e.box.x0;
  for (int y = e.box.y0; y < e.box.y1; ++y) {
    int r = y - e.box.y0, a = e.first[r], n = e.last[r] - a;
    if (n <= 0) continue;
    uint32_t* out = screenTarget.At(e.box.x0 + a, y);
    const uint32_t* terms = e.terms.data() + static_cast<size_t>(r) * w + a;
    if (mode == SDL_BLENDMODE_ADD) {
      AddSpan(out, terms, n);
    } else {
      BlendSpan(out, terms, n);
    }
  }
}

// True when the draw was served from the cache (made now if it was due).
bool DrawFromCache(const Fill& f, SDL_BlendMode mode) {
  if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD) return false;
  if (!f.src->pixels || f.src->image == 0) return false;
  Box box = Bounds(*f.c);
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return false;
  if (static_cast<long>(box.x1 - box.x0) * (box.y1 - box.y0) < kCacheMinArea) return false;
  if (box.x1 - box.x0 > 65535) return false;
  CacheKey key = KeyOf(f, mode);
  Cache& cache = TheCache();
  ++cache.clock;
  for (CacheEntry& e : cache.entries) {
    if (e.built && e.key == key) {
      e.used = cache.clock;
      DrawCached(e, mode);
      return true;
    }
  }
  CacheKey* seen = nullptr;
  for (CacheKey& k : cache.candidates) {
    if (k == key) seen = &k;
  }
  if (!seen) {
    cache.candidates[cache.nextCandidate] = key;
    cache.nextCandidate = (cache.nextCandidate + 1) % std::size(cache.candidates);
    return false;
  }
  std::memset(seen, 0, sizeof *seen);
  CacheEntry* slot = &cache.entries[0];
  for (CacheEntry& e : cache.entries) {
    if (!e.built) {
      slot = &e;
      break;
    }
    if (e.used < slot->used) slot = &e;
  }
  slot->key = key;
  slot->used = cache.clock;
  if (mode == SDL_BLENDMODE_ADD) {
    Build<SDL_BLENDMODE_ADD>(*slot, f, box);
  } else {
    Build<SDL_BLENDMODE_BLEND>(*slot, f, box);
  }
  DrawCached(*slot, mode);
  return true;
}

}  // namespace

void SoftForget(uint64_t image) {
  Cache& cache = TheCache();
  for (CacheEntry& e : cache.entries) {
    if (image == 0 || e.key.image == image) e = CacheEntry();
  }
  for (CacheKey& k : cache.candidates) {
    if (image == 0 || k.image == image) std::memset(&k, 0, sizeof k);
  }
}

void SoftFill(const Corners& c, const SoftSource& src, SDL_Color colour, SDL_BlendMode mode,
              bool ellipse) {
  if (!screen.surface) return;
  if (src.pixels && (src.pixels->width <= 0 || src.pixels->height <= 0)) return;
  bool plain = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
  Fill f = {&c, &src, colour, plain, ellipse};
  if (DrawFromCache(f, mode)) return;
  switch (mode) {
    case SDL_BLENDMODE_BLEND:
      Draw<SDL_BLENDMODE_BLEND>(f);
      break;
    case SDL_BLENDMODE_ADD:
      Draw<SDL_BLENDMODE_ADD>(f);
      break;
    case SDL_BLENDMODE_MOD:
      Draw<SDL_BLENDMODE_MOD>(f);
      break;
    default:
      Draw<SDL_BLENDMODE_NONE>(f);
      break;
  }
}

}  // namespace plat::gfx
