#include "actors/eggs.h"

#include "actors/score.h"
#include "actors/sprite.h"
#include "collide/collide.h"
#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "world/clock.h"
#include "world/events.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/object.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

constexpr int kDroppedHatchMs = 15000;

bool Hit(float x, float y, float w, float h) {
  return PlatformHit(static_cast<float>(Trunc(x)), static_cast<float>(Trunc(y)), w, h);
}

// The first player whose rider touches the picture at the object, or -1.
int ToucherOf(const Obj& o, const plat::Image* image, int frame) {
  for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) {
    if (collide::ImagesTouch(RiderImages[p].get(), static_cast<float>(Trunc(Rider.X[p])),
                             static_cast<float>(Trunc(Rider.Y[p])), Rider.F[p], image,
                             static_cast<float>(Trunc(o.X)), static_cast<float>(Trunc(o.Y)),
                             frame)) {
      return p;
    }
  }
  return -1;
}

Obj* FirstOf(int kind, int link, int state = -1) {
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == kind && o.HC == link && (state < 0 || o.A == state)) return &o;
  }
  return nullptr;
}

void PointsPicture(float x, float y, int value, int gold) {
  EmitParticle(x, y, value, Particle::kPoints, gold);
}

// A player collects the egg or hatchling: points for the chain (and for an
// egg caught in its first flight), a picture of them, and one enemy fewer.
void Collect(Obj& o, int p) {
  int& chain = Game.EggChain[p];
  if (chain < 4) chain += 1;
  AddScore(p, 250 * chain);
  int e = chain == 4 ? 0 : 2;
  float px = Rider.X[p], py = Rider.Y[p];
  bool firstFlight = o.A == 0 && o.S2 == -0.75f && o.D != -1;
  if (firstFlight) {
    int& air = Game.EggAirCount[p];
    if (air < 2) air += 1;
    AddScore(p, 250 * air);
    PointsPicture(static_cast<float>(Trunc(px + Trunc(2 * ScaleX))), static_cast<float>(Trunc(py)),
                  air, 1);
    PointsPicture(static_cast<float>(Trunc(px + Trunc(e * ScaleX))),
                  static_cast<float>(Trunc(py + Trunc(8 * ScaleY))), chain, 0);
    PlaySfx(SndEgg2);
  } else {
    int k = o.A != 0 || o.R == 0 ? 16 : 8;
    PointsPicture(static_cast<float>(Trunc(px + Trunc(e * ScaleX))),
                  static_cast<float>(Trunc(py + Trunc(k * ScaleY))), chain, 0);
    PlaySfx(SndEgg);
  }
  Waves.EnemyC -= 1;
  bool hatchling = o.A == 2;
  int link = o.HC;
  RemoveObj(&o);
  // Its mount has nothing left to fetch.
  if (hatchling) RemoveObj(FirstOf(Obj::kMount, link));
}

// Too close to the lava: the egg burns, and counts off the wave unpaid.
bool Burns(Obj& o) {
  if (Trunc(o.Y) < Arena.LavaLevel - 16) return false;
  EmitParticle(o.X - Trunc(3 * ScaleX), o.Y - Trunc(3 * ScaleY), 0, Particle::kBurst, 1);
  for (int i = 0; i < 10; ++i) {
    EmitParticle(Trunc(4 * ScaleX) + o.X, Trunc(4 * ScaleY) + o.Y, 3, Particle::kSpark, 1);
  }
  PlaySfx(SndKill);
  Waves.EnemyC -= 1;
  RemoveObj(&o);
  return true;
}

void Bounce(Obj& o) {
  if (!(Hit(Trunc(2 * ScaleX) + o.X, Trunc(7 * ScaleY) + o.Y, 3, 1) && o.S > 0)) return;
  o.S = o.S > 0.25f ? -(o.S * 0.5f) : 0;
  o.S2 = o.S2 < 0 ? o.S2 + 0.15f : 0;
  if (o.R > 0) {
    o.R -= 0.1f;
    return;
  }
  o.R = 0;
  o.Y = static_cast<float>(Trunc(o.Y));
  // Off a ledge's corner where an egg would otherwise balance for ever.
  int x = Trunc(o.X), y = Trunc(o.Y);
  if (y >= 225 && y <= 229 && x >= Trunc(228 * ScaleX) && x <= Trunc(232 * ScaleX)) {
    o.X = static_cast<float>(Trunc(233 * ScaleX));
  }
}

