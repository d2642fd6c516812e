// Collision layers: the pixel rule, the layers and the record pool, and the
// fast scan checked against a plain scanline-by-scanline reference.
#include "collide/collide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

// ---- Counting allocator: every heap allocation of this program goes through here.

namespace {
// Every global operator new below increments this count; the allocation test compares it before
// and after its rounds. Relaxed ordering is enough, since only the total is read.
std::atomic<long> allocationCount{0};
}  // namespace

// Out of line, so that the compiler never pairs an inlined malloc with a free.
__attribute__((noinline)) void* operator new(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  // A zero-size request still takes a one-byte block, so each new returns a distinct non-null
  // pointer.
  if (void* p = std::malloc(size ? size : 1)) return p;
  // When malloc fails, new throws as the language requires, rather than returning null.
  throw std::bad_alloc();
}
// Array new goes through scalar new, so arrays are counted too.
__attribute__((noinline)) void* operator new[](std::size_t size) {
  return operator new(size);
}
// Every delete frees what the malloc in operator new returned; the sized forms ignore the size.
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using collide::TQuad;

// ---- Reference: the algorithm as written, every scanline, with a marks buffer.

namespace ref {

// Scan state for one quad. data points at four vertices of channels floats each (x, y, u, v). ldat
// and rdat hold the current left and right edge values, and ladd and radd their steps per
// scanline. Left and Right are the float indices of the vertices the edges run toward. state is 0
// before the top, 1 while active and 2 once finished.
struct Poly {
  const plat::Pixmap* texture;
  float* data;
  int channels, count, size;
  float ldat[4], ladd[4], rdat[4], radd[4];
  int Left, Right, top, state;
};

// One mark per pixel of the shared span; a nonzero mark means an earlier quad already put a solid
// pixel there. The buffer only grows.
std::vector<int32_t> SpanMarks;

// Truncation toward zero, saturating where a plain cast would be undefined.
int Trunc(float f) {
  // -2^31 is exact in float and 2^31 is the first value too large, so this range converts without
  // overflow: -7.9 gives -7, and 3e9 falls through to INT_MAX.
  if (f >= -2147483648.0f && f < 2147483648.0f) return static_cast<int>(f);
  // Only NaN compares unequal to itself; it maps to 0.
  if (f != f) return 0;
  return f > 0 ? INT_MAX : INT_MIN;
}

float Y(const Poly& p, int at) {
  return p.data[at + 1];
}

// The index is row times words per row plus column, checked against the store, so a short store, a
// negative pitch past row 0 or an empty frame reads nothing. Bit 31 is the top bit of alpha, so
// alpha 128 or more is solid. With pitch 16, pixel (1, 1) is at 1 * 4 + 1 = 5.
bool Solid(const plat::Pixmap& m, long long row, long long column) {
  if (m.width <= 0 || m.height <= 0) return false;
  long long at = row * (m.pitch / 4) + column;
  return at >= 0 && at < static_cast<long long>(m.pixels.size()) && (m.pixels[at] >> 31) != 0;
}

// Returns -1 when the active quads share a solid pixel on this scanline, else 0. Spans are
// half-open [left, right), and only their common range is tested; each quad marks its solid pixels
// there, and a second mark on any pixel is a hit.
int SpanHit(const std::vector<Poly*>& active) {
  if (active.size() < 2) return 0;
  const Poly& f = *active[0];
  const Poly& s = *active[1];
  int lf = Trunc(f.ldat[0]), rf = Trunc(f.rdat[0]);
  int ls = Trunc(s.ldat[0]), rs = Trunc(s.rdat[0]);
  if (!(rf > ls) || !(lf < rs)) return 0;
  long long start = std::max(lf, ls);
  long long width = std::min(rf, rs) - start;
  if (width <= 0) return 0;
  // The buffer grows to at least width, then only the first width marks are cleared.
  if (static_cast<long long>(SpanMarks.size()) < width) SpanMarks.assign(width, 0);
  std::fill(SpanMarks.begin(), SpanMarks.begin() + width, 0);
  for (const Poly* p : active) {
    // A quad without a mask is solid over the whole span.
    if (!p->texture) {
      for (long long k = 0; k < width; ++k) {
        if (SpanMarks[k] != 0) return -1;
        SpanMarks[k] = -1;
      }
      continue;
    }
    const plat::Pixmap& m = *p->texture;
    long long xl = Trunc(p->ldat[0]), xr = Trunc(p->rdat[0]);
    long long d = xr - xl;
    // A span less than one pixel wide has no pixels to sample.
    if (d < 1) continue;
    float du = (p->rdat[2] - p->ldat[2]) / static_cast<float>(d);
    float dv = (p->rdat[3] - p->ldat[3]) / static_cast<float>(d);
    // Samples are taken at pixel centres from this quad's own left edge: with xl 10 and start 12,
    // t is 2.5, so u starts at ldat[2] + 2.5 du.
    float t = static_cast<float>(start - xl) + 0.5f;
    float u = p->ldat[2] + du * t;
    float v = p->ldat[3] + dv * t;
    for (long long k = 0; k < width; ++k) {
      if (u < 0) u = 0;
      if (u > 1) u = 1;
      if (v < 0) v = 0;
      if (v > 1) v = 1;
      // A u of exactly 1 would give column width, so the column is clamped to the last one, as the
      // row is.
      long long column = static_cast<long long>(u * static_cast<float>(m.width));
      long long row = static_cast<long long>(v * static_cast<float>(m.height));
      if (column > m.width - 1) column = m.width - 1;
      if (row > m.height - 1) row = m.height - 1;
      if (Solid(m, row, column)) {
        if (SpanMarks[k] != 0) return -1;
        // Any nonzero value marks the pixel as taken.
        SpanMarks[k] = static_cast<int32_t>(0x80000000u);
      }
      u += du;
      v += dv;
    }
  }
  return 0;
}

// Only an active quad sits in the active list; state 2 keeps a finished quad out of every later
// scanline.
void Finish(Poly& p, std::vector<Poly*>& active) {
  if (p.state == 1) active.erase(std::find(active.begin(), active.end(), &p));
  p.state = 2;
}

// Sets up an edge; false when the polygon is finished.
bool Edge(Poly& p, long long y, bool left) {
  int& end = left ? p.Left : p.Right;
  int from = end, s = end, e = -1;
  for (;;) {
    // The left edge walks backward and the right edge forward through the vertices, wrapping at
    // either end: with 4 channels and size 16, left from 0 goes to 12 and right from 12 goes to 0.
    // The walk stops at the first vertex whose truncated y is below y; coming back to the start
    // means none is, and the quad is finished.
    int next = left ? s - p.channels : (s + p.channels) % p.size;
    if (next < 0) next = p.size - p.channels;
    if (next == from) return false;
    if (Trunc(Y(p, next)) > y) {
      e = next;
      break;
    }
    s = next;
  }
  // A segment less than one scanline high cannot be stepped, so it also finishes the quad.
  int dy = Trunc(Y(p, e)) - Trunc(Y(p, s));
  if (dy < 1) return false;
  float* dat = left ? p.ldat : p.rdat;
  float* add = left ? p.ladd : p.radd;
  for (int c = 0; c < p.channels; ++c) {
    // Each channel gets a per-scanline slope and starts half a step in, so it is sampled at the
    // scanline's centre.
    add[c] = (p.data[e + c] - p.data[s + c]) / static_cast<float>(dy);
    dat[c] = p.data[s + c] + add[c] / 2;
  }
  end = e;
  return true;
}

// Returns -1 at the first shared solid pixel and otherwise the last SpanHit result, 0. Each quad's
// 16 floats may be reversed in place; the random test compares them afterwards.
int ScanPolygons(TQuad& a, TQuad& b) {
  Poly polys[2];
  TQuad* quads[2] = {&a, &b};
  int minY = INT_MAX, maxY = INT_MIN;
  for (int i = 0; i < 2; ++i) {
    Poly& p = polys[i];
    p = Poly{};
    p.texture = quads[i]->mask;
    p.data = quads[i]->xyuv;
    p.channels = 4;
    p.count = 16 / p.channels;
    p.size = p.count * p.channels;
    float* d = p.data;
    // Each k forms a cross product with vertex 0; if none truncates below zero (zero-area quads
    // included), the vertex order is reversed.
    bool reverse = true;
    for (int k = 2; k < p.count; ++k) {
      float c = (d[(k - 1) * 4 + 1] - d[k * 4 + 1]) * (d[(k - 1) * 4] - d[0]) +
                (d[(k - 1) * 4 + 1] - d[1]) * (d[k * 4] - d[(k - 1) * 4]);
      if (Trunc(c) < 0) reverse = false;
    }
    if (reverse) {
      // Whole vertices swap, 0 with 3 and 1 with 2, keeping each vertex's four channels together.
      for (int v = 0; v < p.count / 2; ++v) {
        for (int c = 0; c < 4; ++c) std::swap(d[v * 4 + c], d[(p.count - 1 - v) * 4 + c]);
      }
    }
    // The first vertex with the smallest truncated y is the top, so ties keep the earlier vertex;
    // minY and maxY bound the scanlines across both quads.
    int topVertex = 0;
    for (int v = 0; v < p.count; ++v) {
      int y = Trunc(d[v * 4 + 1]);
      if (y < Trunc(d[topVertex * 4 + 1])) topVertex = v;
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
    p.top = Trunc(d[topVertex * 4 + 1]);
    p.Left = p.Right = topVertex * 4;
    p.state = 0;
  }
  std::vector<Poly*> active;
  int result = 0;
  // The scanline at maxY itself is never scanned.
  for (long long y = minY; y < maxY; ++y) {
    for (Poly& p : polys) {
      // A quad is skipped once finished, or while its top still lies below this scanline.
      if (p.state == 2 || (p.state == 0 && p.top > y)) continue;
      // A new left segment is needed once its end vertex is at or above y; a quad becomes active
      // when its first left segment is set up.
      if (Trunc(Y(p, p.Left)) <= y) {
        if (!Edge(p, y, true)) {
          Finish(p, active);
          continue;
        }
        if (p.state == 0) {
          p.state = 1;
          active.push_back(&p);
        }
      }
      if (Trunc(Y(p, p.Right)) <= y && !Edge(p, y, false)) Finish(p, active);
    }
    // Each scanline overwrites result, and only a hit ends the scan early.
    if (!active.empty()) {
      result = SpanHit(active);
      if (result < 0) return result;
    }
    // Edges are stepped after the test, so the next scanline starts with values one scanline on;
    // quads not yet active are not stepped.
    for (Poly* p : active) {
      for (int c = 0; c < 4; ++c) {
        p->ldat[c] += p->ladd[c];
        p->rdat[c] += p->radd[c];
      }
    }
  }
  return result;
}

}  // namespace ref

// ---- Pictures

// One letter per pixel: '#' opaque, '.' clear, 'a' alpha 127, 'b' alpha 128.
plat::Pixmap Pixels(const std::vector<std::string>& rows) {
  // The width is the first row's length; every pixel gets the same colour, with its alpha chosen
  // by the letter.
  plat::Pixmap p;
  p.Resize(static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      uint32_t alpha = 0;
      switch (rows[y][x]) {
        case '#':
          alpha = 0xFF;
          break;
        case 'a':
          alpha = 0x7F;
          break;
        case 'b':
          alpha = 0x80;
          break;
        default:
          alpha = 0;
          break;
      }
      // With alpha in the top byte, bit 31 is set for 'b' (0x80) and '#', and clear for 'a' (0x7F)
      // and '.'.
      p.Write(x, y, alpha << 24 | 0x00A05020u);
    }
  }
  return p;
}

