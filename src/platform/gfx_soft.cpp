// Our own rasteriser for the software back buffer. It follows the rules the
// GPU follows, so a headless frame shows what a real one shows: a pixel is
// covered when its centre lies inside the shape, textures are sampled at
// pixel centres (nearest, or bilinear with clamped edges for filtered
// images), and the blend equations are SDL's.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "gfx_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace plat::gfx {

namespace {

// One span's texel columns, texels and blend terms, reused from frame to frame.
std::vector<int> spanColumns;
std::vector<uint32_t> spanTexels, spanTerms;
std::vector<int> spanBelow;  // see SpriteRows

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
  auto four = [&](__m128i s) {
    __m128i lo = Terms16(_mm_unpacklo_epi8(s, zero), colour, plainColour, term);
    __m128i hi = Terms16(_mm_unpackhi_epi8(s, zero), colour, plainColour, term);
    return _mm_packus_epi16(lo, hi);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four(s));
  }
  // The last one to three go four wide too: short spans (small sprites,
  // stars) are mostly tail. Taken lane by lane, as a copy loop of one to
  // three words costs more than the terms.
  if (i < n) {
    int left = n - i;
    const uint32_t* from = texels + i;
    __m128i t =
        four(_mm_setr_epi32(static_cast<int>(from[0]), left > 1 ? static_cast<int>(from[1]) : 0,
                            left > 2 ? static_cast<int>(from[2]) : 0, 0));
    out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(t));
    if (left > 1) out[i + 1] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(t, 4)));
    if (left > 2) out[i + 2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(t, 8)));
  }
#else
  for (; i < n; ++i) out[i] = TermOf(texels[i], c, plainColour, term);
#endif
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
  // ADD terms carry no alpha, so the saturated sum keeps the pixel's.
  for (; i < n; ++i) {
    __m128i sum = _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(dst[i])),
                                _mm_cvtsi32_si128(static_cast<int>(terms[i])));
    dst[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
  }
#else
  for (; i < n; ++i) dst[i] = AddTerm(dst[i], terms[i]);
#endif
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

// A picture's BLEND or ADD terms texel by texel, kept from draw to draw, with
// the runs of each row that are not clear.
struct SpriteTerms {
  const uint32_t* terms;  // width x height
  const uint32_t* rows;   // runs of row y: runs[rows[y]] up to runs[rows[y + 1]]
  const uint32_t* runs;   // first | end << 16
  int width;
};

struct Fill {
  const Corners* c;
  const SoftSource* src;
  SDL_Color colour;
  bool plainColour, ellipse;
  const SpriteTerms* sprite;  // null: the texels' terms are made as they are drawn
  Box box;                    // Bounds of the corners
};

constexpr Term TermFor(SDL_BlendMode mode) {
  return mode == SDL_BLENDMODE_BLEND ? Term::Blend
         : mode == SDL_BLENDMODE_ADD ? Term::Add
                                     : Term::Modulated;
}

// Puts n terms on n pixels: BLEND or ADD.
template <SDL_BlendMode Mode>
inline void Combine(uint32_t* out, const uint32_t* terms, int n) {
  if (Mode == SDL_BLENDMODE_ADD) {
    AddSpan(out, terms, n);
  } else {
    BlendSpan(out, terms, n);
  }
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
    const uint32_t* terms = texels;
    if (!f.sprite) {
      TermSpan(texels, spanTerms.data(), n, f.colour, f.plainColour, term);
      terms = spanTerms.data();
    }
    Combine<Mode>(out, terms, n);
  }
}

