#include "actors/hazards.h"

#include <algorithm>
#include <cstdint>

#include "actors/clash.h"
#include "actors/sprite.h"
#include "collide/collide.h"
#include "common/looks.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "world/clock.h"
#include "world/events.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/object.h"
#include "world/random.h"
#include "world/roster.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

// An object's own timer: true (and restarted) every `ms` (T + ms - 1 < now).
bool Every(Obj& o, int ms, int now) {
  if (MsSince(now, o.T) < ms) return false;
  o.T = now;
  return true;
}

bool MovingRight(const Obj& o) {
  return o.D == 1;
}

// Where a picture is drawn and tested: whole pixels.
float Whole(float v) {
  return static_cast<float>(Trunc(v));
}

void PlayScale() {
  plat::SetScale(ScaleX, ScaleY);
}

// The first player (0, then 1 in a two-player game) whose rider touches the
// hazard's picture dies; players not in play sit far off the screen. True on
// a hit.
bool KillsRider(const plat::Image* image, float x, float y, int frame) {
  int players = Game.TwoPlayers == 1 ? 2 : 1;
  for (int p = 0; p < players; ++p) {
    if (collide::ImagesTouch(RiderImages[p].get(), Whole(Rider.X[p]), Whole(Rider.Y[p]), Rider.F[p],
                             image, Whole(x), Whole(y), frame)) {
      KillPlayer(p, 0);
      return true;
    }
  }
  return false;
}

float SurfaceY() {
  return static_cast<float>(Arena.LavaLevel + Arena.LavaBob);
}

// Additive, at the play scale, in white.
void GlowState(float alpha) {
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(alpha);
  plat::SetColor(255, 255, 255);
  PlayScale();
}

void PlainState() {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
}

// ---- Bridge flames ------------------------------------------------------------

constexpr float kLeftFlameStop = static_cast<int>(32 * ScaleX);  // 73
constexpr float kRightFlameStop = 217 * ScaleX;                  // 498.9
constexpr float kLeftFlameRest = 38;
constexpr float kRightFlameRest = 533;

// A flame in its pool: the bridges are gone. The first arrival ends the
// bridge burn; by game over there is no wave left to set up.
void FlameArrives(Obj& o, float rest, int now) {
  o.X = rest;
  o.A = 1;
  Arena.WorldFrame = 1;
  if (Waves.WaveTransition == 2 && Waves.Wave != 999) {
    Waves.WaveTransition = 0;
    Waves.WaveStartTime = now;
    WaveSetup(Waves.Wave);
  }
}

// The burnt part of a bridge, behind a burning flame.
void DrawBurntBridge(const Obj& o) {
  PlainState();
  plat::SetColor(0, 0, 0);
  if (MovingRight(o)) {
    plat::DrawRect(0, 378, o.X / ScaleX + 8, 4);
  } else {
    plat::DrawRect(o.X, 378, 90, 4);
  }
  plat::SetColor(255, 255, 255);
}

constexpr float kIcicleShatterY = 354;

}  // namespace

// ---- Embers: looks only, every draw is cosmetic ---------------------------------------

void UpdateEmber(Obj& o) {
  float surface = SurfaceY();
  if (o.D == 0) {
    if (o.Y > surface) {
      o.Y -= 0.25f;
      return;
    }
    // It breaks the surface and leaps, spinning with its drift.
    o.D = 1;
    o.HC = Trunc(o.Y);
    o.S = CosmeticRnd(1, 2);
    o.R = static_cast<float>(CosmeticRand(0, 359));
    o.S2 = CosmeticRnd(-0.25f, 0.25f);
    o.A = o.S2 > 0 ? CosmeticRand(5, 15) : CosmeticRand(-15, -5);
    return;
  }
  o.X += o.S2;
  o.Y -= o.S;
  o.R += static_cast<float>(o.A);
  o.S -= 0.05f;
  if (!(o.Y < surface)) {
    // Back into the lava with a splash of sparks.
    int sparks = CosmeticRand(3, 5);
    for (int i = 0; i < sparks; ++i) {
      EmitParticle(Whole(o.X + 2), Whole(o.Y - 2), 2, Particle::kSpark, 0);
    }
    RemoveObj(&o);
  } else if (CosmeticRand(1, 2) == 1) {
    EmitParticle(Whole(o.X + 1.5f), Whole(o.Y + 1), 0, Particle::kEmber, 0);
  }
}