void Roll(Obj& o) {
  if (o.D == 1) {
    if (Hit(Trunc(7 * ScaleX) + o.X, o.Y, 1, 6)) o.D = 0;
    o.X += o.R;
    if (o.X >= 580) o.X = -(4 * ScaleX);
  } else if (o.D == 0) {
    if (Hit(o.X, o.Y, 1, 6)) o.D = 1;
    o.X -= o.R;
    if (o.X <= -(4 * ScaleX)) o.X = 580;
  }
}

void Hatch(Obj& o, int now) {
  if (now - o.T <= 124) return;
  if (o.F <= 2) {
    o.F += 1;
    o.T = now;
    return;
  }
  o.A = 2;
  o.F = 0;
  o.Y -= Trunc(6 * ScaleY);
  o.T = now;
  // Its mount comes from the far half of the arena.
  int side = Trunc(o.X) >= 294 - Trunc(4 * ScaleX) ? 1 : 0;
  Objects.ObjList.Append(Obj::Create(o.X, o.Y, side, Obj::kMount, o.HC, o.HC2));
}

void DrawEggBoxes(const Obj& o) {
  plat::SetColor(255, 0, 0);
  plat::DrawRect(static_cast<float>(Trunc(Trunc(2 * ScaleX) + o.X)),
                 static_cast<float>(Trunc(Trunc(7 * ScaleY) + o.Y)), 3, 1);
  plat::DrawRect(static_cast<float>(Trunc(o.X)), static_cast<float>(Trunc(o.Y)), 1, 6);
  plat::DrawRect(static_cast<float>(Trunc(Trunc(7 * ScaleX) + o.X)), static_cast<float>(Trunc(o.Y)),
                 1, 6);
  plat::SetColor(255, 255, 255);
}

// A mount's walking frame steps on: left 0..3, right 4..7.
int NextWalkFrame(int frame, float dir) {
  if (dir == 0) return frame >= 0 && frame < 3 ? frame + 1 : 0;
  return frame >= 4 && frame < 7 ? frame + 1 : 4;
}

const plat::Image* EggPicture(const Obj& o) {
  return o.A == 2 ? HatchedImage.get() : EggImage.get();
}

}  // namespace

void UpdateEgg(Obj& o) {
  int now = GameClock();
  bool hatchling = o.A == 2;
  int p = ToucherOf(o, EggPicture(o), o.F);
  if (p >= 0) {
    Collect(o, p);
    return;
  }
  if (o.A == 0) {
    if (Burns(o)) return;
    Bounce(o);
    o.Y += o.S;
    o.S = o.S < 4 ? o.S + 0.025f : 4.0f;
    Roll(o);
    int delay = o.D == -1 ? o.C2 : kDroppedHatchMs;
    if (now >= o.T + delay) {
      o.A = 1;
      o.T = now;
    }
  } else if (o.A == 1) {
    Hatch(o, now);
  } else if (hatchling && now - o.T > 59) {
    o.F = o.F == 0 ? 1 : 0;
    o.T = now;
  }
}

// How far an egg rocks as it draws (degrees), from its state: still until
// its last second and a half, then rocking harder until it cracks, and on
// while it cracks. Drawing only: the state already says when it hatches.
float EggWobble(const Obj& o, int now) {
  if (o.A == 2) return 0;
  constexpr int kWarnMs = 1500, kPeriodMs = 220;
  float strength = 1;
  if (o.A == 0) {
    int delay = o.D == -1 ? o.C2 : kDroppedHatchMs;
    int left = o.T + delay - now;
    if (left > kWarnMs || o.S != 0) return 0;  // not yet, or still bouncing
    strength = 1 - static_cast<float>(left) / kWarnMs;
  }
  // A smoothed triangle wave, each egg at its own phase.
  int t = now + o.HC * 37;
  float phase = static_cast<float>(((t % kPeriodMs) + kPeriodMs) % kPeriodMs) / kPeriodMs;
  float w = 4 * (phase < 0.5f ? phase : 1 - phase) - 1;
  return 14 * strength * w * (1.5f - 0.5f * w * w);
}