// The rows of a square, nearest-sampled quad from a sprite's kept terms:
// only the screen pixels over each run of texels that are not clear.
template <SDL_BlendMode Mode>
void SpriteRows(const Fill& f, const Target& target, int x0, int y0, int y1, int n, double t0,
                double dt, double by) {
  const Corners& c = *f.c;
  const SpriteTerms& sprite = *f.sprite;
  const Pixmap& p = *f.src->pixels;
  const int* columns = spanColumns.data();
  // below[k]: how many of the span's pixels read a column left of k. Columns
  // only rise or only fall along a span, so a run of columns is a run of pixels.
  if (spanBelow.size() < static_cast<size_t>(p.width) + 1) spanBelow.resize(p.width + 1);
  int* below = spanBelow.data();
  std::fill(below, below + p.width + 1, 0);
  for (int i = 0; i < n; ++i) ++below[columns[i] + 1];
  for (int k = 1; k <= p.width; ++k) below[k] += below[k - 1];
  bool rising = columns[n - 1] >= columns[0];
  // gathered[i]: the term of the span's pixel i. A picture drawn taller than
  // it is reads each texel row for two or more rows in a row: gathered once.
  uint32_t* gathered = spanTerms.data();
  int gatheredRow = -1;
  for (int y = y0; y < y1; ++y) {
    double b = (y + 0.5 - c.y[0]) / by;
    int ty = std::clamp(FloorInt(t0 + b * dt), 0, p.height - 1);
    bool fresh = ty != gatheredRow;
    gatheredRow = ty;
    const uint32_t* row = sprite.terms + static_cast<size_t>(ty) * sprite.width;
    for (uint32_t r = sprite.rows[ty]; r < sprite.rows[ty + 1]; ++r) {
      int first = static_cast<int>(sprite.runs[r] & 0xFFFF),
          end = static_cast<int>(sprite.runs[r] >> 16);
      int lo = rising ? below[first] : n - below[end];
      int hi = rising ? below[end] : n - below[first];
      if (lo >= hi) continue;
      if (fresh) {
        for (int i = lo; i < hi; ++i) gathered[i] = row[columns[i]];
      }
      Combine<Mode>(target.At(x0 + lo, y), gathered + lo, hi - lo);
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
  auto [x0, y0, x1, y1] = f.box;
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
    if (x0 >= x1 || y0 >= y1) return;
    int n = x1 - x0, rows = y1 - y0;
    // BLEND and ADD make each pixel's term first; see Combine.
    constexpr bool kTerms = !Capture && (Mode == SDL_BLENDMODE_BLEND || Mode == SDL_BLENDMODE_ADD);
    uint32_t* terms = spanTerms.data();
    if (!p) {
      std::fill(texels, texels + n, 0xFFFFFFFFu);
      if (kTerms) {
        // Every row takes the same terms (sparks, embers): made once.
        TermSpan(texels, terms, n, colour, plain, TermFor(Mode));
        for (int y = y0; y < y1; ++y) Combine<Mode>(target.At(x0, y), terms, n);
        return;
      }
      for (int y = y0; y < y1; ++y) PutSpan<Mode, Capture>(f, target, x0, y, n, texels);
      return;
    }
    // Texel coordinates of pixels inside lie on the picture, well within
    // FloorInt's range.
    int* columns = spanColumns.data();
    for (int x = x0; x < x1; ++x) {
      double a = (x + 0.5 - c.x[0]) / ax;
      columns[x - x0] = std::clamp(FloorInt(s0 + a * ds), 0, p->width - 1);
    }
    if (f.sprite && !Capture) {
      SpriteRows<Mode>(f, target, x0, y0, y1, n, t0, dt, by);
      return;
    }
    uint32_t alphaFill = p->hasAlpha ? 0 : 0xFF000000u;
    auto gather = [&](int y, uint32_t* out) {
      double b = (y + 0.5 - c.y[0]) / by;
      int ty = std::clamp(FloorInt(t0 + b * dt), 0, p->height - 1);
      const uint32_t* row = p->pixels.data() + static_cast<size_t>(ty) * stride;
      for (int i = 0; i < n; ++i) out[i] = row[columns[i]] | alphaFill;
    };
    if (kTerms && static_cast<size_t>(n) * rows <= spanTexels.size()) {
      // A small quad (a star, a picture drawn much smaller than it is) makes
      // the terms of all its rows in one pass: a pass a row is mostly set-up
      // and tail when rows are a few pixels wide.
      for (int y = y0; y < y1; ++y) gather(y, texels + static_cast<size_t>(y - y0) * n);
      TermSpan(texels, terms, n * rows, colour, plain, TermFor(Mode));
      for (int y = y0; y < y1; ++y) {
        Combine<Mode>(target.At(x0, y), terms + static_cast<size_t>(y - y0) * n, n);
      }
      return;
    }
    for (int y = y0; y < y1; ++y) {
      gather(y, texels);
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
          if (f.sprite && !Capture) {
            int tx = std::clamp(FloorInt(s), 0, p->width - 1);
            int ty = std::clamp(FloorInt(t), 0, p->height - 1);
            texel = f.sprite->terms[static_cast<size_t>(ty) * p->width + tx];
          } else {
            texel = src.filtered ? Bilinear(*p, stride, s, t)
                                 : TexelAt(*p, stride, FloorInt(s), FloorInt(t));
          }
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

// What a draw takes from its picture and colour, compared byte for byte by
// both caches below: laid out without padding.
struct PictureKey {
  uint64_t image;
  const void* pixmap;
  const void* data;
  uint32_t edits, colour;
  int32_t width, height, pitch, flags;
};
static_assert(sizeof(PictureKey) == 3 * 8 + 6 * 4, "PictureKey has padding");

PictureKey PictureOf(const Fill& f, int flags) {
  const SoftSource& src = *f.src;
  const Pixmap& p = *src.pixels;
  PictureKey k;
  std::memset(&k, 0, sizeof k);
  k.image = src.image;
  k.pixmap = &p;
  k.data = p.pixels.data();
  k.edits = src.edits;
  k.colour =
      static_cast<uint32_t>(f.colour.a) << 24 | f.colour.r << 16 | f.colour.g << 8 | f.colour.b;
  k.width = p.width;
  k.height = p.height;
  k.pitch = p.pitch;
  k.flags = flags;
  return k;
}

struct CacheKey {
  PictureKey picture;
  const void* surface;
  int32_t screenW, screenH;
  float x[4], y[4], u0, v0, u1, v1;
};
static_assert(sizeof(CacheKey) == sizeof(PictureKey) + 8 + 2 * 4 + 12 * 4, "CacheKey has padding");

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
  CacheKey k;
  std::memset(&k, 0, sizeof k);
  k.picture = PictureOf(
      f, (src.pixels->hasAlpha ? 1 : 0) | (src.filtered ? 2 : 0) | (f.ellipse ? 4 : 0) | mode << 3);
  k.surface = screen.surface;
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
  const Box& box = f.box;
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

// ---- Sprite terms ----------------------------------------------------------------------
// A sprite frame drawn again in the same colour and mode keeps its terms texel
// by texel, wherever it is drawn, at whatever scale or turn: each draw then
// only samples and blends them, and skips the clear runs of its rows. The
// terms live in one arena; when it is full, every sprite starts afresh.

using SpriteKey = PictureKey;

struct SpriteSlot {
  SpriteKey key;
  bool built;
  uint32_t offset;  // in the arena: terms, then the row index, then the runs
};

constexpr size_t kSpriteSlots = 1024;
constexpr size_t kArenaWords = size_t{1} << 18;
struct SpriteCache {
  SpriteSlot slots[kSpriteSlots] = {};
  // Untouched (so not resident) until sprites fill it.
  std::unique_ptr<uint32_t[]> arena;
  size_t used = 0;
};
SpriteCache& Sprites() {
  static SpriteCache* cache = new SpriteCache();
  return *cache;
}

size_t SlotOf(const SpriteKey& k) {
  uint64_t h = k.image * 0x9E3779B97F4A7C15ull;
  h ^= reinterpret_cast<uintptr_t>(k.data) + (h << 6) + (h >> 2);
  h ^= (static_cast<uint64_t>(k.colour) << 32 | k.edits) + (h << 6) + (h >> 2);
  h ^= static_cast<uint64_t>(k.flags) + (h << 6) + (h >> 2);
  return (h ^ h >> 29) % kSpriteSlots;
}

SpriteTerms ViewOf(const SpriteCache& cache, const SpriteSlot& slot) {
  const uint32_t* at = cache.arena.get() + slot.offset;
  size_t area = static_cast<size_t>(slot.key.width) * slot.key.height;
  const uint32_t* rows = at + area;
  return {at, rows, rows + slot.key.height + 1, slot.key.width};
}

// Makes the terms of the frame in the arena; false when they do not fit.
bool BuildSprite(SpriteCache& cache, SpriteSlot& slot, const Fill& f, Term term) {
  const Pixmap& p = *f.src->pixels;
  size_t w = p.width, h = p.height;
  size_t most = w * h + h + 1 + h * ((w + 1) / 2);
  if (most > kArenaWords) return false;
  if (cache.used + most > kArenaWords) {
    for (SpriteSlot& s : cache.slots) s.built = false;
    cache.used = 0;
  }
  uint32_t* terms = cache.arena.get() + cache.used;
  uint32_t* rows = terms + w * h;
  uint32_t* runs = rows + h + 1;
  int stride = p.pitch >= p.width * 4 ? p.pitch / 4 : p.width;
  uint32_t alphaFill = p.hasAlpha ? 0 : 0xFF000000u;
  uint32_t count = 0;
  for (size_t y = 0; y < h; ++y) {
    uint32_t* row = terms + y * w;
    const uint32_t* texels = p.pixels.data() + y * stride;
    for (size_t x = 0; x < w; ++x) row[x] = texels[x] | alphaFill;
    TermSpan(row, row, static_cast<int>(w), f.colour, f.plainColour, term);
    rows[y] = count;
    for (size_t x = 0; x < w;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      size_t first = x;
      while (x < w && row[x] != 0) ++x;
      runs[count++] = static_cast<uint32_t>(first | x << 16);
    }
  }
  rows[h] = count;
  slot.built = true;
  slot.offset = static_cast<uint32_t>(cache.used);
  cache.used += w * h + h + 1 + count;
  return true;
}

// The kept terms for this draw, made now when they cost no more than the
// draw itself; false when they are not kept.
bool SpriteFor(const Fill& f, SDL_BlendMode mode, SpriteTerms& out) {
  const SoftSource& src = *f.src;
  const Pixmap& p = *src.pixels;
  if (p.width > 0xFFFF) return false;
  SpriteCache& cache = Sprites();
  if (!cache.arena) return false;
  // A frame drawn much smaller than it is (a star, a spark) costs less as it
  // is; one drawn at a sixteenth of its area or less is not even looked up.
  long drawn = static_cast<long>(f.box.x1 - f.box.x0) * (f.box.y1 - f.box.y0);
  long area = static_cast<long>(p.width) * p.height;
  if (area > 16 * drawn) return false;
  SpriteKey k = PictureOf(f, (p.hasAlpha ? 1 : 0) | mode << 1);
  SpriteSlot& slot = cache.slots[SlotOf(k)];
  if (slot.built && std::memcmp(&slot.key, &k, sizeof k) == 0) {
    out = ViewOf(cache, slot);
    return true;
  }
  if (area > drawn) return false;
  slot.key = k;
  slot.built = false;
  if (!BuildSprite(cache, slot, f, TermFor(mode))) return false;
  out = ViewOf(cache, slot);
  return true;
}

// ---- The overlay -----------------------------------------------------------------------
// The picture laid over the whole frame keeps its terms too, and is blended in
// only as the frame is copied out to be shown or read, so the frame's pixels
// are read and written once for both.

struct Overlay {
  bool pending = false;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  CacheEntry entry;
};
Overlay& TheOverlay() {
  static Overlay* overlay = new Overlay();
  return *overlay;
}

// Back-buffer pixels as shown: opaque.
void CopyOpaque(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(d, alpha));
  }
#endif
  for (; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
}

// dst = T + src (1 - T.a), opaque: BlendSpan's sums on a copy. Mul on 16-bit
// lanes is (t + (t >> 8)) >> 8 with t = a b + 128, which is (t * 257) >> 16.
#if defined(__SSE2__)
inline __m128i Mul16Hi(__m128i a, __m128i b) {
  return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128)),
                         _mm_set1_epi16(257));
}
#endif

