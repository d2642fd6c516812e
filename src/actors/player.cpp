/*
 * Keeps each player's rider as parallel arrays in namespace Rider, indexed by player 0 or 1, and
 * advances it one step at a time. PlayerControl turns the controls into speeds, facing, frame and
 * the flap, fall and skid flags. PlayerWorld checks the feet against lava and ledges, the head
 * against ledges above, and the sides against walls. PlayerMove adds the speeds and wraps at the
 * side edges.
 */
#include "actors/player.h"

#include <cmath>

#include "actors/clash.h"
#include "arena/arena.h"
#include "arena/graphics.h"
#include "persist/bindings.h"
#include "platform/platform.h"
#include "present/particles.h"
#include "shell/shell.h"

namespace Rider {
float X[2], Y[2];
float I[2];
float YI[2];
int D[2];
int F[2];
int Flap[2];
int Fall[2];
int Skid[2];
int FlapCount[2];
int FlapTime[2];
int FlapRepeatTime[2];
int AnimTime[2];
int StepToggle[2];
}  // namespace Rider

// Allocated once by CreatePlayerState and left untouched by ResetRiders.
plat::Channel SkidChannels[2];
plat::Channel RespawnChannels[2];

using namespace Rider;

namespace {

// Toward zero like a plain cast; a position or speed gone wild (huge,
// infinite, not a number) saturates instead of overflowing the int.
int Trunc(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 1e9f) return 1000000000;
  if (v <= -1e9f) return -1000000000;
  return static_cast<int>(v);
}

bool SpaceStage() {
  return WorldFrame >= 10 && WorldFrame <= 13;
}
bool IceStage() {
  return WorldFrame >= 2 && WorldFrame <= 5;
}

void StopSkid(int p) {
  plat::StopChannel(SkidChannels[p]);
}

void Footstep(int p) {
  if (StepToggle[p] == 0) {
    PlaySfx(SndStep1);
    StepToggle[p] = 1;
  } else {
    PlaySfx(SndStep2);
    StepToggle[p] = 0;
  }
}

// Ground steering adds 0.15 a step and air steering 0.015, both capped at 4. In the air, a change
// of direction shows that side's gliding frame once 49 ms have passed.
void Steer(int p, int now) {
  if (ControlActive(p, CtlRight, 1)) {
    if (Flap[p] == 0) {
      I[p] = I[p] < 4 ? I[p] + 0.15f : 4.0f;
    } else {
      I[p] = I[p] < 4 ? I[p] + 0.015f : 4.0f;
      if (AnimTime[p] + 49 < now) F[p] = 15;
    }
    D[p] = 1;
  } else if (ControlActive(p, CtlLeft, 1)) {
    if (Flap[p] == 0) {
      I[p] = I[p] > -4 ? I[p] - 0.15f : -4.0f;
    } else {
      I[p] = I[p] > -4 ? I[p] - 0.015f : -4.0f;
      if (AnimTime[p] + 49 < now) F[p] = 13;
    }
    D[p] = -1;
  } else if (Flap[p] == 0) {
    // A rider on the ground keeps its speed: only a skid brakes it.
    if (Skid[p] == 1 && I[p] == 0) {
      // A skid braked to zero ends on the standing frame of its facing set, 6 or 0.
      F[p] = F[p] >= 6 ? 6 : 0;
      StopSkid(p);
      Skid[p] = 0;
      I[p] = 0;
    }
    D[p] = 0;
  }
}

