// One case per kind of object: pass 0 moves the riders, eggs and the
// pterodactyl; pass 1 the warp flashes, riderless mounts and hazards.
#include "actors/eggs.h"
#include "actors/enemy.h"
#include "actors/hazards.h"
#include "actors/pter.h"
#include "world/object.h"

void Obj::Render(int mode) {
  if (mode == 0) {
    switch (ID) {
      case kEnemyRider:
        RenderEnemyRider(*this);
        break;
      case kEgg:
        RenderEgg(*this);
        break;
      case kPter:
        RenderPter(*this);
        break;
      default:
        break;
    }
  } else if (mode == 1) {
    switch (ID) {
      case kEmber:
        RenderEmber(*this);
        break;
      case kWarpFlash:
        RenderWarpFlash(*this);
        break;
      case kMount:
        RenderMount(*this);
        break;
      case kLavaFlame:
        RenderLavaFlame(*this);
        break;
      case kFireSpark:
        RenderFireSpark(*this);
        break;
      case kRock:
        RenderRock(*this);
        break;
      case kIcicle:
        RenderIcicle(*this);
        break;
      case kComet:
        RenderComet(*this);
        break;
      default:
        break;
    }
  }
}
