/*
 * Moves the two players' riders, whose state sits in the shared Rider record indexed by player 0
 * or 1. PlayerControl turns the controls into horizontal speed I, vertical speed YI, facing D,
 * sprite frame F and the flap, fall and skid flags. PlayerWorld corrects those against lava,
 * ledges, the screen top and walls, and PlayerMove adds the speeds to the position and wraps it at
 * the sides. Frames up to 5 plus 12 and 13 form one facing set, and 6 to 11 plus 14 and 15 the
 * other; each flight step keeps a rider within its set.
 */
#include "actors/flight.h"

#include <cmath>

#include "actors/clash.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/platform.h"
#include "world/clock.h"
#include "world/controls.h"
#include "world/events.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/random.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

bool SpaceStage() {
  return Arena.WorldFrame >= 10 && Arena.WorldFrame <= 13;
}
bool IceStage() {
  return Arena.WorldFrame >= 2 && Arena.WorldFrame <= 5;
}

void StopSkid(int p) {
  StopChannel(Rider.SkidChannels[p]);
}

void Footstep(int p) {
  if (Rider.StepToggle[p] == 0) {
    PlaySfx(SndStep1);
    Rider.StepToggle[p] = 1;
  } else {
    PlaySfx(SndStep2);
    Rider.StepToggle[p] = 0;
  }
}

// A pressed direction adds 0.15 a step on the ground but only 0.015 in the air, capped at 4 either
// way. In the air it also shows that side's gliding frame once 49 ms have passed since the last
// frame change. D keeps the pressed direction for WalkLeft and WalkRight, which start or end skids
// from it.
void Steer(int p, int now) {
  if (ControlActive(p, CtlRight, 1)) {
    if (Rider.Flap[p] == 0) {
      Rider.I[p] = Rider.I[p] < 4 ? Rider.I[p] + 0.15f : 4.0f;
    } else {
      Rider.I[p] = Rider.I[p] < 4 ? Rider.I[p] + 0.015f : 4.0f;
      if (Rider.AnimTime[p] + 49 < now) Rider.F[p] = 15;
    }
    Rider.D[p] = 1;
  } else if (ControlActive(p, CtlLeft, 1)) {
    if (Rider.Flap[p] == 0) {
      Rider.I[p] = Rider.I[p] > -4 ? Rider.I[p] - 0.15f : -4.0f;
    } else {
      Rider.I[p] = Rider.I[p] > -4 ? Rider.I[p] - 0.015f : -4.0f;
      if (Rider.AnimTime[p] + 49 < now) Rider.F[p] = 13;
    }
    Rider.D[p] = -1;
  } else if (Rider.Flap[p] == 0) {
    // A rider on the ground keeps its speed: only a skid brakes it.
    if (Rider.Skid[p] == 1 && Rider.I[p] == 0) {
      // A skid that has braked to zero ends on the standing frame of its set: 6 for frames 6 and
      // up, otherwise 0.
      Rider.F[p] = Rider.F[p] >= 6 ? 6 : 0;
      StopSkid(p);
      Rider.Skid[p] = 0;
      Rider.I[p] = 0;
    }
    Rider.D[p] = 0;
  }
}

// Restarts the timer behind the held-button repeat, cancels any skid, and shows the wing-up frame
// of the current facing set.
void FlapWings(int p, int now) {
  Rider.FlapTime[p] = now;
  StopSkid(p);
  Rider.Skid[p] = 0;

  int f = Rider.F[p];
  if (f == 12 || f == 13 || f <= 5) {
    Rider.F[p] = 12;
  } else if ((f >= 6 && f <= 11) || f == 14 || f == 15) {
    Rider.F[p] = 14;
  }
  Rider.AnimTime[p] = now;

  // Lift depends on the state. From rest, the first flap gives -2.0 (-2.5 on the space stages),
  // and a later flap with YI exactly 0 gives -1.7. A falling rider loses 1.7, so YI 3 becomes 1.3.
  // A rising one gains 1.5 more upward only after 49 ms since the last such boost, and never past
  // -6.
  if (Rider.YI[p] == 0) {
    if (Rider.FlapCount[p] == 0) {
      Rider.YI[p] = SpaceStage() ? -2.5f : -2.0f;
      Rider.FlapRepeatTime[p] = now;
    } else {
      Rider.YI[p] = -1.7f;
    }
  } else if (Rider.YI[p] > 0) {
    Rider.YI[p] -= 1.7f;
  } else if (Rider.FlapRepeatTime[p] + 49 < now) {
    Rider.YI[p] -= 1.5f;
    Rider.FlapRepeatTime[p] = now;
  }

  if (Rider.YI[p] < -6) Rider.YI[p] = -6;
  Rider.FlapCount[p] += 1;
  Rider.Flap[p] = 1;
  PlaySfx(SndFlap);
}