void FlapWings(int p, int now) {
  FlapTime[p] = now;
  StopSkid(p);
  Skid[p] = 0;

  int f = F[p];
  if (f == 12 || f == 13 || f <= 5) {
    F[p] = 12;
  } else if ((f >= 6 && f <= 11) || f == 14 || f == 15) {
    F[p] = 14;
  }
  AnimTime[p] = now;

  // From rest, the first flap lifts at -2.0 (-2.5 in space) and later ones at -1.7. A fall is
  // slowed by 1.7, and a climb gains 1.5 at most every 49 ms, capped at -6.
  if (YI[p] == 0) {
    if (FlapCount[p] == 0) {
      YI[p] = SpaceStage() ? -2.5f : -2.0f;
      FlapRepeatTime[p] = now;
    } else {
      YI[p] = -1.7f;
    }
  } else if (YI[p] > 0) {
    YI[p] -= 1.7f;
  } else if (FlapRepeatTime[p] + 49 < now) {
    YI[p] -= 1.5f;
    FlapRepeatTime[p] = now;
  }

  if (YI[p] < -6) YI[p] = -6;
  FlapCount[p] += 1;
  Flap[p] = 1;
  PlaySfx(SndFlap);
}

void StartSkid(int p, int frame, int sparkVariant) {
  if (Skid[p] == 0) SkidChannels[p] = PlaySfx(SndSkid);
  F[p] = frame;
  Skid[p] = 1;
  // Sparks are looks only.
  if (plat::CosmeticRand(1, 6) == 3) {
    EmitParticle(X[p] + 8 * ScaleX, Y[p] + 24 * ScaleY, sparkVariant, 1, 0);
  }
}

void WalkLeft(int p, int now) {
  // The frame interval is 150 ms less trunc(|I| × 37), e.g. 113 ms at speed 1. A footstep sounds
  // each time the cycle restarts, unless skidding.
  if (now >= AnimTime[p] + 150 - Trunc(std::fabs(I[p]) * 37)) {
    if (F[p] >= 1 && F[p] <= 3) {
      F[p] += 1;
    } else {
      F[p] = 1;
      if (Skid[p] == 0) Footstep(p);
    }
    AnimTime[p] = now;
  }
  // Opposite steering starts a skid. With no steering the skid brakes by 0.15 a step, and below
  // that the rider halts on its standing frame.
  if (D[p] == 1) {
    StartSkid(p, 5, 1);
  } else if (D[p] == -1) {
    StopSkid(p);
    Skid[p] = 0;
  } else if (Skid[p] == 1) {
    if (I[p] <= -0.15f) {
      I[p] += 0.15f;
    } else {
      I[p] = 0;
      D[p] = 0;
      Skid[p] = 0;
      F[p] = 0;
      StopSkid(p);
    }
  }
}

void WalkRight(int p, int now) {
  if (now >= AnimTime[p] + 150 - Trunc(std::fabs(I[p]) * 37)) {
    if (F[p] >= 6 && F[p] <= 9) {
      F[p] += 1;
    } else {
      F[p] = 7;
      if (Skid[p] == 0) Footstep(p);
    }
    AnimTime[p] = now;
  }
  if (D[p] == -1) {
    StartSkid(p, 11, 0);
  } else if (D[p] == 1) {
    StopSkid(p);
    Skid[p] = 0;
  } else if (Skid[p] == 1) {
    if (I[p] >= 0.15f) {
      I[p] -= 0.15f;
    } else {
      I[p] = 0;
      D[p] = 0;
      Skid[p] = 0;
      F[p] = 6;
      StopSkid(p);
    }
  }
}

void Glide(int p, int now) {
  if (AnimTime[p] + 49 < now) {
    if (F[p] == 12) F[p] = 13;
    if (F[p] == 14) F[p] = 15;
  }
}

// Falling from rest gains 0.1 a step and reaches the cap of 6 in about 60 steps. When neither
// flapping nor falling, the rider is grounded and its flight frame returns to standing.
void Gravity(int p, int now) {
  if (YI[p] < 6 && (Flap[p] == 1 || Fall[p] == 1)) {
    YI[p] += SpaceStage() ? 0.08f : 0.1f;
    Glide(p, now);
  } else if (YI[p] >= 6 && Fall[p] == 1) {
    YI[p] = 6;
    Glide(p, now);
  } else {
    if (F[p] == 12 || F[p] == 13) F[p] = 0;
    if (F[p] == 14 || F[p] == 15) F[p] = 6;
    YI[p] = 0;
    Flap[p] = 0;
  }
}