void DrawEgg(const Obj& o) {
  int frame = o.A == 2 && o.HC2 == 2 ? o.F + 2 : o.F;
  float angle = EggWobble(o, GameClock());
  if (angle == 0) {
    DrawObjFrame(EggPicture(o), o, frame);
  } else {
    // Rocks about the middle of its base: the base stays where it rests.
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetAlpha(1);
    plat::SetColor(255, 255, 255);
    plat::SetScale(ScaleX, ScaleY);
    plat::SetRotation(angle);
    const plat::Transform& m = plat::CurrentTransform();
    float px = 4, py = 8;  // the pivot in the picture
    float x = Trunc(o.X) + px * ScaleX - (m.ix * px + m.iy * py);
    float y = Trunc(o.Y) + py * ScaleY - (m.jx * px + m.jy * py);
    plat::DrawImage(EggPicture(o), x, y, frame);
    plat::SetRotation(0);
  }
  if (Flow.DebugMode == 1) DrawEggBoxes(o);
}

void UpdateMount(Obj& o) {
  int now = GameClock();
  bool moves = true;
  if (Hit(3 * ScaleX + o.X, 16 * ScaleY + o.Y, 10, 1)) {
    if (Hit(3 * ScaleX + o.X, 15 * ScaleY + o.Y, 10, 1)) {
      // Sunk into a ledge: up a row, and no step this frame.
      o.F = o.D == 0 ? 9 : o.D == 1 ? 11 : o.F;
      o.YI = 0;
      o.Y -= 1;
      moves = false;
    } else {
      if (o.R == 1) {
        o.R = 0;
        if (o.F == 8 || o.F == 9) o.F = 0;
        if (o.F == 10 || o.F == 11) o.F = 4;
        o.T = now;
      }
      o.YI = 0;
    }
  } else {
    float targetRow = o.S2 - 8;
    if (o.R == 0) {
      o.YI = -1.5f;  // just left the ground
      if (o.F <= 3) {
        o.F = 9;
      } else if (o.F <= 7) {
        o.F = 11;
      }
    }
    if (o.Y > targetRow) {
      if (o.F == 9) o.F = 8;
      if (o.F == 11) o.F = 10;
      if (now - o.T > 24) {
        o.YI -= 0.6f;
        o.T = now;
      }
    } else {
      if (o.D == 0) o.F = 9;
      if (o.D == 1) o.F = 11;
      o.YI = o.YI < 2 ? o.YI + 0.1f : 2.0f;
    }
    o.R = 1;
  }

  int xi = Trunc(o.X), yi = Trunc(o.Y);
  if (moves) {
    if (o.R == 0 && now - o.T > 19) {
      o.F = NextWalkFrame(o.F, o.D);
      o.T = now;
    }
    if (o.D == 0 && Trunc(2 * ScaleX) + o.X > o.S) o.X -= 2;
    if (o.D == 1 && Trunc(4 * ScaleX) + o.X < o.S) o.X += 2;
    o.Y += o.YI;
  }

  // Arrived at the hatchling: the two make a rider of its rank.
  bool short1 = o.D == 1 && xi + Trunc(4 * ScaleX) < o.S;
  bool short0 = o.D == 0 && xi + Trunc(2 * ScaleX) > o.S;
  if (short1 || short0 || yi + Trunc(7 * ScaleY) < o.S2) return;
  int link = o.HC, rank = o.HC2, way = Trunc(o.D) + 1;
  RemoveObj(&o);
  RemoveObj(FirstOf(Obj::kEgg, link, 2));
  Objects.ObjList.Append(Obj::Create(static_cast<float>(xi),
                                     static_cast<float>(yi - Trunc(8 * ScaleY)), rank,
                                     Obj::kEnemyRider, way, 0));
}

void DrawMount(const Obj& o) {
  // A mount glows while it touches a rider.
  bool glow = ToucherOf(o, MountImage.get(), o.F) >= 0;
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  plat::SetBlend(glow ? plat::LIGHTBLEND : plat::ALPHABLEND);
  plat::SetAlpha(glow ? 0.99f : 1.0f);
  const plat::Image* image = o.HC2 == 2 ? MountsImage.get() : MountImage.get();
  plat::DrawImage(image, static_cast<float>(Trunc(o.X)), static_cast<float>(Trunc(o.Y)), o.F);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
}