// The image has one frame, its size copied from that frame; hx and hy are the handle offsets the
// image is drawn about.
std::shared_ptr<plat::Image> MakeImage(plat::Pixmap frame, float hx = 0, float hy = 0) {
  auto image = std::make_shared<plat::Image>();
  image->width = frame.width;
  image->height = frame.height;
  image->handleX = hx;
  image->handleY = hy;
  image->frames.push_back(std::move(frame));
  return image;
}

std::shared_ptr<plat::Image> Solid(int w, int h) {
  return MakeImage(Pixels(std::vector<std::string>(h, std::string(w, '#'))));
}

// Layer numbers start at 1, so layer n's list head is CollisionLayers[n - 1].
int LayerSize(int n) {
  int size = 0;
  for (TQuad* q = collide::CollisionLayers[n - 1]; q; q = q->link) ++size;
  return size;
}

// The hits are copied into a vector so EXPECT_EQ can compare them in order.
std::vector<collide::QuadId> Ids(collide::IdList hits) {
  return std::vector<collide::QuadId>(hits.begin(), hits.end());
}

// The layers and the drawing rotation, scale and origin are reset before and after each test, so
// no test inherits another's state.
class CollideTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetState(); }
  void TearDown() override { ResetState(); }
  static void ResetState() {
    collide::ClearLayers(0);
    plat::SetRotation(0);
    plat::SetScale(1, 1);
    plat::SetOrigin(0, 0);
  }
};

