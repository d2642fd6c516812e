#include "actors/enemy.h"

#include <cmath>

#include "actors/clash.h"
#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/random.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

constexpr float kTopSpeed[3] = {1, 2.5f, 4};

const plat::Image* RankImage(int rank) {
  switch (rank) {
    case 0:
      return BounderImage.get();
    case 1:
      return HunterImage.get();
    case 2:
      return ShadowImage.get();
    default:
      return nullptr;
  }
}

bool Hit(float x, float y, float w, float h) {
  return PlatformHit(static_cast<float>(Trunc(x)), static_cast<float>(Trunc(y)), w, h);
}

void Bump(Obj& o) {
  if (!ChannelPlaying(o.SC)) o.SC = PlaySfx(SndBump);
}

// The player an enemy of this rank chases; bounders chase nobody.
float TargetY(const Obj& o) {
  return Rider.Y[o.Targ == 1 ? 1 : 0];
}

bool Chance(int n, int hit) {
  return Rand(1, n) == hit;
}

// Whether a rider on the ground wants to take off this frame.
bool GroundFlapWish(const Obj& o) {
  bool targetHigher = TargetY(o) + 2 < o.Y;
  switch (o.C2) {
    case 0:
      return Chance(50, 25);
    case 1:
      return targetHigher ? Chance(24, 12) : Chance(50, 25);
    case 2:
      return targetHigher ? Chance(6, 3) : Chance(50, 25);
    default:
      return false;
  }
}

// Whether a rider in the air beats its wings this frame. Hunters and shadows
// level with their target glide.
bool AirFlap(const Obj& o) {
  float target = TargetY(o);
  switch (o.C2) {
    case 0:
      return Chance(6, 3);
    case 1:
      if (o.Y > target) return Chance(5, 3);
      if (o.Y < target) return Chance(10, 3);
      return false;
    case 2:
      if (o.Y > target) return Chance(3, 3);
      if (o.Y < target) return Chance(20, 3);
      return false;
    default:
      return false;
  }
}

// Flying frames follow the way the rider moves.
void FixDirection(Obj& o) {
  if (o.D == 0 && o.F != 10 && o.F != 11) o.F = 11;
  if (o.D == 1 && o.F != 12 && o.F != 13) o.F = 13;
  o.R = 1;
}

void TakeOff(Obj& o) {
  o.YI = -1.25f;
  if (o.F <= 4) {
    o.F = 11;
  } else if (o.F <= 9) {
    o.F = 13;
  }
  FixDirection(o);
}

void AirborneStep(Obj& o, int now) {
  if (AirFlap(o)) {
    // Beats closer together than 25 ms are skipped, and so is gravity.
    if (now > o.T + 24) {
      if (o.F == 11) o.F = 10;
      if (o.F == 13) o.F = 12;
      o.YI -= 0.25f;
      o.T = now;
    }
  } else {
    if (o.F == 10) o.F = 11;
    if (o.F == 12) o.F = 13;
    float gravity = Arena.WorldFrame >= 10 && Arena.WorldFrame <= 13 ? 0.04f : 0.05f;
    o.YI = o.YI < 2 ? o.YI + gravity : 2.0f;
  }
  FixDirection(o);
}

void Land(Obj& o, int now, bool headBumped) {
  if (Hit(3 * ScaleX + o.X, 23 * ScaleY + o.Y, 10, 1)) o.Y -= 1;
  if (o.R == 1) {
    if (o.F == 10 || o.F == 11) o.F = 0;
    if (o.F == 12 || o.F == 13) o.F = 5;
    o.T = now;
    if (!headBumped && o.YI > 0) o.YI = 0;
  }
  o.R = 0;
}

void Accelerate(Obj& o) {
  if (o.C2 < 0 || o.C2 > 2) return;
  float top = kTopSpeed[o.C2];
  o.XI = o.XI < top ? o.XI + 0.15f : top;
}

void MoveAcross(Obj& o, int now) {
  bool stepDue = o.R == 0 && now >= o.T + 150 - Trunc(std::fabs(o.XI) * 37);
  if (o.D == 0) {
    if (stepDue) {
      o.F = o.F < 4 ? o.F + 1 : 1;
      o.T = now;
    }
    Accelerate(o);
    o.X -= o.XI;
    if (o.X <= -(10 * ScaleX)) o.X = 574;
  } else if (o.D == 1) {
    if (stepDue) {
      o.F = o.F >= 5 && o.F <= 8 ? o.F + 1 : 6;
      o.T = now;
    }
    Accelerate(o);
    o.X += o.XI;
    if (o.X >= 574) o.X = -(10 * ScaleX);
  }
}

// Turns a rider around: flying frames in the air, a walking frame below.
void TurnAround(Obj& o) {
  if (o.D == 1) {
    o.D = 0;
    o.F = o.R == 1 ? 11 : 6;
  } else if (o.D == 0) {
    o.D = 1;
    o.F = o.R == 1 ? 13 : 1;
  }
}

