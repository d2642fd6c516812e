// Pixel-exact collision layers.
//
// Every contact in the game is decided here, on the shapes as drawn: 32 layers
// hold transformed copies of image frames or rectangles, and a test
// scan-converts two quads and compares their solid pixels span by span. Quads
// are placed with plat::PlaceBox under the drawing state in force, the same
// placement drawing uses, so what collides is exactly what the player sees.
//
// Single-threaded: the layers, the record pool and the id buffer are global
// state of the game's main thread. A stored quad points at its frame's pixels
// (read at test time, so changes made through plat::LockImage count at once):
// clear its layer before the image goes away.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx.h"

namespace collide {

// Opaque caller value stored with a quad and handed back by the tests that hit
// it. The game passes none (nullptr).
using QuadId = const void*;

// One transformed rectangle.
struct TQuad {
  TQuad* link = nullptr;  // next record in its layer or in the pool
  QuadId id = nullptr;
  const plat::Pixmap* mask = nullptr;  // frame pixels; none = solid all over
  int32_t frame = 0;
  float minx = 0, miny = 0, maxx = 0, maxy = 0;  // bounding box of the vertices
  // Four vertices of x, y (window) and u, v (inside the frame, 0..1), in local
  // order top-left, top-right, bottom-right, bottom-left.
  float xyuv[16] = {};

  void SetCoords(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
};

// Working record of the scan converter, one per polygon under test.
struct rpoly {
  const plat::Pixmap* texture = nullptr;
  float* data = nullptr;  // the quad's own xyuv; its vertex order may be reversed in place
  int32_t channels = 0, count = 0, size = 0;
  float ldat[4] = {}, ladd[4] = {};  // left edge on the current scanline, change per scanline
  float rdat[4] = {}, radd[4] = {};  // right edge
  int32_t Left = 0, Right = 0;       // float index of the vertex where each edge ends
  int32_t top = 0;
  int32_t state = 0;  // 0 waiting, 1 active, 2 finished
};

// Layer n (1..32) is selected by bit n - 1 of a layer mask.
constexpr int kLayerCount = 32;
extern std::array<TQuad*, kLayerCount> CollisionLayers;  // newest record first
extern TQuad* QuadPool;                                  // free records

// Ids a test hit, in layer order 1..32 and newest record first within a layer.
// A view of a buffer reused by every test: valid until the next test.
class IdList {
 public:
  IdList(const QuadId* ids, int count) : ids_(ids), count_(count) {}
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  QuadId operator[](int i) const { return ids_[i]; }
  const QuadId* begin() const { return ids_; }
  const QuadId* end() const { return ids_ + count_; }

 private:
  const QuadId* ids_;
  int count_;
};

// ---- Public operations ---------------------------------------------------------
// Positions and sizes are window coordinates of the logical screen.

// Empties every layer whose bit is set; 0 empties all 32.
void ClearLayers(uint32_t mask);
// Tests the frame drawn at (x, y) against the layers of testMask, then stores
// it in the layers of writeMask. A null image, or a frame the image does not
// have, draws nothing and so hits nothing.
IdList TestImage(const plat::Image* image, float x, float y, int frame, uint32_t testMask,
                 uint32_t writeMask, QuadId id);
// The same for a solid rectangle anchored at its own top-left corner.
IdList TestRect(float x, float y, float w, float h, uint32_t testMask, uint32_t writeMask,
                QuadId id);
// True when the two frames share at least one solid pixel. Uses layer 32,
// which keeps the first image's quad until the next clear.
bool ImagesTouch(const plat::Image* image1, float x1, float y1, int frame1,
                 const plat::Image* image2, float x2, float y2, int frame2);
// The same with each frame drawn under its own rotation (degrees) and scale;
// the rotation and scale in force before the call are restored.
bool ImagesTouchTransformed(const plat::Image* image1, float x1, float y1, int frame1,
                            float rotation1, float scaleX1, float scaleY1,
                            const plat::Image* image2, float x2, float y2, int frame2,
                            float rotation2, float scaleX2, float scaleY2);

// ---- Game routines ----------------------------------------------------------------

// True when the frame drawn at (x, y) covers a pixel of the rectangle. Clears
// all layers and leaves the frame in layer 1.
bool ImageHitsRect(const plat::Image* image, float x, float y, int frame, float rx, float ry,
                   float rw, float rh);
// Plain box overlap; boxes that only touch count as overlapping.
bool RectsOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);

// Where a test places the frame drawn at (x, y), or the rectangle, under the
// drawing state in force. Shapes whose boxes do not meet cannot share a pixel,
// so a caller with many probes can rule most out before building any layer.
struct Box {
  float minx, miny, maxx, maxy;
};
Box ImageBox(const plat::Image* image, float x, float y);
Box RectBox(float x, float y, float w, float h);
// Boxes that only touch meet, as in the layer tests.
bool BoxesMeet(const Box& a, const Box& b);

// ---- Internal operations (exposed for tests and benchmarks) -------------------------

// A record from the pool (or a new one) holding the frame placed at (x, y) as a
// w x h box around the image's handle; without an image the box is (0, 0, w, h).
TQuad* MakeImageQuad(const plat::Image* image, int frame, float x, float y, float w, float h,
                     QuadId id);
// A record holding the rectangle (x, y, w, h); no handle, no mask.
TQuad* MakeRectQuad(float x, float y, float w, float h, QuadId id);
// Gives a record made by the two above back to the pool.
void ReleaseQuad(TQuad* quad);
// Tests q against the layers of testMask, then stores copies of it in the
// layers of writeMask; q itself is not kept.
IdList TestQuad(TQuad& q, uint32_t testMask, uint32_t writeMask);
// True when the quads share a solid pixel (a scanned first).
bool QuadsOverlap(TQuad& a, TQuad& b);
// Scan-converts the two quads together: -1 at the first scanline where they
// share a solid pixel, else 0.
int ScanPolygons(TQuad& a, TQuad& b);
// Tests one scanline of the active polygons: -1 when the first two share a
// solid pixel between their edges, else 0.
int SpanHit(rpoly* const* active, int count);

// The value of x after n successive float additions x = x + a, without doing
// them one by one (edges are stepped this way across scanlines where nothing
// can hit). Bit-identical to the loop.
float AdvanceSum(float x, float a, int64_t n);

}  // namespace collide