// ---- Rectangles and the span rule

TEST_F(CollideTest, RectanglesCollideOnSharedPixelsOnly) {
  struct Case {
    const char* name;
    float x, y, w, h;
    bool hit;
  };
  // Against the rectangle (0, 0, 10, 10), which covers pixels 0..9.
  const Case cases[] = {
      {"side by side at x 10", 10, 0, 10, 10, false},
      {"moved to x 9", 9, 0, 10, 10, true},
      {"edge to edge below at y 10", 0, 10, 10, 10, false},
      {"one row shared at y 9", 0, 9, 10, 10, true},
      {"corner to corner", 10, 10, 5, 5, false},
      {"x 9.5 truncates into column 9", 9.5f, 0, 10, 10, true},
      {"inside", 3, 3, 2, 2, true},
      {"covering it", -5, -5, 30, 30, true},
      {"less than one scanline high", 3, 3.2f, 4, 0.7f, false},
      {"zero width", 3, 3, 0, 4, false},
      {"zero height", 3, 3, 4, 0, false},
      {"negative size: the box drawn the other way", 20, 20, -12, -12, true},
      {"negative size ending at the edge", 20, 5, -10, 2, false},
      {"far off screen", 1e9f, 1e9f, 10, 10, false},
      {"huge, covering the screen", -1e9f, -1e9f, 2e9f, 2e9f, true},
      {"huge, just below", -1e9f, 10, 2e9f, 1e9f, false},
  };
  // The 10 x 10 box goes into layer 1 only (test mask 0, write mask 1); the case rectangle then
  // tests layer 1 and writes nothing.
  for (const Case& c : cases) {
    collide::ClearLayers(0);
    collide::TestRect(0, 0, 10, 10, 0, 1, nullptr);
    EXPECT_EQ(!collide::TestRect(c.x, c.y, c.w, c.h, 1, 0, nullptr).empty(), c.hit) << c.name;
  }
}

TEST_F(CollideTest, AWiderRightEdgeStillEndsAtTheTruncatedColumn) {
  // 0 .. 10.9 covers pixels 0..9: nothing at 10.
  collide::TestRect(0, 0, 10.9f, 10, 0, 1, nullptr);
  // The right edge at 10.9 truncates to 10, so the box covers columns 0 to 9: a box at x 10
  // misses, one at 9.9 truncates into column 9 and hits.
  EXPECT_TRUE(collide::TestRect(10, 0, 5, 10, 1, 0, nullptr).empty());
  EXPECT_FALSE(collide::TestRect(9.9f, 0, 5, 10, 1, 0, nullptr).empty());
}

TEST_F(CollideTest, RectsOverlapCountsTouchingBoxes) {
  struct Case {
    int x1, y1, w1, h1, x2, y2, w2, h2;
    bool overlap;
  };
  // Edges that touch count: 0 + 10 reaches x 10. The last case would wrap if INT_MAX - 5 + 10 were
  // added in int, yet must report no overlap.
  const Case cases[] = {
      {0, 0, 10, 10, 10, 0, 5, 5, true},  // touching edges count
      {0, 0, 10, 10, 11, 0, 5, 5, false},
      {0, 0, 10, 10, 0, -6, 5, 5, false},
      {0, 0, 10, 10, 0, -5, 5, 5, true},
      {0, 0, 0, 0, 0, 0, 0, 0, true},
      {INT_MAX - 5, 0, 10, 10, -INT_MAX, 0, 10, 10, false},  // no wrap-around
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collide::RectsOverlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

// ---- Pixel masks

TEST_F(CollideTest, OnlyPixelsWithAlpha128OrMoreAreSolid) {
  struct Case {
    const char* name;
    char pixel;
    bool hasAlpha;
    bool hit;
  };
  const Case cases[] = {
      {"alpha 127", 'a', true, false},
      {"alpha 128", 'b', true, true},
      {"opaque", '#', true, true},
      {"clear (mask colour)", '.', true, false},
      {"frame without alpha: solid whatever its alpha", '.', false, true},
  };
  // A 4 x 4 frame of the one letter, probed by a 2 x 2 box inside it; a frame without alpha must
  // hit even when every pixel is clear.
  for (const Case& c : cases) {
    plat::Pixmap pixels = Pixels(std::vector<std::string>(4, std::string(4, c.pixel)));
    pixels.hasAlpha = c.hasAlpha;
    auto image = MakeImage(std::move(pixels));
    EXPECT_EQ(collide::ImageHitsRect(image.get(), 0, 0, 0, 1, 1, 2, 2), c.hit) << c.name;
  }
}

TEST_F(CollideTest, AFrameWithoutAlphaCollidesOverItsWholeRectangle) {
  plat::Pixmap pixels = Pixels({"....", "....", "...."});
  pixels.hasAlpha = false;
  auto image = MakeImage(std::move(pixels));
  // A 1 x 1 probe at each spot from -1 to 4 across and -1 to 3 down hits exactly inside the 4 x 3
  // frame.
  for (int y = -1; y <= 3; ++y) {
    for (int x = -1; x <= 4; ++x) {
      bool inside = x >= 0 && x < 4 && y >= 0 && y < 3;
      EXPECT_EQ(collide::ImageHitsRect(image.get(), 0, 0, 0, x, y, 1, 1), inside) << x << "," << y;
    }
  }
}

// Callers skip the exact test where the boxes do not meet: that must never
// lose a hit, however the frame is scaled, turned or mirrored.
TEST_F(CollideTest, BoxesMeetWheneverTheExactTestHits) {
  auto image = MakeImage(Pixels({"#..#", ".##.", "#..#"}), 2, 1);
  struct Case {
    float rotation, sx, sy;
  } cases[] = {{0, 1, 1}, {0, 2.299f, 2}, {0, -2.299f, 2}, {30, 2, 2}, {90, 1.5f, -1}};
  for (const Case& c : cases) {
    plat::SetRotation(c.rotation);
    plat::SetScale(c.sx, c.sy);
    // For every 1 x 1 probe that the exact test hits, its box must meet the image's box under the
    // same rotation and scale, mirrored x scale included.
    const collide::Box box = collide::ImageBox(image.get(), 20, 20);
    int hits = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (!collide::ImageHitsRect(image.get(), 20, 20, 0, x, y, 1, 1)) continue;
        ++hits;
        EXPECT_TRUE(collide::BoxesMeet(box, collide::RectBox(x, y, 1, 1)))
            << c.rotation << " " << c.sx << " at " << x << "," << y;
      }
    }
    // At least one hit per case, so every case checks something.
    EXPECT_GT(hits, 0) << c.rotation << " " << c.sx;
  }
  plat::SetRotation(0);
  plat::SetScale(1, 1);
}