void DrawEmber(const Obj& o) {
  if (o.D == 0) {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetAlpha(o.Alp);
    PlayScale();
    plat::SetColor(240, 188, 60);
    plat::DrawRect(Whole(o.X), Whole(o.Y), 2, 2);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    return;
  }
  GlowState(0.95f);
  plat::SetScale(0.6f, 0.6f);
  plat::SetRotation(o.R);
  plat::DrawImage(ParticleImage.get(), Whole(o.X + 2.5f), Whole(o.Y + 2));
  plat::SetRotation(0);
  PlayScale();
  PlainState();
}

// ---- Lava flames ----------------------------------------------------------------------

void UpdateLavaFlame(Obj& o) {
  int now = GameClock();
  if (Every(o, 150, now)) o.F = o.F >= 2 || o.F < 0 ? 0 : o.F + 1;

  if (o.A == 0) {
    if (MovingRight(o)) {
      if (o.X < kLeftFlameStop) {
        o.X += 0.4f;
      } else {
        FlameArrives(o, kLeftFlameRest, now);
      }
    } else {
      if (o.X > kRightFlameStop) {
        o.X -= 0.4f;
      } else {
        FlameArrives(o, kRightFlameRest, now);
      }
    }
  } else if (o.A == 2) {
    o.Alp -= 0.01f;
    if (!(o.Alp > 0)) RemoveObj(&o);
  }
}

void DrawLavaFlame(const Obj& o) {
  PlayScale();
  if (o.A == 0) DrawBurntBridge(o);
  GlowState(o.A == 2 ? o.Alp : 0.95f);
  plat::DrawImage(FlameImage.get(), Whole(o.X), SurfaceY() - 32, o.F);
  PlainState();
}

// ---- Fire sparks -----------------------------------------------------------------------

void UpdateFireSpark(Obj& o) {
  int now = GameClock();
  bool right = MovingRight(o);
  switch (o.A) {
    case 0:  // igniting: it grows, then sweeps
      if (Every(o, 120, now)) {
        if (o.F > 3) {
          o.A = 1;
          o.F = 5;
        } else {
          o.F += 1;
        }
      }
      break;
    case 1: {
      if (Every(o, 60, now)) {
        if (right) {
          o.F = o.F <= 5 ? 8 : o.F - 1;
        } else {
          o.F = o.F >= 8 ? 5 : o.F + 1;
        }
        // Burnt out at the far edge (or somewhere it cannot be seen).
        if (right ? !(o.X < 550) : !(o.X > 19)) {
          o.F = 4;
          o.A = 2;
        }
      }
      // A four-phase bob: up and down across the lane.
      switch (static_cast<int>(o.S2)) {
        case 0:
          o.YI += 0.05f;
          if (o.YI >= 0) o.S2 = 1;
          break;
        case 1:
          o.YI += 0.05f;
          if (o.YI >= 1) o.S2 = 2;
          break;
        case 2:
          o.YI -= 0.05f;
          if (o.YI <= 0) o.S2 = 3;
          break;
        case 3:
          o.YI -= 0.05f;
          if (o.YI <= -1) o.S2 = 0;
          break;
        default:
          break;
      }
      float x = o.X, y = o.Y;
      o.Y += o.YI;
      o.X += right ? 2 : -2;
      EmitParticle(Whole(o.X + (right ? 0 : 17)),
                   Whole(o.Y + static_cast<float>(CosmeticRand(0, 15))), 0, Particle::kEmber,
                   o.HC + 1);
      // Every colour row has the first row's shape.
      if (o.A != 2 && KillsRider(SparkImage.get(), x, y, o.F)) o.A = 2;
      break;
    }
    case 2:  // dying: it shrinks away
      if (Every(o, 120, now)) {
        if (o.F <= 0) {
          RemoveObj(&o);
        } else {
          o.F -= 1;
        }
      }
      break;
    default:
      break;
  }
}

void DrawFireSpark(const Obj& o) {
  GlowState(0.95f);
  plat::DrawImage(SparkImage.get(), Whole(o.X), Whole(o.Y), o.F + 9 * o.HC);
  PlainState();
}

