#include "actors/hazards.h"

#include <algorithm>
#include <cstdint>

#include "actors/clash.h"
#include "collide/collide.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/audio.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "present/particles.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/object.h"
#include "world/random.h"
#include "world/roster.h"
#include "world/stage.h"

namespace {

// A rider at or right of this x is met by sparks and rocks from the left.
constexpr int kMiddle = 294 - static_cast<int>(8 * ScaleX);  // 276

// An object's own timer: true (and restarted) every `ms` (T + ms - 1 < now).
bool Every(Obj& o, int ms, int now) {
  if (MsSince(now, o.T) < ms) return false;
  o.T = now;
  return true;
}

// Milliseconds since the last hazard spawn.
int SinceHazard(int now) {
  return MsSince(now, Hazards.HazardTime);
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
  PlayScale();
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

// The player a spark or rock is aimed at: player 0 alone, else either one.
int TargetPlayer() {
  return Game.TwoPlayers == 1 ? Rand(0, 1) : 0;
}

float SurfaceY() {
  return static_cast<float>(Arena.LavaLevel + Arena.LavaBob);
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
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetColor(0, 0, 0);
  if (MovingRight(o)) {
    plat::DrawRect(0, 378, o.X / ScaleX + 8, 4);
  } else {
    plat::DrawRect(o.X, 378, 90, 4);
  }
  plat::SetColor(255, 255, 255);
}

// ---- Icicles --------------------------------------------------------------------

struct IcicleSpot {
  int x0, x1, y;
};
// Under ledges: left, right-hand high, far right, middle.
constexpr IcicleSpot kIcicleSpots[4] = {
    {1, 79, 256}, {438, 494, 240}, {529, 568, 256}, {216, 315, 288}};
constexpr float kIcicleShatterY = 354;

}  // namespace

// ---- Spawners -----------------------------------------------------------------

// Embers are looks only: every draw is cosmetic.
void CreateLavaEmber() {
  int x = CosmeticRand(1, 2) == 1 ? CosmeticRand(0, static_cast<int>(32 * ScaleX))
                                  : CosmeticRand(static_cast<int>(223 * ScaleX), 580);
  Objects.ObjList.Append(Obj::Create(static_cast<float>(x), 448, 0, Obj::kEmber, 0, 0));
}

void SpawnSpark(int colourRow) {
  int now = GameClock();
  int wave = Waves.Wave;
  int period = wave == 4 || wave == 9 || wave == 14 ? 7500 : 9000;
  if (SinceHazard(now) < period) return;
  Hazards.HazardTime = now;
  int p = TargetPlayer();
  int px = Trunc(Rider.X[p]), py = Trunc(Rider.Y[p]);
  // In from the side away from the rider, along the rider's lane.
  bool fromLeft = px >= kMiddle;
  bool noTopLane = wave == 8 || wave == 9 || wave == 13 || wave == 14;
  int lane = py > 241 ? 326 : (py >= 130 || noTopLane) ? 186 : 74;
  // Create sets the bob phase and plays the spark sound.
  Obj* o = Obj::Create(fromLeft ? 16 : 556, static_cast<float>(lane), fromLeft ? 1 : 0,
                       Obj::kFireSpark, colourRow, 0);
  o->F = 0;
  Objects.ObjList.Append(o);
}

void SpawnIcicle() {
  int now = GameClock();
  bool wave9 = Waves.Wave == 9;
  if (SinceHazard(now) < (wave9 ? 1500 : 2000)) return;
  Hazards.HazardTime = now;
  // Never the same spot twice running; in wave 9 not the middle one.
  int spot;
  do {
    spot = Rand(0, wave9 ? 2 : 3);
  } while (spot == Hazards.LastIcicleSpot);
  Hazards.LastIcicleSpot = spot;
  const IcicleSpot& s = kIcicleSpots[spot];
  float x = static_cast<float>(Rand(s.x0, s.x1));
  Objects.ObjList.Append(Obj::Create(x, static_cast<float>(s.y), 0, Obj::kIcicle, 0, 0));
}

void SpawnRock() {
  int now = GameClock();
  bool wave14 = Waves.Wave == 14;
  int period = wave14 ? 7500 : 9000;
  int since = SinceHazard(now);
  // A rumble a second ahead.
  int warn = period - 1000;
  if (since >= warn && since <= warn + 50 && Arena.ShakeCount == -1) {
    PlaySfx(SndBounce);
    StartShake();
  }
  if (since < period) return;
  Hazards.HazardTime = now;
  int p = TargetPlayer();
  int px = Trunc(Rider.X[p]), py = Trunc(Rider.Y[p]);
  bool fromLeft = px >= kMiddle;
  float x = fromLeft ? static_cast<float>(-static_cast<int>(16 * ScaleX)) : 588;
  float y = py > 241 ? 326 : 154;
  // Create sets the first roll frame and YI 0.
  Objects.ObjList.Append(Obj::Create(x, y, fromLeft ? 1 : 0, Obj::kRock, 0, 0));
}

void SpawnComet() {
  int now = GameClock();
  bool wave19 = Waves.Wave == 19;
  int period = wave19 ? 7500 : 9000;
  int since = SinceHazard(now);
  // A whistle just under a second ahead, once.
  int warn = period - 800;
  if (since >= warn && since <= warn + 100 && !plat::ChannelPlaying(CometWarnChannel)) {
    CometWarnChannel = PlaySfx(SndComet);
  }
  if (since < period) return;
  Hazards.HazardTime = now;
  bool left = Rand(1, 2) == 1;
  float x = static_cast<float>(left ? Rand(160, 588) : Rand(0, 428));
  // Create sets the first frame of the direction.
  Objects.ObjList.Append(Obj::Create(x, -32, left ? 0 : 1, Obj::kComet, 0, 0));
}

void HazardsAtWaveChange() {
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kFireSpark) {
      o.F = 4;
      o.A = 2;
    } else if (o.ID == Obj::kIcicle) {
      o.F = 2;
      o.A = 2;
    }
  }
}