TEST_F(CollideTest, APictureCollidesPixelForPixelWithItsHandle) {
  auto image = MakeImage(Pixels({"#..#", ".##.", "b..a"}), 2, 1);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The expected answer is read from the frame's own top bit, so 'b' counts as solid and 'a'
      // does not.
      bool solid = (image->frames[0].Read(x, y) >> 31) != 0;
      // Drawn at (20, 10) with handle (2, 1): pixel (x, y) lands on (18 + x, 9 + y).
      EXPECT_EQ(collide::ImageHitsRect(image.get(), 20, 10, 0, 18 + x, 9 + y, 1, 1), solid)
          << x << "," << y;
    }
  }
}

TEST_F(CollideTest, AFeetBoxAtPlayScaleLandsOnALedgeOnlyWhenTouchingIt) {
  std::vector<std::string> rows(40, std::string(64, '.'));
  // A 30-column ledge four rows deep, rows 20 to 23 from column 10.
  for (int y = 20; y < 24; ++y) rows[y].replace(10, 30, std::string(30, '#'));
  auto arena = MakeImage(Pixels(rows));
  plat::SetScale(2.299f, 2);
  // The ledge starts at window row 40; a 10 x 1 box is two rows high.
  EXPECT_FALSE(collide::ImageHitsRect(arena.get(), 0, 0, 0, 40, 38, 10, 1));
  // At scale 2, ledge rows 20 to 23 cover window rows 40 to 47; a box at 38 covers 38 and 39 and
  // misses, at 39 it reaches 40, at 46 it lies within, and at 48 it is below the ledge.
  EXPECT_TRUE(collide::ImageHitsRect(arena.get(), 0, 0, 0, 40, 39, 10, 1));
  EXPECT_TRUE(collide::ImageHitsRect(arena.get(), 0, 0, 0, 40, 46, 10, 1));
  EXPECT_FALSE(collide::ImageHitsRect(arena.get(), 0, 0, 0, 40, 48, 10, 1));
  // Off the ledge's end (column 40 lands at 91.96).
  EXPECT_FALSE(collide::ImageHitsRect(arena.get(), 0, 0, 0, 92, 40, 10, 1));
}

TEST_F(CollideTest, AMirroredSpriteCollidesLikeItsUnmirroredTwin) {
  const std::vector<std::string> rows = {"##.....", "#......", "####...", "#...#..", "#....##"};
  std::vector<std::string> mirrored;
  for (const std::string& row : rows) mirrored.emplace_back(row.rbegin(), row.rend());
  auto sprite = MakeImage(Pixels(rows));
  auto twin = MakeImage(Pixels(mirrored));

  for (float scale : {1.0f, 2.0f}) {
    // Drawn with a negative x scale, the sprite extends to the left of x.
    const float right = 20 + 7 * scale;
    for (int dx = -16; dx <= 16; ++dx) {
      for (int dy = -6; dy <= 6; ++dy) {
        // The mirrored sprite and the twin, each against a second twin moved by dx, dy, must agree
        // at every offset.
        bool mirroredHit =
            collide::ImagesTouchTransformed(sprite.get(), right, 10, 0, 0, -scale, scale,
                                            twin.get(), 20 + dx, 10 + dy, 0, 0, scale, scale);
        bool twinHit =
            collide::ImagesTouchTransformed(twin.get(), 20, 10, 0, 0, scale, scale, twin.get(),
                                            20 + dx, 10 + dy, 0, 0, scale, scale);
        EXPECT_EQ(mirroredHit, twinHit) << "scale " << scale << " at " << dx << "," << dy;
      }
    }
    // And pixel by pixel against a 1 x 1 probe.
    for (int y = 0; y < 5 * scale; ++y) {
      for (int x = 0; x < 7 * scale; ++x) {
        collide::ClearLayers(0);
        // The sprite is stored in layer 1 under the mirrored scale, then the scale is reset so the
        // 1 x 1 probe stays one pixel.
        plat::SetScale(-scale, scale);
        collide::TestImage(sprite.get(), right, 10, 0, 0, 1, nullptr);
        plat::SetScale(1, 1);
        bool hit = !collide::TestRect(20 + x, 10 + y, 1, 1, 1, 0, nullptr).empty();
        // At scale s, window pixel x comes from column x / s of the mirrored rows.
        bool solid = mirrored[y / static_cast<int>(scale)][x / static_cast<int>(scale)] == '#';
        EXPECT_EQ(hit, solid) << "scale " << scale << " pixel " << x << "," << y;
      }
    }
  }
}

