// The 32 layers, the record pool, building quads, and the tests built on them.
#include <algorithm>
#include <vector>

#include "collide/collide.h"

namespace collide {

// Each head is indexed by layer number minus one, and null means empty. The occupied mask must
// match these heads, or ClearLayers skips a layer.
std::array<TQuad*, kLayerCount> CollisionLayers{};
// ReleaseQuad and ClearLayers push records here, and TakeQuad pops them.
TQuad* QuadPool = nullptr;

namespace {

// Ids of the current test. Kept across tests so that a test allocates only
// when it hits more quads than any test before it.
std::vector<QuadId> idBuffer;

// Bit n set while layer n + 1 holds a record, so that emptying all 32 layers,
// as every box test does, visits only those in use.
uint32_t occupied = 0;

// Mask of a frame the image does not have: no solid pixel, like its drawing.
const plat::Pixmap kNothingDrawn;

// Pops the head of the pool, or allocates when the pool is empty. The link is reset so the record
// does not drag the rest of the pool into a layer.
TQuad* TakeQuad() {
  TQuad* q = QuadPool;
  if (!q) return new TQuad;  // records are reused through the pool and never freed
  QuadPool = q->link;
  q->link = nullptr;
  return q;
}

}  // namespace

void TQuad::SetCoords(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                      float y3) {
  // The corner order fixes u, v at (0,0), (1,0), (1,1) and (0,1), so u, v run 0..1 across the
  // frame in the TQuad vertex order.
  const float xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
  static const float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    xyuv[i * 4 + 0] = xs[i];
    xyuv[i * 4 + 1] = ys[i];
    xyuv[i * 4 + 2] = kU[i];
    xyuv[i * 4 + 3] = kV[i];
  }
  // The box is seeded from vertex 0 and widened by the other three, so it also covers rotated
  // corners. TestQuad uses it to reject far-off records before scanning.
  minx = maxx = x0;
  miny = maxy = y0;
  for (int i = 1; i < 4; ++i) {
    if (xs[i] < minx) minx = xs[i];
    if (xs[i] > maxx) maxx = xs[i];
    if (ys[i] < miny) miny = ys[i];
    if (ys[i] > maxy) maxy = ys[i];
  }
}

namespace {

// The corners of the frame drawn at (x, y) as a w x h box around the handle.
plat::Corners PlaceImage(const plat::Image* image, float x, float y, float w, float h) {
  // A null image is placed from the anchor. Otherwise the box is shifted left and up by the
  // handle: a handle of (8, 8) on a 16x16 frame spans -8..8 around (x, y).
  if (!image) return plat::PlaceBox(x, y, 0, 0, w, h);
  return plat::PlaceBox(x, y, -image->handleX, -image->handleY, w - image->handleX,
                        h - image->handleY);
}

Box BoxOf(const plat::Corners& c) {
  // The box comes from the placed corners, which under rotation no longer line up with the axes.
  Box b{c.x[0], c.y[0], c.x[0], c.y[0]};
  for (int i = 1; i < 4; ++i) {
    b.minx = std::min(b.minx, c.x[i]);
    b.maxx = std::max(b.maxx, c.x[i]);
    b.miny = std::min(b.miny, c.y[i]);
    b.maxy = std::max(b.maxy, c.y[i]);
  }
  return b;
}

}  // namespace

Box ImageBox(const plat::Image* image, float x, float y) {
  // A null image has zero size, so its box collapses to the placed anchor.
  float w = image ? static_cast<float>(image->width) : 0.0f;
  float h = image ? static_cast<float>(image->height) : 0.0f;
  return BoxOf(PlaceImage(image, x, y, w, h));
}

Box RectBox(float x, float y, float w, float h) {
  return BoxOf(plat::PlaceBox(x, y, 0, 0, w, h));
}

bool BoxesMeet(const Box& a, const Box& b) {
  // Only a strict gap on some axis separates the boxes, so a shared edge such as a.maxx == b.minx
  // counts as meeting.
  return !(a.minx > b.maxx || a.miny > b.maxy || b.minx > a.maxx || b.miny > a.maxy);
}