void BlendOut(uint32_t* dst, const uint32_t* src, const uint32_t* terms, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i full = _mm_set1_epi16(255);
  for (; i + 4 <= n; i += 4) {
    __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(terms + i));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i tlo = _mm_unpacklo_epi8(t, zero), thi = _mm_unpackhi_epi8(t, zero);
    __m128i lo = Mul16Hi(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, Alphas16(tlo)));
    __m128i hi = Mul16Hi(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, Alphas16(thi)));
    __m128i out = _mm_add_epi8(t, _mm_packus_epi16(lo, hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(out, alpha));
  }
#endif
  for (; i < n; ++i) dst[i] = BlendTerm(src[i], terms[i]) | 0xFF000000u;
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) inline __m256i Mul16Wide(__m256i a, __m256i b) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128)),
                            _mm256_set1_epi16(257));
}

// The same eight pixels at a time where the processor has AVX2.
__attribute__((target("avx2"))) void BlendOutWide(uint32_t* dst, const uint32_t* src,
                                                  const uint32_t* terms, int n) {
  int i = 0;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // Each pixel's alpha byte into its four 16-bit lanes.
  const __m256i alphasLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                            3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i alphasHi = _mm256_add_epi8(alphasLo, _mm256_set1_epi16(8));
  for (; i + 8 <= n; i += 8) {
    __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(terms + i));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    // 255 - alpha for every pixel at once, before it is spread to the lanes.
    __m256i inverse = _mm256_xor_si256(t, _mm256_set1_epi32(-1));
    __m256i lo = Mul16Wide(_mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(inverse, alphasLo));
    __m256i hi = Mul16Wide(_mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(inverse, alphasHi));
    __m256i out = _mm256_add_epi8(t, _mm256_packus_epi16(lo, hi));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(out, alpha));
  }
  // The tail goes to SSE code; the compiler leaves the wide registers' upper
  // halves dirty on a tail call, which stalls every SSE instruction after it.
  _mm256_zeroupper();
  BlendOut(dst + i, src + i, terms + i, n - i);
}
#endif

