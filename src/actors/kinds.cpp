#include "actors/kinds.h"

#include "actors/eggs.h"
#include "actors/enemy.h"
#include "actors/hazards.h"
#include "actors/pter.h"
#include "actors/warp.h"

void UpdateObject(Obj& o, int pass) {
  if (pass == 0) {
    switch (o.ID) {
      case Obj::kEnemyRider:
        UpdateEnemyRider(o);
        break;
      case Obj::kEgg:
        UpdateEgg(o);
        break;
      case Obj::kPter:
        UpdatePter(o);
        break;
      default:
        break;
    }
  } else if (pass == 1) {
    switch (o.ID) {
      case Obj::kEmber:
        UpdateEmber(o);
        break;
      case Obj::kWarpFlash:
        UpdateWarpFlash(o);
        break;
      case Obj::kMount:
        UpdateMount(o);
        break;
      case Obj::kLavaFlame:
        UpdateLavaFlame(o);
        break;
      case Obj::kFireSpark:
        UpdateFireSpark(o);
        break;
      case Obj::kRock:
        UpdateRock(o);
        break;
      case Obj::kIcicle:
        UpdateIcicle(o);
        break;
      case Obj::kComet:
        UpdateComet(o);
        break;
      default:
        break;
    }
  }
}

void DrawObject(const Obj& o, int pass) {
  if (pass == 0) {
    switch (o.ID) {
      case Obj::kEnemyRider:
        DrawEnemyRider(o);
        break;
      case Obj::kEgg:
        DrawEgg(o);
        break;
      case Obj::kPter:
        DrawPter(o);
        break;
      default:
        break;
    }
  } else if (pass == 1) {
    switch (o.ID) {
      case Obj::kEmber:
        DrawEmber(o);
        break;
      case Obj::kWarpFlash:
        DrawWarpFlash(o);
        break;
      case Obj::kMount:
        DrawMount(o);
        break;
      case Obj::kLavaFlame:
        DrawLavaFlame(o);
        break;
      case Obj::kFireSpark:
        DrawFireSpark(o);
        break;
      case Obj::kRock:
        DrawRock(o);
        break;
      case Obj::kIcicle:
        DrawIcicle(o);
        break;
      case Obj::kComet:
        DrawComet(o);
        break;
      default:
        break;
    }
  }
}