void CreateBridgeFlames() {
  float y = static_cast<float>(402 - static_cast<int>(16 * ScaleY));
  Objects.ObjList.Append(Obj::Create(-(7 * ScaleX), y, 1, Obj::kLavaFlame, 0, 0));
  Objects.ObjList.Append(Obj::Create(588, y, 0, Obj::kLavaFlame, 0, 0));
}

// ---- Per frame --------------------------------------------------------------------

void RenderEmber(Obj& o) {
  float surface = SurfaceY();
  if (o.D == 0) {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetAlpha(o.Alp);
    PlayScale();
    plat::SetColor(240, 188, 60);
    plat::DrawRect(Whole(o.X), Whole(o.Y), 2, 2);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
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

  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(0.95f);
  plat::SetScale(0.6f, 0.6f);
  plat::SetColor(255, 255, 255);
  plat::SetRotation(o.R);
  plat::DrawImage(ParticleImage.get(), Whole(o.X + 2.5f), Whole(o.Y + 2));
  plat::SetRotation(0);
  PlayScale();
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);

  o.X += o.S2;
  o.Y -= o.S;
  o.R += static_cast<float>(o.A);
  o.S -= 0.05f;
  if (!(o.Y < surface)) {
    // Back into the lava with a splash of sparks.
    int sparks = CosmeticRand(3, 5);
    for (int i = 0; i < sparks; ++i) {
      EmitParticle(Whole(o.X + 2), Whole(o.Y - 2), 2, Part::kSpark, 0);
    }
    RemoveObj(&o);
  } else if (CosmeticRand(1, 2) == 1) {
    EmitParticle(Whole(o.X + 1.5f), Whole(o.Y + 1), 0, Part::kEmber, 0);
  }
}

void RenderLavaFlame(Obj& o) {
  int now = GameClock();
  PlayScale();
  if (o.A == 0) DrawBurntBridge(o);
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(o.A == 2 ? o.Alp : 0.95f);
  plat::SetColor(255, 255, 255);
  plat::DrawImage(FlameImage.get(), Whole(o.X), SurfaceY() - 32, o.F);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);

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

void RenderFireSpark(Obj& o) {
  int now = GameClock();
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(0.95f);
  plat::SetColor(255, 255, 255);
  PlayScale();
  plat::DrawImage(SparkImage.get(), Whole(o.X), Whole(o.Y), o.F + 9 * o.HC);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);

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
                   Whole(o.Y + static_cast<float>(CosmeticRand(0, 15))), 0, Part::kEmber, o.HC + 1);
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

void RenderRock(Obj& o) {
  int now = GameClock();
  DrawObjFrame(RockImage.get(), o, o.F);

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
  PlayScale();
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

void RenderIcicle(Obj& o) {
  int now = GameClock();
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(0.85f);
  plat::SetColor(255, 255, 255);
  PlayScale();
  float x = Whole(o.X);
  // It trembles in its last half second.
  if (o.A == 1 && MsSince(now, o.T) >= int64_t{o.C2} - 500) {
    x += static_cast<float>(CosmeticRand(-1, 1));
  }
  plat::DrawImage(IcicleImage.get(), x, Whole(o.Y), o.F);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);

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
        EmitParticle(Whole(o.X) + 8, Whole(o.Y) + 22, 4, Part::kSpark, 0);
      }
      PlaySfx(SndIce);
      RemoveObj(&o);
      break;
    }
    default:
      break;
  }
}

void RenderComet(Obj& o) {
  int now = GameClock();
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(0.95f);
  plat::SetColor(255, 255, 255);
  PlayScale();
  plat::DrawImage(CometImage.get(), Whole(o.X), Whole(o.Y), o.F);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);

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
    EmitParticle(Whole(o.X) + static_cast<float>(dx), Whole(o.Y) + 20, 0, Part::kEmber, 1);
  }
  if (right ? !(o.X < 588) : !(o.X > -37)) {
    RemoveObj(&o);
    return;
  }
  o.Y += 3;
  o.X += right ? 3 : -3;
  // A ledge takes it before any rider can.
  PlayScale();
  if (collide::ImagesTouch(CometImage.get(), Whole(o.X), Whole(o.Y), o.F, WorldImage.get(), 0, 0,
                           Arena.WorldFrame)) {
    for (int i = 0; i < 30; ++i) {
      EmitParticle(Whole(o.X) + (right ? 25 : 9), Whole(o.Y) + 20, 5, Part::kSpark, 0);
    }
    StartShake();
    PlaySfx(SndCrash);
    RemoveObj(&o);
    return;
  }
  KillsRider(CometImage.get(), o.X, o.Y, o.F);
}
