// The purposeful player the tools share: where a rider that plays for keeps
// wants to go next.
#pragma once

#include <cmath>

#include "world/game.h"
#include "world/object.h"

// Horizontal distance from `from` to `to` the short way round the wrap.
inline float Towards(float from, float to) {
  float d = to - from;
  if (d > 294) d -= 588;
  if (d < -294) d += 588;
  return d;
}

struct HuntMove {
  bool left = false, right = false;
  float wantY = 80;  // flap while lower than this
};

// Collects eggs, comes down on riders from above, keeps away from riders
// above it and from the pterodactyl.
inline HuntMove HuntMoveFor(int p) {
  float px = Rider.X[p], py = Rider.Y[p];
  const Obj* target = nullptr;
  float best = 1e9f, flee = 0;
  for (Obj& o : Objects.ObjList.Each()) {
    bool egg = o.ID == Obj::kEgg, rider = o.ID == Obj::kEnemyRider && o.A == 1;
    float dx = Towards(px, o.X);
    bool riderAbove = rider && o.Y < py + 2 && std::fabs(dx) < 70 && std::fabs(o.Y - py) < 60;
    bool pterNear = o.ID == Obj::kPter && std::fabs(dx) < 160 && std::fabs(o.Y - py) < 70;
    if (riderAbove || pterNear) flee += dx > 0 ? -1 : 1;
    if (!egg && !rider) continue;
    float d = std::fabs(dx) + std::fabs(o.Y - py) - (egg ? 100 : 0);
    if (d < best) {
      best = d;
      target = &o;
    }
  }
  HuntMove move;
  float wantX = px;
  if (target) {
    bool egg = target->ID == Obj::kEgg;
    move.wantY = egg ? target->Y - 30 : target->Y - 44;
    bool above = egg || py < target->Y - 12;
    wantX = above ? target->X : px + (Towards(px, target->X) > 0 ? -100 : 100);
  }
  float dx = Towards(px, wantX);
  move.right = dx > 8;
  move.left = dx < -8;
  if (flee != 0) {
    move.right = flee > 0;
    move.left = flee < 0;
    move.wantY = py - 60;
  }
  return move;
}