// ---- Layers

TEST_F(CollideTest, ClearLayersEmptiesTheSelectedLayersOrAll) {
  int ids[33] = {};
  // ids is indexed by layer number; layers 1, 2 and 32 each get one quad through the write mask 1
  // << (n - 1).
  for (int n : {1, 2, 32}) collide::TestRect(0, 0, 10, 10, 0, 1u << (n - 1), &ids[n]);

  // ClearLayers(1) empties layer 1 alone, and 0 empties all 32.
  collide::ClearLayers(1);
  EXPECT_EQ(LayerSize(1), 0);
  EXPECT_EQ(LayerSize(2), 1);
  EXPECT_EQ(LayerSize(32), 1);
  // With every test bit set, hits come layer by layer: layer 2, then layer 32.
  EXPECT_EQ(Ids(collide::TestRect(2, 2, 2, 2, 0xFFFFFFFFu, 0, nullptr)),
            (std::vector<collide::QuadId>{&ids[2], &ids[32]}));

  collide::ClearLayers(0);
  for (int n = 1; n <= 32; ++n) EXPECT_EQ(LayerSize(n), 0) << n;
  EXPECT_TRUE(collide::TestRect(2, 2, 2, 2, 0xFFFFFFFFu, 0, nullptr).empty());
  // The records went back to the pool, their ids and masks dropped.
  int pooled = 0;
  // Freed records are chained by link on QuadPool; at least the three stored above must be there.
  for (TQuad* q = collide::QuadPool; q; q = q->link, ++pooled) {
    EXPECT_EQ(q->id, nullptr);
    EXPECT_EQ(q->mask, nullptr);
  }
  EXPECT_GE(pooled, 3);
}

TEST_F(CollideTest, HitsComeInLayerOrderNewestFirstOncePerStoredQuad) {
  int a = 0, b = 0, c = 0, d = 0;  // their addresses are the ids
  collide::TestRect(0, 0, 10, 10, 0, 0b10, &a);
  collide::TestRect(0, 0, 10, 10, 0, 0b01, &b);
  collide::TestRect(0, 0, 10, 10, 0, 0b01, &c);
  // One call with write mask 0b11 stores d in both layer 1 and layer 2.
  collide::TestRect(0, 0, 10, 10, 0, 0b11, &d);    // one quad written into two layers
  collide::TestRect(0, 0, 10, 10, 0, 0b01, &b);    // layer 1 holds b twice
  collide::TestRect(50, 50, 10, 10, 0, 0b01, &a);  // elsewhere

  // Layer 1 newest first gives b, d, c, b, then layer 2 gives d, a; the a stored at (50, 50) does
  // not reach the probe.
  EXPECT_EQ(Ids(collide::TestRect(2, 2, 2, 2, 0b11, 0, nullptr)),
            (std::vector<collide::QuadId>{&b, &d, &c, &b, &d, &a}));
  EXPECT_EQ(Ids(collide::TestRect(2, 2, 2, 2, 0b10, 0, nullptr)),
            (std::vector<collide::QuadId>{&d, &a}));
  EXPECT_TRUE(collide::TestRect(2, 2, 2, 2, 0b100, 0, nullptr).empty());
  // A test mask of 0 tests no layer.
  EXPECT_TRUE(collide::TestRect(2, 2, 2, 2, 0, 0, nullptr).empty());
}

TEST_F(CollideTest, AQuadIsTestedBeforeItIsWritten) {
  int a = 0, b = 0;
  // Each call tests first and writes after, so the first finds nothing and the second finds only
  // a.
  EXPECT_TRUE(collide::TestRect(0, 0, 10, 10, 1, 1, &a).empty());
  EXPECT_EQ(LayerSize(1), 1);
  EXPECT_EQ(Ids(collide::TestRect(0, 0, 10, 10, 1, 1, &b)), (std::vector<collide::QuadId>{&a}));
  EXPECT_EQ(LayerSize(1), 2);
  // A zero write mask stores nothing.
  collide::TestRect(0, 0, 10, 10, 1, 0, &b);
  EXPECT_EQ(LayerSize(1), 2);
}

TEST_F(CollideTest, ImagesTouchKeepsTheFirstImageInLayer32Only) {
  auto first = Solid(8, 8);
  auto second = MakeImage(Pixels({"....", ".##.", "...."}));
  TQuad* heads[32];
  for (int n = 1; n <= 31; ++n) {
    // Layers 1 to 31 each get one small quad, and their heads are kept to show that ImagesTouch
    // leaves them alone.
    collide::TestRect(100, 100, 1, 1, 0, 1u << (n - 1), nullptr);
    heads[n - 1] = collide::CollisionLayers[n - 1];
  }

  // The second image's solid pixels are its columns 1 and 2 of row 1; at (6, 6) they land on (7,
  // 7) and (8, 7), and (7, 7) is the first image's last corner.
  EXPECT_TRUE(collide::ImagesTouch(first.get(), 0, 0, 0, second.get(), 6, 6, 0));
  // One pixel further either way, its solid pixels lie just off the first image.
  EXPECT_FALSE(collide::ImagesTouch(first.get(), 0, 0, 0, second.get(), 7, 6, 0));
  EXPECT_FALSE(collide::ImagesTouch(first.get(), 0, 0, 0, second.get(), 6, 7, 0));

  for (int n = 1; n <= 31; ++n) {
    EXPECT_EQ(collide::CollisionLayers[n - 1], heads[n - 1]) << n;
    EXPECT_EQ(LayerSize(n), 1) << n;
  }
  // Layer 32 holds one quad only, the first image's frame.
  ASSERT_EQ(LayerSize(32), 1);
  EXPECT_EQ(collide::CollisionLayers[31]->mask, &first->frames[0]);
}

