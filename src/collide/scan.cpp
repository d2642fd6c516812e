// Scan conversion of two quads and the per-scanline pixel test.
//
// The walk is the classic one: each polygon keeps a left and a right edge,
// stepped scanline by scanline by float additions, and on each scanline the
// horizontal overlap of the two polygons is sampled pixel by pixel. Results
// must not depend on how fast we get there, so every shortcut below gives
// bit-identical edge values and the same answer as stepping every scanline.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "collide/collide.h"

namespace collide {

namespace {

constexpr int kChannels = 4;  // x, y, u, v
constexpr int kVertices = 4;

// Truncation toward zero. Values beyond the int range saturate (and NaN
// reads as 0) so that no input is undefined behaviour.
int32_t Trunc(float f) {
  if (f >= -2147483648.0f && f < 2147483648.0f) return static_cast<int32_t>(f);
  if (f != f) return 0;
  return f > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

// Floor of a double known to be well inside the int64 range.
double FloorSmall(double v) {
  double t = static_cast<double>(static_cast<int64_t>(v));
  return t > v ? t - 1 : t;
}

// 2^e as a double, for exponents of normal doubles.
double Pow2(int e) {
  const uint64_t bits = static_cast<uint64_t>(e + 1023) << 52;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Normalises the orientation so that walking forwards goes down the right
// side (y grows downwards); mirrored and flipped quads arrive reversed.
void Orient(rpoly& p) {
  float* d = p.data;
  constexpr int ch = kChannels;
  const float x0 = d[0], y0 = d[1];
  for (int k = 2; k < kVertices; ++k) {
    const float xa = d[(k - 1) * ch], ya = d[(k - 1) * ch + 1];
    const float xb = d[k * ch], yb = d[k * ch + 1];
    const float c = (ya - yb) * (xa - x0) + (ya - y0) * (xb - xa);
    if (Trunc(c) < 0) return;
  }
  for (int i = 0, j = kVertices - 1; i < j; ++i, --j) {
    for (int c = 0; c < ch; ++c) std::swap(d[i * ch + c], d[j * ch + c]);
  }
}

// Sets up the polygon's left (or right) edge for scanline y: walks from the
// vertex where the current edge ends to the first vertex below y. False when
// the walk comes all the way round: the polygon is finished.
bool StartEdge(rpoly& p, const int32_t* ty, int64_t y, bool left) {
  // Quads only: 4 channels of 4 vertices (constants spare the divisions).
  constexpr int ch = kChannels, size = kChannels * kVertices;
  const int from = left ? p.Left : p.Right;
  int s = from, e;
  for (;;) {
    e = left ? (s == 0 ? size - ch : s - ch) : (s + ch == size ? 0 : s + ch);
    if (e == from) return false;
    if (ty[e / ch] > y) break;
    s = e;
  }
  const int64_t dy = static_cast<int64_t>(ty[e / ch]) - ty[s / ch];
  if (dy < 1) return false;
  const float fdy = static_cast<float>(dy);
  float* dat = left ? p.ldat : p.rdat;
  float* add = left ? p.ladd : p.radd;
  for (int c = 0; c < ch; ++c) {
    add[c] = (p.data[e + c] - p.data[s + c]) / fdy;
    dat[c] = p.data[s + c] + add[c] / 2;
  }
  (left ? p.Left : p.Right) = e;
  return true;
}

void StepEdges(rpoly& p) {
  for (int c = 0; c < kChannels; ++c) {
    p.ldat[c] += p.ladd[c];
    p.rdat[c] += p.radd[c];
  }
}

// Steps the edges over n scanlines at once. The y channel is not kept up to
// date: nothing reads it once an edge is set up.
void SkipScanlines(rpoly& p, int64_t n) {
  if (n <= 16) {
    for (int64_t i = 0; i < n; ++i) StepEdges(p);
    return;
  }
  for (int c : {0, 2, 3}) {
    const float l = AdvanceSum(p.ldat[c], p.ladd[c], n);
    // Unrotated quads have identical u or v runs on both edges.
    const bool same = SameBits(p.ldat[c], p.rdat[c]) && SameBits(p.ladd[c], p.radd[c]);
    p.rdat[c] = same ? l : AdvanceSum(p.rdat[c], p.radd[c], n);
    p.ldat[c] = l;
  }
}

// Walks a frame's pixels along one scanline of a polygon.
struct MaskWalk {
  const uint32_t* pixels;
  uint64_t words;  // words in the store: nothing outside it is read
  int64_t stride;  // words per row
  int64_t lastColumn, lastRow;
  float width, height;
  float u, v, du, dv;
  int64_t rowStart;  // with dv 0: the first word of the one row walked

  static float Clamp01(float t) {
    // NaN (only from overflowing coordinates) clamps to 0.
    if (!(t >= 0.0f)) return 0.0f;
    return t > 1.0f ? 1.0f : t;
  }

  int64_t Column() const {
    const int64_t column = static_cast<int64_t>(u * width);
    return column > lastColumn ? lastColumn : column;
  }

  bool SolidAt(int64_t at) const {
    return static_cast<uint64_t>(at) < words && (pixels[at] >> 31) != 0;
  }

  // Whether the pixel at the current position is solid; then moves one pixel on.
  bool Next() {
    u = Clamp01(u);
    v = Clamp01(v);
    int64_t row = static_cast<int64_t>(v * height);
    if (row > lastRow) row = lastRow;
    const int64_t at = row * stride + Column();
    u += du;
    v += dv;
    return SolidAt(at);
  }

  // The same when the walk stays on one row (dv 0: every unrotated frame).
  bool NextOnRow() {
    u = Clamp01(u);
    const int64_t at = rowStart + Column();
    u += du;
    return SolidAt(at);
  }
};

// Places the walk at pixel `start` of the polygon's span. False when the
// polygon marks nothing on this scanline (an empty span or an empty store).
bool StartWalk(const rpoly& p, int64_t start, MaskWalk& w) {
  const plat::Pixmap& m = *p.texture;
  const int32_t xl = Trunc(p.ldat[0]), xr = Trunc(p.rdat[0]);
  const int64_t d = static_cast<int64_t>(xr) - xl;
  if (d < 1 || m.width <= 0 || m.height <= 0 || m.pixels.empty()) return false;
  const float fd = static_cast<float>(d);
  const float spanU = p.rdat[2] - p.ldat[2], spanV = p.rdat[3] - p.ldat[3];
  // Zero over d is zero of the same sign: no need to divide.
  w.du = spanU == 0.0f ? spanU : spanU / fd;
  w.dv = spanV == 0.0f ? spanV : spanV / fd;
  const float t = static_cast<float>(start - xl) + 0.5f;
  w.u = p.ldat[2] + w.du * t;
  w.v = p.ldat[3] + w.dv * t;
  w.pixels = m.pixels.data();
  w.words = m.pixels.size();
  w.stride = m.pitch / 4;
  w.lastColumn = m.width - 1;
  w.lastRow = m.height - 1;
  w.width = static_cast<float>(m.width);
  w.height = static_cast<float>(m.height);
  if (w.dv == 0.0f) {
    // v + 0 is v: clamped once, it stays.
    w.v = MaskWalk::Clamp01(w.v);
    int64_t row = static_cast<int64_t>(w.v * w.height);
    if (row > w.lastRow) row = w.lastRow;
    w.rowStart = row * w.stride;
  }
  return true;
}

template <bool kOnRow>
bool AnySolid(MaskWalk& w, int64_t count) {
  for (int64_t k = 0; k < count; ++k) {
    if (kOnRow ? w.NextOnRow() : w.Next()) return true;
  }
  return false;
}

template <bool kRowA, bool kRowB>
bool AnyShared(MaskWalk& a, MaskWalk& b, int64_t count) {
  for (int64_t k = 0; k < count; ++k) {
    const bool solidA = kRowA ? a.NextOnRow() : a.Next();
    const bool solidB = kRowB ? b.NextOnRow() : b.Next();
    if (solidA && solidB) return true;
  }
  return false;
}

bool AnySolid(MaskWalk& w, int64_t count) {
  return w.dv == 0.0f ? AnySolid<true>(w, count) : AnySolid<false>(w, count);
}

bool AnyShared(MaskWalk& a, MaskWalk& b, int64_t count) {
  if (a.dv == 0.0f) {
    return b.dv == 0.0f ? AnyShared<true, true>(a, b, count) : AnyShared<true, false>(a, b, count);
  }
  return b.dv == 0.0f ? AnyShared<false, true>(a, b, count) : AnyShared<false, false>(a, b, count);
}

}  // namespace

// Only two quads are ever scanned, so the first polygon's marks are checked
// against the second's in lockstep, pixel by pixel, and no span buffer is kept.
int SpanHit(rpoly* const* active, int count) {
  if (count < 2) return 0;
  const rpoly& a = *active[0];
  const rpoly& b = *active[1];
  const int32_t la = Trunc(a.ldat[0]), ra = Trunc(a.rdat[0]);
  const int32_t lb = Trunc(b.ldat[0]), rb = Trunc(b.rdat[0]);
  if (ra <= lb || la >= rb) return 0;
  // Pixels l .. r - 1 are covered.
  const int64_t start = std::max(la, lb);
  const int64_t width = static_cast<int64_t>(std::min(ra, rb)) - start;
  if (width <= 0) return 0;
  if (!a.texture && !b.texture) return -1;

  MaskWalk wa, wb;
  if (a.texture && !StartWalk(a, start, wa)) return 0;
  if (b.texture && !StartWalk(b, start, wb)) return 0;
  if (!a.texture) return AnySolid(wb, width) ? -1 : 0;
  if (!b.texture) return AnySolid(wa, width) ? -1 : 0;
  return AnyShared(wa, wb, width) ? -1 : 0;
}

int ScanPolygons(TQuad& qa, TQuad& qb) {
  rpoly polys[2];
  int32_t ty[2][kVertices];  // truncated vertex y
  TQuad* quads[2] = {&qa, &qb};
  int64_t minY = std::numeric_limits<int64_t>::max();
  int64_t maxY = std::numeric_limits<int64_t>::min();
  for (int i = 0; i < 2; ++i) {
    rpoly& p = polys[i];
    p.texture = quads[i]->mask;
    p.data = quads[i]->xyuv;
    p.channels = kChannels;
    p.count = 16 / kChannels;
    p.size = p.count * p.channels;
    Orient(p);
    int topVertex = 0;
    for (int v = 0; v < p.count; ++v) {
      ty[i][v] = Trunc(p.data[v * kChannels + 1]);
      if (ty[i][v] < ty[i][topVertex]) topVertex = v;
      minY = std::min<int64_t>(minY, ty[i][v]);
      maxY = std::max<int64_t>(maxY, ty[i][v]);
    }
    p.top = ty[i][topVertex];
    p.Left = p.Right = topVertex * kChannels;
    p.state = 0;
  }

  rpoly* active[2];
  int count = 0;
  for (int64_t y = minY; y < maxY;) {
    for (int i = 0; i < 2; ++i) {
      rpoly& p = polys[i];
      if (p.state == 0 && p.top > y) continue;
      // A finished polygon never comes back, and a hit needs both: done.
      if (ty[i][p.Left / kChannels] <= y) {
        if (!StartEdge(p, ty[i], y, true)) return 0;
        if (p.state == 0) {
          p.state = 1;
          active[count++] = &p;
        }
      }
      if (ty[i][p.Right / kChannels] <= y && !StartEdge(p, ty[i], y, false)) return 0;
    }
    if (count != 0 && SpanHit(active, count) < 0) return -1;
    for (int k = 0; k < count; ++k) StepEdges(*active[k]);
    if (count == 2) {
      ++y;
      continue;
    }
    // While one polygon waits nothing can hit: go straight to the next
    // scanline where an edge changes or the other polygon starts.
    int64_t next = maxY;
    for (int i = 0; i < 2; ++i) {
      const rpoly& p = polys[i];
      if (p.state == 0) {
        next = std::min<int64_t>(next, p.top);
      } else {
        next = std::min<int64_t>(next, ty[i][p.Left / kChannels]);
        next = std::min<int64_t>(next, ty[i][p.Right / kChannels]);
      }
    }
    if (next >= maxY) return 0;
    for (int k = 0; k < count; ++k) SkipScanlines(*active[k], next - y - 1);
    y = next;
  }
  return 0;
}

// Within one binade every float is a whole multiple of the binade's spacing
// q, so while the exact sums stay inside it, each addition moves x by the same
// whole number of q (ties to even make that true from the first even x on).
// We jump across each binade and add one by one only near its ends.
float AdvanceSum(float x, float a, int64_t n) {
  while (n > 0) {
    const float next = x + a;
    // Infinite, NaN or unchanged: further additions change nothing.
    if (!std::isfinite(next) || next == x) return next;
    // One by one where a binade holds only a few additions (or few are left).
    if (n <= 8 || std::fabs(a) * 8 > std::fabs(x)) {
      x = next;
      --n;
      continue;
    }
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xffu);
    // Spacing q (2^qe), and the binade's ends in units of q. Zero and the
    // subnormals share one grid across 0.
    const int qe = biased == 0 ? -149 : biased - 150;
    const double lo = biased == 0 ? -0x1p23 : (x > 0 ? 0x1p23 : -0x1p24);
    const double hi = biased == 0 ? 0x1p23 : (x > 0 ? 0x1p24 : -0x1p23);
    const double q = Pow2(qe);
    const double m = x * Pow2(-qe);  // exact: a whole number
    const double r = a * Pow2(-qe);  // exact
    double step = 0;
    if (std::fabs(r) < 0x1p25) {
      const double whole = FloorSmall(r), frac = r - whole;
      if (frac < 0.5) {
        step = whole;
      } else if (frac > 0.5) {
        step = whole + 1;
      } else if ((static_cast<int64_t>(m) & 1) == 0) {
        step = (static_cast<int64_t>(whole) & 1) == 0 ? whole : whole + 1;
      }
    }
    // Additions whose exact sums stay at least one q inside the binade.
    double steps = 0;
    if (step > 0) steps = FloorSmall((hi - 1 - r - m) / step) + 1;
    if (step < 0) steps = FloorSmall((m + r - lo - 1) / -step) + 1;
    if (steps < 2) {
      x = next;
      --n;
      continue;
    }
    if (steps > static_cast<double>(n)) steps = static_cast<double>(n);
    x = static_cast<float>((m + steps * step) * q);
    n -= static_cast<int64_t>(steps);
    // The binade's end is a step or two away: cross it one by one.
    for (int k = 0; k < 2 && n > 0; ++k, --n) x += a;
  }
  return x;
}

}  // namespace collide