void ClearLayers(uint32_t mask) {
  // Mask 0 means all 32 layers. Intersecting with occupied limits the walk to layers holding
  // records, and those bits are dropped before the walk.
  const uint32_t clearing = (mask ? mask : ~0u) & occupied;
  occupied &= ~clearing;
  // bits &= bits - 1 drops the lowest set bit, so layers are visited from low to high.
  for (uint32_t bits = clearing; bits; bits &= bits - 1) {
    const int n = __builtin_ctz(bits);
    TQuad* head = CollisionLayers[n];
    if (!head) continue;
    TQuad* tail = head;
    // id and mask are dropped so pooled records point at no frame pixels. The whole chain is then
    // spliced onto the pool in one step through its tail.
    for (TQuad* q = head; q; q = q->link) {
      q->id = nullptr;
      q->mask = nullptr;
      tail = q;
    }
    tail->link = QuadPool;
    QuadPool = head;
    CollisionLayers[n] = nullptr;
  }
}

TQuad* MakeImageQuad(const plat::Image* image, int frame, float x, float y, float w, float h,
                     QuadId id) {
  TQuad* q = TakeQuad();
  q->id = id;
  q->mask = nullptr;
  q->frame = frame;
  if (image) {
    // A frame the image lacks gets the empty mask and hits nothing. A frame without alpha keeps a
    // null mask and counts as solid over the whole quad.
    const plat::Pixmap* pixels = plat::ImagePixels(*image, frame);
    if (!pixels) {
      q->mask = &kNothingDrawn;
    } else if (pixels->hasAlpha) {
      q->mask = pixels;
    }
  }
  plat::Corners c = PlaceImage(image, x, y, w, h);
  q->SetCoords(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3]);
  return q;
}

TQuad* MakeRectQuad(float x, float y, float w, float h, QuadId id) {
  TQuad* q = TakeQuad();
  q->id = id;
  q->mask = nullptr;
  // No mask and frame 0, so the rectangle is solid everywhere.
  q->frame = 0;
  plat::Corners c = plat::PlaceBox(x, y, 0, 0, w, h);
  q->SetCoords(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3]);
  return q;
}

void ReleaseQuad(TQuad* quad) {
  // Clearing id and mask keeps the pooled record from pointing at frame pixels.
  quad->id = nullptr;
  quad->mask = nullptr;
  quad->link = QuadPool;
  QuadPool = quad;
}

IdList TestQuad(TQuad& q, uint32_t testMask, uint32_t writeMask) {
  int n = 0;
  for (uint32_t bits = testMask; bits; bits &= bits - 1) {
    const int layer = __builtin_ctz(bits);
    for (TQuad* s = CollisionLayers[layer]; s; s = s->link) {
      // Strict: boxes that only touch go on to the exact test.
      if (s->minx > q.maxx || s->miny > q.maxy || q.minx > s->maxx || q.miny > s->maxy) {
        continue;
      }
      // The exact pixel scan runs only for records whose boxes overlap or touch.
      if (!QuadsOverlap(q, *s)) continue;
      // The buffer grows only when full, to (n + 4) * 1.2 truncated: from 0 it becomes 4, then 9,
      // then 15. resize keeps the ids already stored.
      if (n == static_cast<int>(idBuffer.size())) {
        int grown = static_cast<int>((n + 4) * 1.2f);
        idBuffer.reserve(grown);
        idBuffer.resize(grown);
      }
      idBuffer[n++] = s->id;
    }
  }
  // Testing finishes before writing, so a quad written to a layer it also tests never hits itself.
  for (uint32_t bits = writeMask; bits; bits &= bits - 1) {
    const int layer = __builtin_ctz(bits);
    // Each written layer gets its own copy, because a record's link can sit in only one list. The
    // copy shares q's mask pointer.
    TQuad* copy = TakeQuad();
    copy->id = q.id;
    copy->mask = q.mask;
    copy->frame = q.frame;
    std::copy(q.xyuv, q.xyuv + 16, copy->xyuv);
    copy->minx = q.minx;
    copy->miny = q.miny;
    copy->maxx = q.maxx;
    copy->maxy = q.maxy;
    copy->link = CollisionLayers[layer];
    CollisionLayers[layer] = copy;
    occupied |= 1u << layer;
  }
  // The view points into idBuffer, so the next test may overwrite or reallocate what it shows.
  return IdList(idBuffer.data(), n);
}