using BlendOutFn = void (*)(uint32_t*, const uint32_t*, const uint32_t*, int);
BlendOutFn PickBlendOut() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return BlendOutWide;
#endif
  return BlendOut;
}
const BlendOutFn blendOut = PickBlendOut();

void AddOut(uint32_t* dst, const uint32_t* src, const uint32_t* terms, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(terms + i));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_adds_epu8(d, t), alpha));
  }
#endif
  for (; i < n; ++i) dst[i] = AddTerm(src[i], terms[i]) | 0xFF000000u;
}

}  // namespace

void SoftOverlay(const Corners& c, const SoftSource& src, SDL_Color colour, SDL_BlendMode mode) {
  if (!screen.surface) return;
  Overlay& o = TheOverlay();
  o.pending = false;
  bool plain = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
  Fill f = {&c, &src, colour, plain, false, nullptr, Bounds(c)};
  const Box& box = f.box;
  bool keepable = (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD) && src.pixels &&
                  src.image != 0 && src.pixels->width > 0 && src.pixels->height > 0 &&
                  box.x0 < box.x1 && box.y0 < box.y1 && box.x1 - box.x0 <= 65535;
  if (!keepable) {
    SoftFill(c, src, colour, mode, false);
    return;
  }
  CacheKey key = KeyOf(f, mode);
  if (!o.entry.built || !(o.entry.key == key)) {
    o.entry.key = key;
    if (mode == SDL_BLENDMODE_ADD) {
      Build<SDL_BLENDMODE_ADD>(o.entry, f, box);
    } else {
      Build<SDL_BLENDMODE_BLEND>(o.entry, f, box);
    }
  }
  o.mode = mode;
  o.pending = true;
}

