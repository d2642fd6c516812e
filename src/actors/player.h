// The players' riders: per-player state arrays, indexed 0 (player 1) and 1.
// The riders are not objects; objects see them through these arrays.
#pragma once

#include "common/units.h"
#include "platform/audio.h"

struct RiderState {
  float X[2] = {80 * ScaleX, 160 * ScaleX};  // top-left of the rider sprite, window pixels
  float Y[2] = {165 * ScaleY, 165 * ScaleY};
  float I[2] = {};             // horizontal speed per frame, negative = left
  float YI[2] = {};            // vertical speed per frame, positive = down
  int D[2] = {};               // steering this frame: -1 left, 0 none, 1 right
  int F[2] = {};               // frame of the player's rider image
  int Flap[2] = {};            // 1 = airborne
  int Fall[2] = {};            // 1 = the last world step found nothing to stand on
  int Skid[2] = {};            // 1 = braking against the direction of travel
  int FlapCount[2] = {};       // flaps since the rider last stood; 0 = next flap takes off
  int FlapTime[2] = {};        // game clock ms of the last flap (auto-repeat)
  int FlapRepeatTime[2] = {};  // game clock ms of the last extra lift while rising
  int AnimTime[2] = {};        // game clock ms of the last animation step
  int StepToggle[2] = {};      // alternates the two footstep sounds
  plat::Channel SkidChannels[2] = {};
};
inline RiderState Rider;
