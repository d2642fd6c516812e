#include "actors/clash.h"

#include "actors/score.h"
#include "collide/collide.h"
#include "common/sound.h"
#include "common/units.h"
#include "world/clock.h"
#include "world/controls.h"
#include "world/events.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/object.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

// Contact codes of the enemy's five boxes; a higher code wins.
enum ContactBox { kNone = 0, kLeft = 1, kRight = 2, kTop = 3, kBottom = 4, kCentre = 5 };

// The highest-numbered box of the enemy at (xi, yi) touching player p's rider.
// Most enemies are nowhere near the rider: probes that cannot reach it are
// skipped before the pixel-exact test.
int ContactCode(const Obj& enemy, int p, int xi, int yi) {
  const plat::Image* rider = RiderImages[p].get();
  const float rx = static_cast<float>(Trunc(Rider.X[p]));
  const float ry = static_cast<float>(Trunc(Rider.Y[p]));
  const collide::Box reach = collide::ImageBox(rider, rx, ry);
  // At the play scale all five boxes lie within 18 x 20 around the enemy.
  const float left = static_cast<float>(xi) - ScaleX, top = static_cast<float>(yi) - 2 * ScaleY;
  if (AtPlayScale() && !collide::BoxesMeet(reach, collide::RectBox(left, top, 18, 20))) {
    return kNone;
  }
  auto touches = [&](int x, int y, float w, float h) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return collide::BoxesMeet(reach, collide::RectBox(fx, fy, w, h)) &&
           collide::ImageHitsRect(rider, rx, ry, Rider.F[p], fx, fy, w, h);
  };
  if (touches(Trunc(6 * ScaleX + xi), Trunc(8 * ScaleY + yi), 2, 2)) return kCentre;
  if (enemy.R == 1 && touches(Trunc(2 * ScaleX + xi), Trunc(16 * ScaleY + yi), 12, 1)) {
    return kBottom;
  }
  if (touches(Trunc(ScaleX + xi), Trunc(yi - ScaleY), 14, 1)) return kTop;
  if (touches(Trunc(15 * ScaleX + xi), yi, 1, 17)) return kRight;
  if (touches(xi, yi, 1, 17)) return kLeft;
  return kNone;
}

// The player's rider bounces back from a parry.
void ThrowBack(int p, bool toTheRight) {
  float& i = Rider.I[p];
  if (toTheRight) {
    i = i > -0.5f ? 0.5f : -i;
  } else {
    i = i < 0.5f ? -0.5f : -i;
  }
}

// Returns true when the player was thrown back.
bool Parry(Obj& enemy, int p, int code) {
  PlaySfx(SndParry);
  bool thrown = false;
  if (enemy.D == 1 && code == kRight) {
    enemy.D = 0;
    enemy.F = enemy.R == 1 ? 11 : 6;
    if (Rider.I[p] < 0) {
      ThrowBack(p, true);
      thrown = true;
    }
  } else if (code == kLeft && enemy.D == 0) {
    enemy.D = 1;
    enemy.F = enemy.R == 1 ? 13 : 1;
    if (Rider.I[p] > 0) {
      ThrowBack(p, false);
      thrown = true;
    }
  } else if (Rider.I[p] < 0 && code == kRight) {
    ThrowBack(p, true);
    thrown = true;
  } else if (Rider.I[p] > 0 && code == kLeft) {
    ThrowBack(p, false);
    thrown = true;
  }
  enemy.HC2 = 1;
  return thrown;
}

bool SpaceStage() {
  return Arena.WorldFrame >= 10 && Arena.WorldFrame <= 13;
}