void SoftDropOverlay() {
  TheOverlay().pending = false;
}

void SoftFlattenOverlay() {
  Overlay& o = TheOverlay();
  if (o.pending && screen.surface) DrawCached(o.entry, o.mode);
  o.pending = false;
}

void SoftShow(int x, int y, int w, int h, uint32_t* dst, size_t dstPitch) {
  const Overlay& o = TheOverlay();
  const Box& box = o.entry.box;
  int ow = box.x1 - box.x0;
  Target back = ScreenTarget();
  for (int row = 0; row < h; ++row) {
    const uint32_t* from = back.At(x, y + row);
    uint32_t* to = dst + static_cast<size_t>(row) * dstPitch;
    int r = y + row - box.y0;
    int a = x, b = x;  // the overlay's span on this row, within the copy
    if (o.pending && r >= 0 && r < box.y1 - box.y0) {
      a = std::clamp(box.x0 + o.entry.first[r], x, x + w);
      b = std::clamp(box.x0 + o.entry.last[r], a, x + w);
    }
    CopyOpaque(to, from, a - x);
    if (b > a) {
      const uint32_t* terms = o.entry.terms.data() + static_cast<size_t>(r) * ow + (a - box.x0);
      auto blend = o.mode == SDL_BLENDMODE_ADD ? AddOut : blendOut;
      blend(to + (a - x), from + (a - x), terms, b - a);
    }
    CopyOpaque(to + (b - x), from + (b - x), x + w - b);
  }
}