// The rising rider's head against a ledge above (or the top of the screen).
void BumpHead(int p) {
  int hx = Trunc(3 * ScaleX + X[p]);
  // The head probe is a 10-wide row just above Y; the screen top also bounces.
  if (!PlatformHit(hx, Trunc(Y[p] - ScaleY), 10, 1) && !(Y[p] < 0)) return;
  // The bounce sends half the speed downward (YI -4 becomes 2). The stepped probes then push the
  // rider down by up to 10 pixels out of the ledge.
  YI[p] = -(0.5f * YI[p]);
  Flap[p] = 0;
  FlapCount[p] = 0;
  if (Y[p] > 0) PlaySfx(SndBump);
  if (PlatformHit(hx, Trunc(3 * ScaleY + Y[p]), 10, 1)) Y[p] += 4;
  if (PlatformHit(hx, Trunc(2 * ScaleY + Y[p]), 10, 1)) Y[p] += 3;
  if (PlatformHit(hx, Trunc(1 * ScaleY + Y[p]), 10, 1)) Y[p] += 2;
  if (PlatformHit(hx, Trunc(Y[p]), 10, 1)) Y[p] += 1;
}

bool WallHit(float x, float y) {
  return PlatformHit(Trunc(x), Trunc(y), 1, 18);
}

void Walls(int p) {
  // The speed reverses with a magnitude of at least 0.5 (I -0.2 becomes 0.5), and the stepped
  // probes push the rider up to 10 pixels clear of the wall.
  if (I[p] < 0 && WallHit(X[p], Y[p])) {
    I[p] = I[p] > -0.5f ? 0.5f : -I[p];
    PlaySfx(SndBump);
    if (WallHit(X[p] + 4 * ScaleX, Y[p])) X[p] += 4;
    if (WallHit(X[p] + 3 * ScaleX, Y[p])) X[p] += 3;
    if (WallHit(X[p] + 2 * ScaleX, Y[p])) X[p] += 2;
    if (WallHit(X[p] + 1 * ScaleX, Y[p])) X[p] += 1;
  }
  if (I[p] > 0 && WallHit(15 * ScaleX + X[p], Y[p])) {
    I[p] = I[p] < 0.5f ? -0.5f : -I[p];
    PlaySfx(SndBump);
    if (WallHit(X[p] + 11 * ScaleX, Y[p])) X[p] -= 4;
    if (WallHit(X[p] + 12 * ScaleX, Y[p])) X[p] -= 3;
    if (WallHit(X[p] + 13 * ScaleX, Y[p])) X[p] -= 2;
    if (WallHit(X[p] + 14 * ScaleX, Y[p])) X[p] -= 1;
  }
}

}  // namespace

// Player 0 starts at x 80 and player 1 at x 160 scaled pixels, both at y 165 scaled, at rest on
// frame 0.
void ResetRiders() {
  int now = GameClock();
  for (int p = 0; p < 2; ++p) {
    X[p] = (p == 0 ? 80 : 160) * ScaleX;
    Y[p] = 165 * ScaleY;
    I[p] = YI[p] = 0;
    D[p] = F[p] = 0;
    Flap[p] = Fall[p] = Skid[p] = 0;
    FlapCount[p] = FlapTime[p] = FlapRepeatTime[p] = 0;
    AnimTime[p] = now;
    StepToggle[p] = 0;
  }
}

void CreatePlayerState() {
  for (int p = 0; p < 2; ++p) {
    SkidChannels[p] = plat::AllocChannel();
    RespawnChannels[p] = plat::AllocChannel();
  }
  ResetRiders();
}