// The skid sound starts only on the first skidding step, so holding a skid does not restart it
// every frame.
void StartSkid(int p, int frame, int sparkVariant) {
  if (Rider.Skid[p] == 0) Rider.SkidChannels[p] = PlaySfx(SndSkid);
  Rider.F[p] = frame;
  Rider.Skid[p] = 1;
  // Sparks are looks only.
  if (CosmeticRand(1, 6) == 3) {
    EmitParticle(Rider.X[p] + 8 * ScaleX, Rider.Y[p] + 24 * ScaleY, sparkVariant, 1, 0);
  }
}

// The walk delay shrinks with speed: 150 ms less trunc(|I| × 37), so 113 ms at speed 1 and 2 ms at
// speed 4. Frames 1 to 4 cycle, and each return to frame 1 plays a footstep unless skidding.
void WalkLeft(int p, int now) {
  if (now >= Rider.AnimTime[p] + 150 - Trunc(std::fabs(Rider.I[p]) * 37)) {
    if (Rider.F[p] >= 1 && Rider.F[p] <= 3) {
      Rider.F[p] += 1;
    } else {
      Rider.F[p] = 1;
      if (Rider.Skid[p] == 0) Footstep(p);
    }
    Rider.AnimTime[p] = now;
  }
  // Steering right while moving left skids on frame 5, and steering left cancels it. With no
  // steering, the skid brakes 0.15 a step until less than that remains, and then the rider stops
  // on frame 0.
  if (Rider.D[p] == 1) {
    StartSkid(p, 5, 1);
  } else if (Rider.D[p] == -1) {
    StopSkid(p);
    Rider.Skid[p] = 0;
  } else if (Rider.Skid[p] == 1) {
    if (Rider.I[p] <= -0.15f) {
      Rider.I[p] += 0.15f;
    } else {
      Rider.I[p] = 0;
      Rider.D[p] = 0;
      Rider.Skid[p] = 0;
      Rider.F[p] = 0;
      StopSkid(p);
    }
  }
}

// Mirrors WalkLeft: frames 7 to 10 cycle, steering left skids on frame 11, and a braked skid stops
// on frame 6.
void WalkRight(int p, int now) {
  if (now >= Rider.AnimTime[p] + 150 - Trunc(std::fabs(Rider.I[p]) * 37)) {
    if (Rider.F[p] >= 6 && Rider.F[p] <= 9) {
      Rider.F[p] += 1;
    } else {
      Rider.F[p] = 7;
      if (Rider.Skid[p] == 0) Footstep(p);
    }
    Rider.AnimTime[p] = now;
  }
  if (Rider.D[p] == -1) {
    StartSkid(p, 11, 0);
  } else if (Rider.D[p] == 1) {
    StopSkid(p);
    Rider.Skid[p] = 0;
  } else if (Rider.Skid[p] == 1) {
    if (Rider.I[p] >= 0.15f) {
      Rider.I[p] -= 0.15f;
    } else {
      Rider.I[p] = 0;
      Rider.D[p] = 0;
      Rider.Skid[p] = 0;
      Rider.F[p] = 6;
      StopSkid(p);
    }
  }
}

void Glide(int p, int now) {
  if (Rider.AnimTime[p] + 49 < now) {
    if (Rider.F[p] == 12) Rider.F[p] = 13;
    if (Rider.F[p] == 14) Rider.F[p] = 15;
  }
}

// While flapping or falling, YI gains 0.1 a step (0.08 on the space stages) below 6, so a drop
// from rest reaches full speed in about 60 steps. A falling rider is then held at 6. Otherwise the
// rider counts as grounded: flight frames return to their set's standing frame and vertical motion
// stops.
void Gravity(int p, int now) {
  if (Rider.YI[p] < 6 && (Rider.Flap[p] == 1 || Rider.Fall[p] == 1)) {
    Rider.YI[p] += SpaceStage() ? 0.08f : 0.1f;
    Glide(p, now);
  } else if (Rider.YI[p] >= 6 && Rider.Fall[p] == 1) {
    Rider.YI[p] = 6;
    Glide(p, now);
  } else {
    if (Rider.F[p] == 12 || Rider.F[p] == 13) Rider.F[p] = 0;
    if (Rider.F[p] == 14 || Rider.F[p] == 15) Rider.F[p] = 6;
    Rider.YI[p] = 0;
    Rider.Flap[p] = 0;
  }
}

