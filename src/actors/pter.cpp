#include "actors/pter.h"

#include "actors/clash.h"
#include "actors/score.h"
#include "actors/sprite.h"
#include "collide/collide.h"
#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/object.h"
#include "world/random.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

bool Hit(float x, float y, float w, float h) {
  return PlatformHit(static_cast<float>(Trunc(x)), static_cast<float>(Trunc(y)), w, h);
}

void Bump(Obj& o) {
  if (!ChannelPlaying(o.SC)) o.SC = PlaySfx(SndBump);
}

void DrawBoxes(const Obj& o) {
  plat::SetColor(255, 0, 0);
  plat::DrawRect(static_cast<float>(Trunc(Trunc(24 * ScaleX) + o.X)),
                 static_cast<float>(Trunc(o.Y) + 4), 1, 16);
  plat::DrawRect(static_cast<float>(Trunc(o.X)), static_cast<float>(Trunc(o.Y) + 4), 1, 16);
  plat::DrawRect(static_cast<float>(Trunc(Trunc(6 * ScaleX) + o.X)),
                 static_cast<float>(Trunc(25 * ScaleY + o.Y)), 13, 1);
  plat::DrawRect(static_cast<float>(Trunc(o.X)), static_cast<float>(Trunc(o.Y)), 24, 1);
  plat::SetColor(255, 255, 255);
}

// A rider faces left in frames 0-5, 12 and 13, right in 6-11, 14 and 15.
bool Faces(int frame, float pterDir) {
  bool left = (frame >= 0 && frame <= 5) || frame == 12 || frame == 13;
  bool right = (frame >= 6 && frame <= 11) || frame == 14 || frame == 15;
  return (left && pterDir == 1) || (right && pterDir == 0);
}

// Felled face to face: points (the gold one's with a life of its own), and
// it falls out of the sky.
void Felled(Obj& o, int p) {
  if (o.HC2 == 1) {
    AddScore(p, 2500);
    Game.Lives[p] += 1;
    PlaySfx(Snd1Up);
  } else {
    AddScore(p, 1000);
  }
  PlaySfx(SndPdie);
  o.A = 1;
  o.Alp = 1;
  o.F = o.D == 0 ? 8 : 9;
}

void Dying(Obj& o) {
  if (o.Alp > 0) {
    o.Alp -= 0.015f;
    return;
  }
  o.Alp = 0;
  Spawn.PterPresent = 0;
  Spawn.PterTime = GameClock();
  RemoveObj(&o);
}

}  // namespace

void UpdatePter(Obj& o) {
  int now = GameClock();
  if (o.A == 1) {
    Dying(o);
    return;
  }
  // Its cry is heard now and then.
  if (CosmeticRand(1, 150) == 75 && !ChannelPlaying(Sounds.PterChannel)) {
    Sounds.PterChannel = PlaySfx(SndPter);
  }

  // Walls.
  if (o.D == 1 && Hit(Trunc(24 * ScaleX) + o.X, Trunc(o.Y) + 4, 1, 16)) {
    o.F -= 4;
    o.D = 0;
    Bump(o);
  } else if (o.D == 0 && Hit(o.X, Trunc(o.Y) + 4, 1, 16)) {
    o.F += 4;
    o.D = 1;
    Bump(o);
  }
  float x0 = o.X, y0 = o.Y;

  // Off a ceiling, or up from a floor.
  bool offCeiling = false, offFloor = false;
  if (!Hit(Trunc(6 * ScaleX) + x0, 25 * ScaleY + y0, 13, 1) && Trunc(y0) <= 326) {
    if (Hit(x0, y0, 24, 1) || y0 <= 0) {
      o.S = 2;
      o.YI = 0.25f;
      o.Y += 1;
      Bump(o);
      offCeiling = true;
    }
  } else {
    float fx = Trunc(6 * ScaleX) + x0;
    if (Hit(fx, 22 * ScaleY + o.Y, 13, 1)) o.Y -= 3;
    if (Hit(fx, 23 * ScaleY + o.Y, 13, 1)) o.Y -= 2;
    if (Hit(fx, 24 * ScaleY + o.Y, 13, 1)) o.Y -= 1;
    o.S = 1;
    o.YI = -0.25f;
    offFloor = true;
  }

  // Now and then it turns to level, swaps climb and dive, or makes for the
  // player it hunts.
  if (Rand(1, 20) == 10) {
    int r = Rand(1, 6);
    if (r == 6) {
      o.S = 0;
    } else if (r == 5) {
      o.S = o.S == 2 ? 1.0f : o.S == 1 ? 2.0f : 0.0f;
    } else if (o.Y > Rider.Y[o.HC == 1 ? 1 : 0]) {
      if (!offCeiling) o.S = 1;
    } else if (!offFloor) {
      o.S = 2;
    }
  }
  if (o.S == 1) {
    o.YI = o.YI - 0.05f > -3 ? o.YI - 0.05f : -3.0f;
  } else if (o.S == 2) {
    o.YI = o.YI + 0.05f < 3 ? o.YI + 0.05f : 3.0f;
  } else if (o.S == 0) {
    if (o.YI > 0) o.YI -= 0.05f;
    if (o.YI < 0) o.YI += 0.1f;
  }

  // Across: it wraps while enemies are left, else leaves the arena.
  bool step = now - o.T > 149;
  if (step) o.T = now;
  if (o.D == 1) {
    if (step) o.F = o.F >= 4 && o.F < 7 ? o.F + 1 : 4;
    bool atEdge = o.X >= 567;
    o.X += 3;
    if (atEdge) {
      if (Waves.EnemiesLeft != 1) {
        RemoveObj(&o);
        return;
      }
      o.X = -(14 * ScaleX);
    }
  } else if (o.D == 0) {
    if (step) o.F = o.F >= 0 && o.F < 3 ? o.F + 1 : 0;
    o.X -= 3;
    if (o.X <= -(14 * ScaleX)) {
      if (Waves.EnemiesLeft != 1) {
        RemoveObj(&o);
        return;
      }
      o.X = 570;
    }
  }
  o.Y += o.YI;

  // A player met face to face at the height of its head fells it; any
  // other touch kills the player.
  for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) {
    if (!collide::ImagesTouch(RiderImages[p].get(), static_cast<float>(Trunc(Rider.X[p])),
                              static_cast<float>(Trunc(Rider.Y[p])), Rider.F[p], PterImage.get(),
                              static_cast<float>(Trunc(x0)), static_cast<float>(Trunc(y0)), o.F)) {
      continue;
    }
    int row = Trunc(Rider.Y[p] - 4);
    if (Faces(Rider.F[p], o.D) && row >= Trunc(y0) - 2 && row <= Trunc(y0) + 2) {
      Felled(o, p);
    } else {
      RemoveObj(&o);
      KillPlayer(p, 0);
    }
    return;
  }
}

void DrawPter(const Obj& o) {
  const plat::Image* image = o.HC2 == 1 ? GoldImage.get() : PterImage.get();
  if (o.A == 1) {
    DrawObjFrame(image, o, o.F, o.Alp);
    return;
  }
  DrawObjFrame(image, o, o.F);
  if (Flow.DebugMode == 1) DrawBoxes(o);
}