void PlayerControl(int p) {
  int now = GameClock();
  Steer(p, now);

  // A held flap button repeats only when more than 199 ms have passed since the last flap.
  if (ControlActive(p, CtlFlap, 0) || (ControlActive(p, CtlFlap, 1) && FlapTime[p] + 199 < now)) {
    FlapWings(p, now);
  }

  if (Flap[p] == 0 && I[p] != 0) {
    if (I[p] < 0) {
      WalkLeft(p, now);
    } else {
      WalkRight(p, now);
    }
  }

  // On ice a skid only brakes at half the rate.
  if (IceStage() && Skid[p] == 1) {
    // This gives back half of each step's 0.15 skid brake, for either skid frame.
    if (F[p] == 11) I[p] += 0.075f;
    if (F[p] == 5) I[p] -= 0.075f;
  }

  Gravity(p, now);
}

void PlayerWorld(int p) {
  int now = GameClock();

  // Feet: the whole mount, or only its trailing part while skidding.
  int xo = 3;
  int w = 10;
  // Skidding narrows the feet to the 5 trailing pixels. A skid landing after a fall restarts the
  // sound that falling stopped.
  if (Skid[p] == 1 && X[p] > 0 && X[p] < 588 - Trunc(16 * ScaleX)) {
    if (Fall[p] == 1) SkidChannels[p] = PlaySfx(SndSkid);
    xo = I[p] <= 0 ? 2 : 9;
    w = 5;
  }

  bool standing = false;
  if (YI[p] >= 0) {
    int fx = Trunc(xo * ScaleX + X[p]);
    int fy = Trunc(16 * ScaleY + Y[p]);
    // Lava or a drop below 189 scaled pixels kills the rider and skips the landing checks.
    if (fx <= 588 && fx + w >= 0 && fy <= 448 && fy + 1 >= LavaLevel) {
      KillPlayer(p, 1);
      return;
    }
    if (Y[p] >= Trunc(189 * ScaleY)) {
      KillPlayer(p, 1);
      return;
    }
    // Support is the row 24 scaled pixels below Y; the higher rows lift a sunken rider by up to 10
    // pixels.
    if (PlatformHit(fx, Trunc(24 * ScaleY + Y[p]), w, 1)) {
      standing = true;
      if (PlatformHit(fx, Trunc(20 * ScaleY + Y[p]), w, 1)) Y[p] -= 4;
      if (PlatformHit(fx, Trunc(21 * ScaleY + Y[p]), w, 1)) Y[p] -= 3;
      if (PlatformHit(fx, Trunc(22 * ScaleY + Y[p]), w, 1)) Y[p] -= 2;
      if (PlatformHit(fx, Trunc(23 * ScaleY + Y[p]), w, 1)) Y[p] -= 1;
    }
    // A walking rider crosses the wrap at the sides without falling.
    if ((X[p] <= -(8 * ScaleX) || X[p] >= 580) && Flap[p] == 0) standing = true;
  } else {
    BumpHead(p);
  }

  Walls(p);

  // Unsupported riders are set falling and flapping, so Gravity keeps pulling them next step.
  if (standing) {
    Flap[p] = 0;
    Fall[p] = 0;
    FlapCount[p] = 0;
  } else {
    Fall[p] = 1;
    StopSkid(p);
    if (AnimTime[p] + 49 < now) {
      int f = F[p];
      if (f == 12 || f == 13 || f <= 5) {
        F[p] = 13;
      } else if ((f >= 6 && f <= 11) || f == 14 || f == 15) {
        F[p] = 15;
      }
    }
    Flap[p] = 1;
    if (YI[p] > 0) FlapCount[p] = 0;
  }
}

void PlayerMove(int p) {
  X[p] += I[p];
  Y[p] += YI[p];
  // Wrapping happens only in the direction of travel, between -10 scaled pixels and 574.
  if (I[p] < 0 && X[p] <= -(10 * ScaleX)) X[p] = 574;
  if (I[p] > 0 && X[p] >= 574) X[p] = -(10 * ScaleX);
}

void DrawPlayerRider(int p) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetColor(255, 255, 255);
  plat::SetScale(ScaleX, ScaleY);
  plat::DrawImage(RiderImages[p].get(), static_cast<float>(Trunc(X[p])),
                  static_cast<float>(Trunc(Y[p])), F[p]);
}