// ---- Rolling rocks ---------------------------------------------------------------------

void UpdateRock(Obj& o) {
  int now = GameClock();
  bool right = MovingRight(o);
  if (Every(o, 120, now)) {
    if (right) {
      o.F = o.F >= 3 || o.F < 0 ? 0 : o.F + 1;
    } else {
      o.F = o.F <= 0 || o.F > 3 ? 3 : o.F - 1;
    }
  }
  float x = o.X, y = o.Y;
  o.X += right ? 2 : -2;
  // Only a falling rock bounces off a ledge, and the arena shakes with it.
  if (PlatformHit(Whole(o.X + 5 * ScaleX), Whole(o.Y + 16 * ScaleY), 6, 1) && o.YI > 0) {
    o.YI = -2;
    PlaySfx(SndBounce);
    StartShake();
  } else {
    o.YI = std::min(o.YI + 0.05f, 4.0f);
  }
  o.Y += o.YI;
  KillsRider(RockImage.get(), x, y, o.F);
  // Gone past the far edge.
  if (right ? !(o.X <= 588) : !(o.X >= -37)) RemoveObj(&o);
}

void DrawRock(const Obj& o) {
  DrawObjFrame(RockImage.get(), o, o.F);
}

// ---- Icicles ----------------------------------------------------------------------------

void UpdateIcicle(Obj& o) {
  int now = GameClock();
  switch (o.A) {
    case 0:  // growing: harmless until it hangs full length
      if (Every(o, 350, now)) {
        if (o.F <= 1) {
          o.F += 1;
        } else {
          o.A = 1;
        }
      }
      break;
    case 1:
      KillsRider(IcicleImage.get(), o.X, o.Y, o.F);
      if (MsSince(now, o.T) >= o.C2) o.A = 2;
      break;
    case 2: {
      KillsRider(IcicleImage.get(), o.X, o.Y, o.F);
      if (o.Y < kIcicleShatterY) {
        o.Y += 3;
        break;
      }
      for (int i = 0; i < 15; ++i) {
        EmitParticle(Whole(o.X) + 8, Whole(o.Y) + 22, 4, Particle::kSpark, 0);
      }
      PlaySfx(SndIce);
      RemoveObj(&o);
      break;
    }
    default:
      break;
  }
}

void DrawIcicle(const Obj& o) {
  GlowState(0.85f);
  float x = Whole(o.X);
  // It trembles in its last half second.
  if (o.A == 1 && MsSince(GameClock(), o.T) >= int64_t{o.C2} - 500) {
    x += static_cast<float>(LooksRand(-1, 1));
  }
  plat::DrawImage(IcicleImage.get(), x, Whole(o.Y), o.F);
  PlainState();
}

// ---- Comets ------------------------------------------------------------------------------

void UpdateComet(Obj& o) {
  int now = GameClock();
  bool right = MovingRight(o);
  if (Every(o, 80, now)) {
    if (right) {
      o.F = o.F == 2 ? 3 : 2;
    } else {
      o.F = o.F == 0 ? 1 : 0;
    }
  }
  for (int i = 0; i < 2; ++i) {
    int dx = right ? CosmeticRand(18, 23) : CosmeticRand(11, 16);
    EmitParticle(Whole(o.X) + static_cast<float>(dx), Whole(o.Y) + 20, 0, Particle::kEmber, 1);
  }
  if (right ? !(o.X < 588) : !(o.X > -37)) {
    RemoveObj(&o);
    return;
  }
  o.Y += 3;
  o.X += right ? 3 : -3;
  // A ledge takes it before any rider can.
  if (StageTouches(CometImage.get(), Whole(o.X), Whole(o.Y), o.F)) {
    for (int i = 0; i < 30; ++i) {
      EmitParticle(Whole(o.X) + (right ? 25 : 9), Whole(o.Y) + 20, 5, Particle::kSpark, 0);
    }
    StartShake();
    PlaySfx(SndCrash);
    RemoveObj(&o);
    return;
  }
  KillsRider(CometImage.get(), o.X, o.Y, o.F);
}

void DrawComet(const Obj& o) {
  GlowState(0.95f);
  plat::DrawImage(CometImage.get(), Whole(o.X), Whole(o.Y), o.F);
  PlainState();
}