TEST_F(CollideTest, ImagesTouchTransformedDrawsEachImageItsWayAndRestoresTheState) {
  auto bar = Solid(1, 8);
  auto dot = Solid(1, 1);
  plat::SetRotation(30);
  plat::SetScale(2, 3);
  // Rotation 30 and scale 2 x 3 are the ambient state, and the transform is kept to compare once
  // the calls are done.
  const plat::Transform before = plat::CurrentTransform();

  // Turned a quarter, the bar lies along y 10 from x 2 to 10.
  EXPECT_TRUE(collide::ImagesTouchTransformed(bar.get(), 10, 10, 0, 90, 1, 1, dot.get(), 4, 10, 0,
                                              0, 1, 1));
  // Upright, the bar stays at x 10 and the dot at x 4 cannot reach it.
  EXPECT_FALSE(
      collide::ImagesTouchTransformed(bar.get(), 10, 10, 0, 0, 1, 1, dot.get(), 4, 10, 0, 0, 1, 1));
  // Stretched, the dot reaches the upright bar.
  EXPECT_TRUE(
      collide::ImagesTouchTransformed(bar.get(), 10, 10, 0, 0, 1, 1, dot.get(), 4, 10, 0, 0, 7, 1));

  float sx, sy;
  // Each call draws its images with its own rotation and scale, yet afterwards rotation, scale and
  // transform must be as before.
  plat::GetScale(sx, sy);
  EXPECT_EQ(plat::GetRotation(), 30);
  EXPECT_EQ(sx, 2);
  EXPECT_EQ(sy, 3);
  const plat::Transform& after = plat::CurrentTransform();
  EXPECT_EQ(after.ix, before.ix);
  EXPECT_EQ(after.iy, before.iy);
  EXPECT_EQ(after.jx, before.jx);
  EXPECT_EQ(after.jy, before.jy);
}

// ---- Bad input

TEST_F(CollideTest, BadPicturesAndCoordinatesNeverReadOutsideAndHitOnlyWhatIsThere) {
  plat::Pixmap empty;  // 0 x 0
  plat::Pixmap negativePitch = Pixels({"##", "##"});
  // A negative pitch gives negative indices for every row past 0, so nothing may be read.
  negativePitch.pitch = -8;
  plat::Pixmap shortStore = Pixels({"##", "##", "##", "##"});
  // The image declares 2 x 4, but only 4 words, the first two rows, are stored.
  shortStore.pixels.resize(4);  // only the first two rows are there
  plat::Pixmap padded;          // 2 x 2 solid inside rows of 4 words
  padded.width = padded.height = 2;
  // 16 bytes make 4 words per row: row 0 is words 0 and 1, row 1 words 4 and 5.
  padded.pitch = 16;
  padded.pixels = {0xFF000000u, 0xFF000000u, 0, 0, 0xFF000000u, 0xFF000000u};

  // The declared size is set apart from the frame's own, so the image and its pixels can disagree.
  auto imageOf = [](const plat::Pixmap& p, int w, int h) {
    auto image = MakeImage(p);
    image->width = w;
    image->height = h;
    return image;
  };
  auto corner = MakeImage(Pixels({"#.", ".."}));
  auto solid = Solid(4, 4);

  struct Case {
    const char* name;
    std::shared_ptr<plat::Image> image;
    int frame;
    float scaleX, scaleY, x, y, rx, ry;
    bool hit;
  };
  // Each probe is a 1 x 1 box at (rx, ry). At scale 1e6 or more, the corner's one solid pixel
  // covers the window from 0 to the scale, so the probe hits only inside that.
  const Case cases[] = {
      {"empty frame", imageOf(empty, 4, 4), 0, 1, 1, 0, 0, 1, 1, false},
      {"negative pitch", imageOf(negativePitch, 2, 2), 0, 1, 1, 0, 0, 1, 1, false},
      {"short store: rows that are there", imageOf(shortStore, 2, 4), 0, 1, 1, 0, 0, 1, 1, true},
      {"short store: rows that are not", imageOf(shortStore, 2, 4), 0, 1, 1, 0, 0, 1, 3, false},
      {"padded rows", imageOf(padded, 2, 2), 0, 1, 1, 0, 0, 1, 1, true},
      {"missing frame", solid, 3, 1, 1, 0, 0, 1, 1, false},
      {"negative frame", solid, -1, 1, 1, 0, 0, 1, 1, false},
      {"no image", nullptr, 0, 1, 1, 0, 0, 0, 0, false},
      {"scale 0", solid, 0, 0, 0, 0, 0, 0, 0, false},
      {"scale 0 on x", solid, 0, 0, 1, 0, 0, 0, 0, false},
      {"both far off screen", solid, 0, 1, 1, 1e9f, 1e9f, 1e9f, 1e9f, false},
      {"both far off the other way", solid, 0, 1, 1, -1e9f, -1e9f, -1e9f, -1e9f, false},
      {"scale 1e6: the solid corner", corner, 0, 1e6f, 1e6f, 0, 0, 5e5f, 9e5f, true},
      {"scale 1e6: the clear pixel beside it", corner, 0, 1e6f, 1e6f, 0, 0, 1.5e6f, 9e5f, false},
      {"scale 1e9: the clear pixel", corner, 0, 1e9f, 1e9f, -1e9f, -1e9f, 0, 0, false},
      {"scale 1.5e9, beyond the int range", corner, 0, 1.5e9f, 1.5e9f, 0, 0, 5, 5, true},
      {"scale 1.5e9: the clear pixel", corner, 0, 1.5e9f, 1.5e9f, 0, 0, 2e9f, 5, false},
  };
  for (const Case& c : cases) {
    plat::SetScale(c.scaleX, c.scaleY);
    collide::ClearLayers(0);
    // The image is stored under the case's scale and frame, then tested with a unit-scale probe.
    collide::TestImage(c.image.get(), c.x, c.y, c.frame, 0, 1, nullptr);
    plat::SetScale(1, 1);
    bool hit = !collide::TestRect(c.rx, c.ry, 1, 1, 1, 0, nullptr).empty();
    EXPECT_EQ(hit, c.hit) << c.name;
  }
}