// The rising rider's head against a ledge above (or the top of the screen).
void BumpHead(int p) {
  int hx = Trunc(3 * ScaleX + Rider.X[p]);
  // The head probe is a row 10 wide, one scaled pixel above Y; being above the screen top counts
  // as a hit too.
  if (!PlatformHit(hx, Trunc(Rider.Y[p] - ScaleY), 10, 1) && !(Rider.Y[p] < 0)) return;
  // Half the upward speed turns downward, so YI -4 becomes 2. The cleared flap count makes the
  // next flap from rest a full one. The stepped probes push the rider down 4, 3, 2 and 1 pixels
  // while each row still overlaps a ledge.
  Rider.YI[p] = -(0.5f * Rider.YI[p]);
  Rider.Flap[p] = 0;
  Rider.FlapCount[p] = 0;
  if (Rider.Y[p] > 0) PlaySfx(SndBump);
  if (PlatformHit(hx, Trunc(3 * ScaleY + Rider.Y[p]), 10, 1)) Rider.Y[p] += 4;
  if (PlatformHit(hx, Trunc(2 * ScaleY + Rider.Y[p]), 10, 1)) Rider.Y[p] += 3;
  if (PlatformHit(hx, Trunc(1 * ScaleY + Rider.Y[p]), 10, 1)) Rider.Y[p] += 2;
  if (PlatformHit(hx, Trunc(Rider.Y[p]), 10, 1)) Rider.Y[p] += 1;
}

bool WallHit(float x, float y) {
  return PlatformHit(Trunc(x), Trunc(y), 1, 18);
}

void Walls(int p) {
  // Only the side the rider moves toward is probed: X when moving left, X plus 15 scaled pixels
  // when moving right. The speed reverses and is raised to at least 0.5 so the rider leaves the
  // wall (I -0.2 becomes 0.5, -3 becomes 3). The stepped probes then push it out by up to 10
  // pixels.
  if (Rider.I[p] < 0 && WallHit(Rider.X[p], Rider.Y[p])) {
    Rider.I[p] = Rider.I[p] > -0.5f ? 0.5f : -Rider.I[p];
    PlaySfx(SndBump);
    if (WallHit(Rider.X[p] + 4 * ScaleX, Rider.Y[p])) Rider.X[p] += 4;
    if (WallHit(Rider.X[p] + 3 * ScaleX, Rider.Y[p])) Rider.X[p] += 3;
    if (WallHit(Rider.X[p] + 2 * ScaleX, Rider.Y[p])) Rider.X[p] += 2;
    if (WallHit(Rider.X[p] + 1 * ScaleX, Rider.Y[p])) Rider.X[p] += 1;
  }
  if (Rider.I[p] > 0 && WallHit(15 * ScaleX + Rider.X[p], Rider.Y[p])) {
    Rider.I[p] = Rider.I[p] < 0.5f ? -0.5f : -Rider.I[p];
    PlaySfx(SndBump);
    if (WallHit(Rider.X[p] + 11 * ScaleX, Rider.Y[p])) Rider.X[p] -= 4;
    if (WallHit(Rider.X[p] + 12 * ScaleX, Rider.Y[p])) Rider.X[p] -= 3;
    if (WallHit(Rider.X[p] + 13 * ScaleX, Rider.Y[p])) Rider.X[p] -= 2;
    if (WallHit(Rider.X[p] + 14 * ScaleX, Rider.Y[p])) Rider.X[p] -= 1;
  }
}

}  // namespace

void ResetRiders() {
  // A fresh RiderState would drop the channels allocated at start-up, so they are saved and
  // restored; every animation timer restarts at the current clock.
  plat::Channel skid[2] = {Rider.SkidChannels[0], Rider.SkidChannels[1]};
  Rider = RiderState{};
  for (int p = 0; p < 2; ++p) {
    Rider.SkidChannels[p] = skid[p];
    Rider.AnimTime[p] = GameClock();
  }
}

void CreatePlayerState() {
  for (int p = 0; p < 2; ++p) {
    Rider.SkidChannels[p] = AllocChannel();
    Spawn.RespawnChannels[p] = AllocChannel();
  }
  ResetRiders();
}

void PlayerControl(int p) {
  int now = GameClock();
  Steer(p, now);

  // A fresh press always flaps; a held button repeats a flap only when more than 199 ms have
  // passed since the last one.
  if (ControlActive(p, CtlFlap, 0) ||
      (ControlActive(p, CtlFlap, 1) && Rider.FlapTime[p] + 199 < now)) {
    FlapWings(p, now);
  }

  // Walking and skidding run only on the ground and only with some speed.
  if (Rider.Flap[p] == 0 && Rider.I[p] != 0) {
    if (Rider.I[p] < 0) {
      WalkLeft(p, now);
    } else {
      WalkRight(p, now);
    }
  }

  // On ice a skid only brakes at half the rate.
  if (IceStage() && Rider.Skid[p] == 1) {
    // Frame 11 is a rightward rider skidding left and frame 5 the reverse, so 0.075 gives back
    // half of the 0.15 that steering or the skid brake takes each step.
    if (Rider.F[p] == 11) Rider.I[p] += 0.075f;
    if (Rider.F[p] == 5) Rider.I[p] -= 0.075f;
  }

  Gravity(p, now);
}

