/*
 * Builds and tracks the objects in the game's ObjList. Create takes a record and fills its fields
 * by kind, using its arguments, the game clock and the game generator, then makes it CurObj.
 * RemoveObj and ClearObjects keep ObjCount in step with the list. Each kind reads c, d and e in
 * its own way.
 */
#include "world/object.h"

#include "common/sound.h"
#include "common/units.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/random.h"
#include "world/sound.h"

Obj* Obj::Create(float x, float y, int c, int kind, int d, int e) {
  Obj* o = Objects.ObjList.New();
  int now = GameClock();
  o->X = x;
  o->Y = y;
  o->Alp = 1;
  o->ID = kind;
  Objects.CurObj = RecordList<Obj>::PlaceOf(o);
  switch (kind) {
    case kEnemyRider:
      o->A = 0;
      o->R = 1;
      o->T = now;
      o->SC = AllocChannel();
      o->HC = 0;
      o->S = static_cast<float>(Objects.RiderSeq);
      if (d != 0) {
        o->A = 1;
        o->D = static_cast<float>(d - 1);
        // A d of 1 gives direction 0 and frame 0, and a d of 2 gives direction 1 and frame 5; any
        // other direction leaves F unchanged.
        o->F = o->D == 0 ? 0 : o->D == 1 ? 5 : o->F;
      }
      o->C2 = c;
      o->XI = 0;
      // Only a c of 1 or 2 picks a target, and with two players that is a game draw of 0 or 1.
      if (c == 1 || c == 2) o->Targ = Game.TwoPlayers == 1 ? Rand(0, 1) : 0;
      Objects.RiderSeq += 1;
      break;
    case kWarpFlash:
      o->Alp = 0;
      o->T = now;
      o->D = 0;
      break;
    case kEgg:
      o->D = static_cast<float>(c);
      // Only a c of -1 draws C2, somewhere between 13000 and 15000.
      if (c == -1) o->C2 = Rand(13000, 15000);
      o->S2 = -0.75f;
      o->R = 0.8f;
      o->S = 0;
      o->T = now;
      o->A = 0;
      o->F = 0;
      o->HC = d;
      o->HC2 = e;
      break;
    case kMount:
      o->T = now;
      o->D = static_cast<float>(c);
      if (c == 0) {
        o->F = 9;
        o->X = 588;
      } else if (c == 1) {
        o->F = 11;
        o->X = -(16 * ScaleX);
      }
      o->S = x;
      o->S2 = y;
      o->HC = d;
      o->HC2 = e;
      // Y sits 24 above the truncated y, while S and S2 keep the point that was passed in.
      o->Y = static_cast<float>(Trunc(y) - 24);
      break;
    case kLavaFlame:
      o->T = now;
      o->D = static_cast<float>(c);
      o->A = 0;
      o->Alp = 0.95f;
      break;
    case kPter:
      o->T = now;
      o->D = static_cast<float>(c);
      o->F = c == 0 ? 0 : c == 1 ? 4 : o->F;
      o->HC = d;
      o->S = static_cast<float>(Rand(0, 2));
      o->SC = AllocChannel();
      // A 1-in-10 draw sets HC2 to 1.
      o->HC2 = Rand(1, 10) == 5 ? 1 : 0;
      break;
    case kFireSpark:
      o->T = now;
      o->D = static_cast<float>(c);
      o->HC = d;
      o->A = 0;
      o->S = y;
      if (Rand(0, 1) == 1) {
        o->S2 = 2;
        o->YI = 1;
      } else {
        o->S2 = 0;
        o->YI = -1;
      }
      // The sound plays inside Create, so making a spark also takes a channel and records a sound
      // event.
      PlaySfx(SndSpark);
      break;
    case kRock:
      o->YI = 0;
      o->F = c == 0 ? 3 : 0;
      o->D = static_cast<float>(c);
      break;
    case kIcicle:
      o->T = now;
      o->C2 = Rand(500, 3000);
      break;
    case kComet:
      o->T = now;
      o->D = static_cast<float>(c);
      o->F = c == 0 ? 0 : c == 1 ? 2 : o->F;
      break;
    default:
      break;
  }
  Objects.ObjCount += 1;
  return o;
}

void RemoveObj(Obj* o) {
  // ObjCount drops only when Remove reports that it took the object out, so a second removal
  // leaves the count as it is.
  if (Objects.ObjList.Remove(o)) Objects.ObjCount -= 1;
}

void ClearObjects() {
  Objects.ObjList.Clear();
  Objects.ObjCount = 0;
}

Obj* CurrentObject() {
  return Objects.ObjList.At(Objects.CurObj);
}
