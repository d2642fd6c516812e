#include "actors/kinds.h"

#include "actors/eggs.h"
#include "actors/enemy.h"
#include "actors/hazards.h"
#include "actors/pter.h"
#include "actors/warp.h"

namespace {

// Each kind by its ID: the pass it moves in, its update and its drawing.
// Pass 0 is the riders, eggs and the pterodactyl; pass 1 the rest.
struct Kind {
  int pass;
  void (*update)(Obj&);
  void (*draw)(const Obj&);
};
constexpr Kind kKinds[] = {
    {-1, nullptr, nullptr},                 // 0: no kind
    {1, UpdateEmber, DrawEmber},            // kEmber
    {0, UpdateEnemyRider, DrawEnemyRider},  // kEnemyRider
    {1, UpdateWarpFlash, DrawWarpFlash},    // kWarpFlash
    {0, UpdateEgg, DrawEgg},                // kEgg
    {1, UpdateMount, DrawMount},            // kMount
    {1, UpdateLavaFlame, DrawLavaFlame},    // kLavaFlame
    {0, UpdatePter, DrawPter},              // kPter
    {1, UpdateFireSpark, DrawFireSpark},    // kFireSpark
    {1, UpdateRock, DrawRock},              // kRock
    {1, UpdateIcicle, DrawIcicle},          // kIcicle
    {1, UpdateComet, DrawComet},            // kComet
};
static_assert(sizeof kKinds / sizeof kKinds[0] == Obj::kComet + 1, "one row per kind");

// The kind's row when it moves in this pass; null for any other.
const Kind* InPass(int id, int pass) {
  if (id < 0 || id > Obj::kComet || kKinds[id].pass != pass) return nullptr;
  return &kKinds[id];
}

}  // namespace

void UpdateObject(Obj& o, int pass) {
  if (const Kind* kind = InPass(o.ID, pass)) kind->update(o);
}

void DrawObject(const Obj& o, int pass) {
  if (const Kind* kind = InPass(o.ID, pass)) kind->draw(o);
}
