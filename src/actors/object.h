// Everything that moves in the arena apart from the players' riders is an
// Obj: enemy riders, eggs and hatchlings, riderless mounts, the pterodactyl,
// warp flashes and the hazards. Each frame the frame loop renders every
// object twice (pass 0, then pass 1); the kind decides what a pass does.
#pragma once

#include "common/record_list.h"
#include "platform/audio.h"

namespace plat {
struct Image;
}

struct Obj : Listed<Obj> {
  // Kinds (ID).
  enum Kind {
    kEmber = 1,
    kEnemyRider = 2,
    kWarpFlash = 3,
    kEgg = 4,  // a hatchling when A is 2
    kMount = 5,
    kLavaFlame = 6,
    kPter = 7,
    kFireSpark = 8,
    kRock = 9,
    kIcicle = 10,
    kComet = 11,
  };

  float X = 0, Y = 0;  // top-left, window pixels
  int A = 0;           // state within the kind
  int ID = 0;          // kind
  float R = 0;         // per kind: flying flag, rows shown, spin angle, horizontal speed
  float S = 0;         // per kind: identity, target x, vertical speed or mode
  int C[3] = {};
  float Alp = 0;                       // draw alpha
  float D = 0;                         // direction: 0 left, 1 right; -1 not moving (laid eggs)
  int HC = 0;                          // per kind: link number, latch, target player
  int HC2 = 0;                         // per kind: latch, rank of the rider to come, variant
  int C2 = 0;                          // per kind: rank (enemy riders), hatch delay
  float S2 = 0;                        // per kind: target y, first-bounce marker
  int T = 0;                           // game clock ms of the last timed step
  int F = 0;                           // sprite frame
  float YI = 0;                        // vertical speed per frame, positive = down
  plat::Channel SC = plat::NoChannel;  // the object's own sound (bumps)
  float XI = 0;                        // horizontal speed (enemy riders)
  int Targ = 0;                        // player an enemy rider chases

  // A new object of `kind` at (x, y) with the kind's start fields; c, d and e
  // mean what the kind says. Counted in ObjCount and made CurObj; the caller
  // appends it to ObjList.
  static Obj* Create(float x, float y, int c, int kind, int d, int e);
  // Advances and draws the object in pass `mode` (0 or 1); may remove it.
  void Render(int mode);
};

struct ObjectState {
  RecordList<Obj> ObjList;  // every live object, in append order
  Obj* CurObj = nullptr;    // the object being rendered, or the one just made
  int ObjCount = 0;         // live objects
  int RiderSeq = 0;         // enemy riders made since start-up: each one's identity
};
inline ObjectState Objects;

// Takes an object out of ObjList and counts it off. Safe during a walk of the
// list; removing an object twice does nothing the second time.
void RemoveObj(Obj* o);

// Empties ObjList (the end of a game, a new arena).
void ClearObjects();

// Draws a frame of an object's picture at its truncated position: alpha
// blending, play scale, white.
void DrawObjFrame(const plat::Image* image, const Obj& o, int frame, float alpha = 1);

// The warp flash's pass 1: it brightens, sheds rising dots, and fades away.
void RenderWarpFlash(Obj& o);