void Unseat(Obj& enemy, int p, int code, int xi, int yi) {
  static const int kPoints[3] = {500, 1000, 1500};
  int rank = enemy.C2;
  if (rank >= 0 && rank <= 2) AddScore(p, kPoints[rank]);
  // Coming down on the enemy's head bounces the winner back up.
  if (code == kTop && Rider.YI[p] > 0) {
    Rider.YI[p] = SpaceStage() ? -(Rider.YI[p] + 1) : -Rider.YI[p];
  }
  PlaySfx(SndKill);
  EmitParticle(Trunc(2 * ScaleX) + enemy.X, Trunc(6 * ScaleY) + enemy.Y, 0, Particle::kBurst, 0);
  for (int i = 0; i < 10; ++i) {
    EmitParticle(Trunc(8 * ScaleX) + enemy.X, Trunc(12 * ScaleY) + enemy.Y, 3, Particle::kSpark, 0);
  }
  enemy.HC = 0;
  RemoveObj(&enemy);
  // The egg rolls on the enemy's way and hatches one rank higher, a shadow's
  // as a shadow again.
  int eggRank = rank == 0 || rank == 1 ? rank + 1 : rank;
  Objects.ObjList.Append(Obj::Create(static_cast<float>(xi + Trunc(4 * ScaleX)),
                                     static_cast<float>(yi + Trunc(8 * ScaleY)), Trunc(enemy.D),
                                     Obj::kEgg, Trunc(enemy.S), eggRank));
}

}  // namespace

Clash ClashWithPlayers(Obj& enemy, int xi, int yi) {
  Clash result;
  for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) {
    int code = ContactCode(enemy, p, xi, yi);
    if (code == kNone) continue;
    // The first player in contact decides this frame.
    if (Spawn.RespawnState[p] > 0) {
      enemy.HC2 = 0;  // a rider on the pad cannot be hit
    } else if (enemy.HC2 != 0) {
      // The contact of the last parry goes on.
    } else if (code == kCentre) {
      result.killed = p;
    } else {
      int playerRow = Trunc(Rider.Y[p]);
      if (playerRow >= yi - 2 && playerRow <= yi + 2) {
        if (Parry(enemy, p, code)) result.thrownBack = p;
      } else if (playerRow > yi + 2) {
        result.killed = p;
        if (code == kBottom) enemy.YI = -1.25f;  // it came down on the player
      } else {
        Unseat(enemy, p, code, xi, yi);
        result.unseated = true;
      }
    }
    return result;
  }
  enemy.HC2 = 0;
  return result;
}

void KillPlayer(int p, int burned) {
  if (p < 0 || p > 1 || Spawn.RespawnState[p] != 0) return;
  int now = GameClock();
  EmitParticle(static_cast<float>(Trunc(Rider.X[p] + Trunc(2 * ScaleX))),
               static_cast<float>(Trunc(Rider.Y[p] + Trunc(6 * ScaleY))), 0, Particle::kBurst,
               burned);
  for (int i = 0; i < 10; ++i) {
    EmitParticle(static_cast<float>(Trunc(Trunc(8 * ScaleX) + Rider.X[p])),
                 static_cast<float>(Trunc(Trunc(12 * ScaleY) + Rider.Y[p])), 3, Particle::kSpark,
                 burned);
  }
  PlaySfx(SndDie);
  FlushControls();

  if (Game.Lives[p] > 0) {
    Game.Lives[p] -= 1;
  } else {
    Game.PlayerOut[p] = 1;
    if (Game.TwoPlayers == 0 || (Game.PlayerOut[0] == 1 && Game.PlayerOut[1] == 1)) {
      Waves.Wave = 999;  // game over
      Waves.WaveStartTime = now;
      Waves.RosterNext = 0;
      Waves.SpawnTime = now;
      Waves.RosterLast = 0;
    }
  }

  Rider.X[p] = Rider.Y[p] = -1000;
  Rider.I[p] = Rider.YI[p] = 0;
  Rider.D[p] = 0;
  Game.EggChain[p] = Game.EggAirCount[p] = 0;
  Rider.F[p] = 19;
  Rider.Flap[p] = Rider.Fall[p] = Rider.Skid[p] = Rider.FlapCount[p] = Rider.StepToggle[p] = 0;

  if (Game.PlayerOut[p] == 0) {
    Spawn.RespawnState[p] = 1;
    Spawn.RiseStep[p] = 1;
    Spawn.RespawnTime[p] = now;
  }

  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kPter) {
      RemoveObj(&o);
    } else if (o.ID == Obj::kFireSpark) {
      o.F = 4;  // it dies out
      o.A = 2;
    }
  }
  Spawn.PterPresent = 0;
  Spawn.PterTime = now;
  Hazards.HazardTime = now;
}