// ---- The fast scan against the reference

TEST(CollideAdvanceSum, MatchesAdditionsOneByOne) {
  // A fixed seed keeps every run's cases the same.
  std::mt19937 rng(7);
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
  };
  for (int i = 0; i < 20000; ++i) {
    float x, a;
    switch (i % 5) {
      case 0:  // typical edge values
        x = static_cast<float>(uniform(-600, 600));
        a = static_cast<float>(uniform(-3, 3));
        break;
      case 1:  // u and v steps across binades down to 0
        x = static_cast<float>(uniform(0, 1));
        a = static_cast<float>(std::ldexp(uniform(-1, 1), -static_cast<int>(uniform(0, 24))));
        break;
      case 2: {  // exact halves of the spacing: ties to even
        int e = static_cast<int>(uniform(-20, 20));
        x = static_cast<float>(std::ldexp(uniform(1, 2), e));
        // ulp is the gap from x to the next float up; (k + 0.5) ulp falls exactly halfway between
        // floats, so each sum is a tie.
        float ulp = std::nextafter(x, 2 * x) - x;
        a = ulp * (static_cast<int>(uniform(0, 6)) + 0.5f) * (i % 2 ? 1 : -1);
        break;
      }
      case 3:  // subnormals and crossing zero
        x = static_cast<float>(std::ldexp(uniform(-1, 1), -130));
        a = static_cast<float>(std::ldexp(uniform(-1, 1), -140 + static_cast<int>(uniform(0, 20))));
        break;
      default:  // large and tiny magnitudes, a binade's end
        x = static_cast<float>(std::ldexp(1.0, static_cast<int>(uniform(-40, 40))));
        if (i % 3 == 0) x = -x;
        a = static_cast<float>(std::ldexp(uniform(-1, 1), static_cast<int>(uniform(-60, 30))));
        break;
    }
    // n runs from 0 to 2999, and with 0 the sum must be x unchanged.
    const int64_t n = static_cast<int64_t>(uniform(0, 3000));
    float serial = x;
    for (int64_t k = 0; k < n; ++k) serial += a;
    float fast = collide::AdvanceSum(x, a, n);
    // Bitwise comparison also separates -0 from +0, which == would not.
    ASSERT_EQ(std::memcmp(&serial, &fast, sizeof fast), 0)
        << "x " << x << " a " << a << " n " << n << ": " << serial << " vs " << fast;
  }
}

// A seeded source of quads under random drawing states, from 16 random images made once.
class RandomQuads {
 public:
  explicit RandomQuads(unsigned seed) : rng_(seed) {
    for (int i = 0; i < 16; ++i) images_.push_back(RandomImage(i));
  }

  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
  bool Chance(float p) { return Uniform(0, 1) < p; }

  float Scale() {
    // Of the 12 outcomes, 8 to 11 and half of 4 give 1; the rest give mirrored, zero, fractional
    // or large scales.
    switch (Int(0, 11)) {
      case 0:
        return 2.299f;
      case 1:
        return -2.299f;
      case 2:
        return 2;
      case 3:
        return -1;
      case 4:
        return Chance(0.5f) ? 0 : 1;
      case 5:
        return Uniform(-4, 4);
      case 6:
        return Uniform(-0.5f, 0.5f);
      case 7:
        return Chance(0.2f) ? Uniform(-60, 60) : 1.5f;
      default:
        return 1;
    }
  }

  // A drawing state: the quarter turns are exact, the rest are not.
  void DrawingState() {
    // 0 appears twice, so no rotation is the most likely of the exact turns.
    const float turns[] = {0, 0, 90, 180, 270, -90};
    plat::SetRotation(Chance(0.5f) ? turns[Int(0, 5)] : Uniform(-360, 360));
    plat::SetScale(Scale(), Scale());
    plat::SetOrigin(Chance(0.3f) ? Uniform(-10, 10) : 0, Chance(0.3f) ? Uniform(-10, 10) : 0);
  }

  TQuad* Quad(float x, float y) {
    DrawingState();
    // Kinds 0 to 12 make image quads, 13 to 17 rectangles, and 18 and 19 free quads.
    int kind = Int(0, 19);
    if (kind < 13) {
      const auto& image = images_[Int(0, static_cast<int>(images_.size()) - 1)];
      // Frame 1 is asked for now and then, though each image holds only frame 0.
      int frame = Chance(0.03f) ? 1 : 0;
      return collide::MakeImageQuad(image.get(), frame, x, y, static_cast<float>(image->width),
                                    static_cast<float>(image->height), nullptr);
    }
    if (kind < 18) {
      // A side is 0 one time in ten and may be negative.
      float w = Chance(0.1f) ? 0 : Uniform(-4, 24), h = Chance(0.1f) ? 0 : Uniform(-4, 24);
      return collide::MakeRectQuad(x, y, w, h, nullptr);
    }
    // Any four points, not only the parallelograms drawing makes.
    TQuad* q = collide::MakeRectQuad(x, y, 1, 1, nullptr);
    float p[8];
    for (float& v : p) v = Uniform(-20, 20);
    q->SetCoords(x + p[0], y + p[1], x + p[2], y + p[3], x + p[4], y + p[5], x + p[6], y + p[7]);
    if (Chance(0.7f)) q->mask = &images_[Int(0, 9)]->frames[0];
    return q;
  }