void SoftForget(uint64_t image) {
  Overlay& overlay = TheOverlay();
  if (image == 0 || overlay.entry.key.picture.image == image) overlay = Overlay();
  SpriteCache& sprites = Sprites();
  for (SpriteSlot& s : sprites.slots) {
    if (image == 0 || s.key.image == image) s = SpriteSlot();
  }
  if (image == 0) sprites.used = 0;
  Cache& cache = TheCache();
  for (CacheEntry& e : cache.entries) {
    if (image == 0 || e.key.picture.image == image) e = CacheEntry();
  }
  for (CacheKey& k : cache.candidates) {
    if (image == 0 || k.picture.image == image) std::memset(&k, 0, sizeof k);
  }
}

void SoftReserve(int width) {
  spanColumns.resize(std::max(width, 1));
  spanTexels.resize(std::max(width, 1));
  spanTerms.resize(std::max(width, 1));
  SoftForget(0);
  SpriteCache& sprites = Sprites();
  if (!sprites.arena) sprites.arena.reset(new uint32_t[kArenaWords]);
}

void SoftFill(const Corners& c, const SoftSource& src, SDL_Color colour, SDL_BlendMode mode,
              bool ellipse) {
  if (!screen.surface) return;
  if (src.pixels && (src.pixels->width <= 0 || src.pixels->height <= 0)) return;
  bool plain = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
  Fill f = {&c, &src, colour, plain, ellipse, nullptr, Bounds(c)};
  if (f.box.x0 >= f.box.x1 || f.box.y0 >= f.box.y1) return;
  // Blending with a clear colour changes nothing.
  if ((mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD) && colour.a == 0) return;
  if (DrawFromCache(f, mode)) return;
  SpriteTerms sprite;
  if ((mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD) && src.pixels && !ellipse &&
      !src.filtered && src.image != 0 && SpriteFor(f, mode, sprite)) {
    f.sprite = &sprite;
  }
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