bool QuadsOverlap(TQuad& a, TQuad& b) {
  return ScanPolygons(a, b) != 0;
}

IdList TestImage(const plat::Image* image, float x, float y, int frame, uint32_t testMask,
                 uint32_t writeMask, QuadId id) {
  float w = image ? static_cast<float>(image->width) : 0.0f;
  float h = image ? static_cast<float>(image->height) : 0.0f;
  TQuad* q = MakeImageQuad(image, frame, x, y, w, h, id);
  IdList hits = TestQuad(*q, testMask, writeMask);
  // q returns to the pool at once, and the layers keep only the copies.
  ReleaseQuad(q);
  return hits;
}

IdList TestRect(float x, float y, float w, float h, uint32_t testMask, uint32_t writeMask,
                QuadId id) {
  TQuad* q = MakeRectQuad(x, y, w, h, id);
  IdList hits = TestQuad(*q, testMask, writeMask);
  ReleaseQuad(q);
  return hits;
}

bool ImagesTouch(const plat::Image* image1, float x1, float y1, int frame1,
                 const plat::Image* image2, float x2, float y2, int frame2) {
  constexpr uint32_t kLayer32 = 0x80000000u;
  // Layer 32 is emptied first so the second test can hit only image1's quad.
  ClearLayers(kLayer32);
  TestImage(image1, x1, y1, frame1, 0, kLayer32, nullptr);
  return !TestImage(image2, x2, y2, frame2, kLayer32, 0, nullptr).empty();
}

bool ImagesTouchTransformed(const plat::Image* image1, float x1, float y1, int frame1,
                            float rotation1, float scaleX1, float scaleY1,
                            const plat::Image* image2, float x2, float y2, int frame2,
                            float rotation2, float scaleX2, float scaleY2) {
  constexpr uint32_t kLayer32 = 0x80000000u;
  ClearLayers(kLayer32);
  // PlaceBox reads the drawing state, so the current rotation and scale are saved before each
  // image is placed under its own.
  float rotation = plat::GetRotation();
  float sx, sy;
  plat::GetScale(sx, sy);

  plat::SetRotation(rotation1);
  plat::SetScale(scaleX1, scaleY1);
  TestImage(image1, x1, y1, frame1, 0, kLayer32, nullptr);
  plat::SetRotation(rotation2);
  plat::SetScale(scaleX2, scaleY2);
  bool hit = !TestImage(image2, x2, y2, frame2, kLayer32, 0, nullptr).empty();

  plat::SetRotation(rotation);
  plat::SetScale(sx, sy);
  return hit;
}

bool ImageHitsRect(const plat::Image* image, float x, float y, int frame, float rx, float ry,
                   float rw, float rh) {
  // Every layer is emptied, so the frame stored in layer 1 is the only thing the rectangle can
  // hit.
  ClearLayers(0);
  TestImage(image, x, y, frame, 0, 1, nullptr);
  return !TestRect(rx, ry, rw, rh, 1, 0, nullptr).empty();
}

bool RectsOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
  // Wide sums: the boxes of far-off objects must not wrap around.
  int64_t ax = x1, ay = y1, bx = x2, by = y2;
  // The comparisons are inclusive: (0,0,10,10) and (10,0,5,5) overlap, since 0 + 10 >= 10.
  return bx + w2 >= ax && ax + w1 >= bx && by + h2 >= ay && ay + h1 >= by;
}

}  // namespace collide