  float Position() {
    const float far[] = {1e6f, -1e6f, 3e7f, 1e9f, -1e9f};
    // One position in twenty lies within 50 of a far value; the rest lie from -40 to 80.
    return Chance(0.05f) ? far[Int(0, 4)] + Uniform(-50, 50) : Uniform(-40, 80);
  }

 private:
  std::shared_ptr<plat::Image> RandomImage(int i) {
    int w = Int(1, 9), h = Int(1, 9);
    if (i == 0) w = 0;
    plat::Pixmap p;
    p.Resize(w, h);
    if (i == 1) {  // rows padded to more words than the width
      p.pitch = (w + 3) * 4;
      p.pixels.assign(static_cast<size_t>(w + 3) * h, 0);
    }
    // Half noise, half a solid block; alphas at both sides of the threshold.
    int bx0 = Int(0, w / 3), bx1 = Int(bx0, w), by0 = Int(0, h / 3), by1 = Int(by0, h);
    const uint32_t alphas[] = {0x00, 0x7F, 0x80, 0xFF, 0xFF, 0x80};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t alpha = alphas[Int(0, 5)];
        // Even images get a block of alpha 0x80 in a field of 0x7F, just either side of the solid
        // threshold.
        if (i % 2 == 0) alpha = (x >= bx0 && x < bx1 && y >= by0 && y < by1) ? 0x80 : 0x7F;
        // Rows are addressed by pitch in words, so image 1's padded rows are filled at their true
        // starts.
        p.pixels[static_cast<size_t>(y) * (p.pitch / 4) + x] = alpha << 24 | 0x123456u;
      }
    }
    // Image 0 has width 0, 1 padded rows, 2 half its store, 3 no alpha, and 4 a declared width 5
    // larger than its pixels.
    if (i == 2) p.pixels.resize(p.pixels.size() / 2);  // a store shorter than its rows
    if (i == 3) p.hasAlpha = false;
    auto image = MakeImage(std::move(p), Chance(0.5f) ? 0 : Uniform(-3, 9), Chance(0.5f) ? 0 : 3);
    if (i == 4) image->width += 5;  // a box larger than the frame's pixels
    return image;
  }

  std::mt19937 rng_;
  std::vector<std::shared_ptr<plat::Image>> images_;
};

TEST_F(CollideTest, FastScanMatchesTheReferenceOnRandomQuads) {
  // A fixed seed makes any failing case number reproducible.
  RandomQuads random(20240611);
  int hits = 0, misses = 0;
  for (int i = 0; i < 100000; ++i) {
    float x = random.Position(), y = random.Position();
    TQuad* a = random.Quad(x, y);
    // The second quad lies within 4 pixels of the first, so they often overlap.
    TQuad* b = random.Quad(x + random.Uniform(-4, 4), y + random.Uniform(-4, 4));
    // Twice: the first scan may reverse a quad's vertices in place.
    for (int round = 0; round < 2; ++round) {
      // The reference scans copies; the vertices are compared afterwards because both scans may
      // reverse them in place, and round 2 then starts from the reversed order.
      TQuad refA = *a, refB = *b;
      int expected = ref::ScanPolygons(refA, refB);
      int actual = collide::ScanPolygons(*a, *b);
      ASSERT_EQ(actual, expected) << "case " << i << " round " << round;
      ASSERT_EQ(std::memcmp(refA.xyuv, a->xyuv, sizeof a->xyuv), 0) << "case " << i;
      ASSERT_EQ(std::memcmp(refB.xyuv, b->xyuv, sizeof b->xyuv), 0) << "case " << i;
      (expected ? hits : misses) += 1;
    }
    // Both quads go back to the pool before the next case.
    collide::ReleaseQuad(a);
    collide::ReleaseQuad(b);
  }
  // Both outcomes well represented, or the comparison proves little.
  EXPECT_GT(hits, 20000);
  // A threshold of 20000 on each side, out of 200000 scans, keeps the check from resting on one
  // outcome.
  EXPECT_GT(misses, 20000);
}

// ---- Allocation

TEST_F(CollideTest, TestsAllocateNothingOnceWarmedUp) {
  auto arena = MakeImage(Pixels({"................", "................", "################"}));
  auto rider = MakeImage(Pixels({".##.", "####", ".##.", "#..#"}));
  int id = 0;
  auto round = [&] {
    int hits = 0;
    plat::SetScale(2.299f, 2);
    // At scale 2, the arena's solid bottom row covers window rows 4 and 5, so the box at y 4 hits
    // and the one at y 0 misses.
    hits += collide::ImageHitsRect(arena.get(), 0, 0, 0, 5, 4, 10, 1);  // hit
    hits += collide::ImageHitsRect(arena.get(), 0, 0, 0, 5, 0, 10, 1);  // miss
    hits += collide::ImagesTouch(rider.get(), 0, 0, 0, rider.get(), 4, 0, 0);
    hits += collide::ImagesTouch(rider.get(), 0, 0, 0, rider.get(), 40, 0, 0);
    hits += collide::ImagesTouchTransformed(rider.get(), 0, 0, 0, 45, 2, 2, rider.get(), 3, 3, 0, 0,
                                            -1, 1);
    plat::SetScale(1, 1);
    collide::ClearLayers(0);
    // Six quads, each written into layers 1 and 2, make 12 stored quads, and the probe finds every
    // one.
    for (int k = 0; k < 6; ++k) collide::TestRect(0, 0, 10, 10, 0, 0b11, &id);
    hits += collide::TestRect(1, 1, 1, 1, 0b11, 0, nullptr).size();
    return hits;
  };
  // Two rounds run first so that pools and scratch buffers reach their size; after that, 200
  // rounds must allocate nothing and never change the hit total.
  const int expected = round();
  round();
  const long before = allocationCount.load();
  int changed = 0;
  for (int i = 0; i < 200; ++i) changed += round() != expected;
  const long allocations = allocationCount.load() - before;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(changed, 0);
  // The ledge, the overlapping riders, the turned pair, and 6 quads in 2 layers.
  EXPECT_EQ(expected, 1 + 1 + 1 + 12);
}

}  // namespace