void PlayerWorld(int p) {
  int now = GameClock();

  // Feet: the whole mount, or only its trailing part while skidding.
  int xo = 3;
  int w = 10;
  // A skid away from the sides narrows the feet probe to 5 pixels at the trailing end: offset 2
  // when I ≤ 0, otherwise 9. A skidding rider that was falling last step had its skid sound
  // stopped, so it is started again.
  if (Rider.Skid[p] == 1 && Rider.X[p] > 0 && Rider.X[p] < 588 - Trunc(16 * ScaleX)) {
    if (Rider.Fall[p] == 1) Rider.SkidChannels[p] = PlaySfx(SndSkid);
    xo = Rider.I[p] <= 0 ? 2 : 9;
    w = 5;
  }

  bool standing = false;
  if (Rider.YI[p] >= 0) {
    int fx = Trunc(xo * ScaleX + Rider.X[p]);
    int fy = Trunc(16 * ScaleY + Rider.Y[p]);
    // Feet within the lava area, from LavaLevel down to 448 and across 0 to 588, kill the rider
    // and end the step before any landing, as does a Y at or below 189 scaled pixels.
    if (fx <= 588 && fx + w >= 0 && fy <= 448 && fy + 1 >= Arena.LavaLevel) {
      KillPlayer(p, 1);
      return;
    }
    if (Rider.Y[p] >= Trunc(189 * ScaleY)) {
      KillPlayer(p, 1);
      return;
    }
    // Landing probes the row 24 scaled pixels below Y. The rows 20 to 23 then lift a rider that
    // sank into the ledge by up to 10 pixels.
    if (PlatformHit(fx, Trunc(24 * ScaleY + Rider.Y[p]), w, 1)) {
      standing = true;
      if (PlatformHit(fx, Trunc(20 * ScaleY + Rider.Y[p]), w, 1)) Rider.Y[p] -= 4;
      if (PlatformHit(fx, Trunc(21 * ScaleY + Rider.Y[p]), w, 1)) Rider.Y[p] -= 3;
      if (PlatformHit(fx, Trunc(22 * ScaleY + Rider.Y[p]), w, 1)) Rider.Y[p] -= 2;
      if (PlatformHit(fx, Trunc(23 * ScaleY + Rider.Y[p]), w, 1)) Rider.Y[p] -= 1;
    }
    // A walking rider crosses the wrap at the sides without falling.
    if ((Rider.X[p] <= -(8 * ScaleX) || Rider.X[p] >= 580) && Rider.Flap[p] == 0) standing = true;
  } else {
    BumpHead(p);
  }

  Walls(p);

  // Clearing the flight flags lets the next Gravity call ground the rider. Unsupported, the rider
  // is marked falling and flapping so Gravity keeps pulling, and after 49 ms it shows its set's
  // gliding frame.
  if (standing) {
    Rider.Flap[p] = 0;
    Rider.Fall[p] = 0;
    Rider.FlapCount[p] = 0;
  } else {
    Rider.Fall[p] = 1;
    StopSkid(p);
    if (Rider.AnimTime[p] + 49 < now) {
      int f = Rider.F[p];
      if (f == 12 || f == 13 || f <= 5) {
        Rider.F[p] = 13;
      } else if ((f >= 6 && f <= 11) || f == 14 || f == 15) {
        Rider.F[p] = 15;
      }
    }
    Rider.Flap[p] = 1;
    if (Rider.YI[p] > 0) Rider.FlapCount[p] = 0;
  }
}

void PlayerMove(int p) {
  Rider.X[p] += Rider.I[p];
  Rider.Y[p] += Rider.YI[p];
  // Wrapping is tested only in the direction of travel: going left past -10 scaled pixels lands at
  // 574, and going right at 574 lands at -10 scaled pixels.
  if (Rider.I[p] < 0 && Rider.X[p] <= -(10 * ScaleX)) Rider.X[p] = 574;
  if (Rider.I[p] > 0 && Rider.X[p] >= 574) Rider.X[p] = -(10 * ScaleX);
}

void DrawPlayerRider(int p) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetColor(255, 255, 255);
  plat::SetScale(ScaleX, ScaleY);
  plat::DrawImage(RiderImages[p].get(), static_cast<float>(Trunc(Rider.X[p])),
                  static_cast<float>(Trunc(Rider.Y[p])), Rider.F[p]);
}