void DrawDebugMarkers(const Obj& o) {
  plat::SetColor(255, 255, 0);
  plat::DrawRect(o.X, o.Y, 4, 17);
  plat::DrawRect(o.X + 12 * ScaleX, o.Y, 4, 17);
  plat::DrawRect(o.X + 3 * ScaleX, o.Y + 14 * ScaleY, 10, 1);
  plat::DrawRect(o.X + ScaleX, o.Y - ScaleY, 14, 1);
  plat::SetColor(255, 0, 0);
  plat::DrawRect(o.X + 3 * ScaleX, o.Y + 24 * ScaleY, 10, 1);
  plat::DrawRect(o.X + 3 * ScaleX, o.Y - ScaleY, 10, 1);
  plat::DrawRect(o.X, o.Y, 1, 22);
  plat::DrawRect(o.X + 15 * ScaleX, o.Y, 1, 22);
  plat::DrawRect(o.X + 6 * ScaleX, o.Y + 8 * ScaleY, 2, 2);
  plat::SetColor(255, 255, 255);
}

// Rows of frame 0 appear one by one, bottom edge fixed, then the rider picks
// a way to go.
void Materialise(Obj& o, int now) {
  if (now > o.T + 15) {
    if (o.R < 24) {
      o.R += 1;
      o.Y -= ScaleY;
      o.T = now;
    } else {
      o.A = 1;
      o.R = 0;
      o.D = static_cast<float>(Rand(0, 1));
      o.F = o.D == 1 ? 5 : 0;
      o.T = now;
    }
  }
}

}  // namespace

void UpdateEnemyRider(Obj& o) {
  int now = GameClock();
  if (o.A == 0) {
    Materialise(o, now);
    return;
  }

  // Walls.
  if (Hit(o.X, o.Y, 1, 22) && o.D == 0) {
    o.D = 1;
    o.F = o.R == 1 ? 13 : 1;
    Bump(o);
  }
  if (Hit(15 * ScaleX + o.X, o.Y, 1, 22) && o.D == 1) {
    o.D = 0;
    o.F = o.R == 1 ? 11 : 6;
    Bump(o);
  }

  // Head against a ledge above, or the top of the screen.
  bool headBumped = false;
  if (Hit(3 * ScaleX + o.X, o.Y - ScaleY, 10, 1) || o.Y < 0) {
    o.YI = 0.5f;
    if (!ChannelPlaying(o.SC) && o.Y > 0) o.SC = PlaySfx(SndBump);
    headBumped = true;
  }

  bool flapWish = GroundFlapWish(o);

  // Feet. Below row 333 the rider is pushed up, so it never reaches the lava.
  bool feet = Hit(3 * ScaleX + o.X, 24 * ScaleY + o.Y, 10, 1);
  if (Trunc(o.Y) > 333) {
    o.YI = -0.5f;
    if (o.F <= 4) {
      o.F = 11;
    } else if (o.F <= 9) {
      o.F = 13;
    }
    if (o.R != 0) {
      AirborneStep(o, now);
    } else {
      TakeOff(o);
    }
  } else if (feet) {
    if (flapWish) {
      TakeOff(o);
    } else {
      Land(o, now, headBumped);
    }
  } else if (o.R == 0) {
    TakeOff(o);  // walked off a ledge
  } else {
    AirborneStep(o, now);
  }

  int xi = Trunc(o.X), yi = Trunc(o.Y);
  MoveAcross(o, now);
  o.Y += o.YI;

  Clash clash = ClashWithPlayers(o, xi, yi);
  if (clash.unseated) return;

  if (RidersMeet(xi, yi, o.F, Trunc(o.D), Trunc(o.S)) == 1) {
    if (o.HC == 0) {
      o.HC = 1;
      TurnAround(o);
    }
  } else {
    o.HC = 0;
  }

  if (clash.thrownBack >= 0) {
    int p = clash.thrownBack;
    Game.TrailActive[p] = 1;
    Game.TrailTime[p] = now;
    Game.TrailCount[p] = 0;
  }
  if (clash.killed >= 0) KillPlayer(clash.killed, 0);
}

void DrawEnemyRider(const Obj& o) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(o.Alp);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  float x = static_cast<float>(Trunc(o.X)), y = static_cast<float>(Trunc(o.Y));
  if (o.A == 0) {
    plat::DrawImageRect(RankImage(o.C2), x, y, 0, 0, 16, o.R, 0);
    return;
  }
  plat::DrawImage(RankImage(o.C2), x, y, o.F);
  if (Flow.DebugMode == 1) DrawDebugMarkers(o);
}

int RidersMeet(int x, int y, int, int dir, int ident) {
  for (Obj& other : Objects.ObjList.Each()) {
    if (other.ID != Obj::kEnemyRider || other.A == 0) continue;
    // Height first: it rules out most riders. Every test here only reads, so
    // their order does not change which rider is met.
    if (std::abs(y - Trunc(other.Y)) > 18) continue;
    if (Trunc(other.S) == ident || Trunc(other.D) == dir) continue;
    bool near;
    if (dir == 0) {
      int h = Trunc(other.X + 12 * ScaleX);
      near = x - 4 <= h && h <= x + 4;
    } else {
      int h = Trunc(x + 12 * ScaleX);
      int ox = Trunc(other.X);
      near = h - 4 <= ox && ox <= h + 4;
    }
    if (!near) continue;
    PlaySfx(SndParry);
    other.HC = 1;
    other.D = static_cast<float>(dir);
    if (dir == 0) {
      other.F = other.R == 1 ? 11 : 6;
    } else {
      other.F = other.R == 1 ? 13 : 1;
    }
    Objects.CurObj = RecordList<Obj>::PlaceOf(&other);
    return 1;
  }
  return 0;
}
