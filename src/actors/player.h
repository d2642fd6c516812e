// The players' riders: per-player state arrays, indexed 0 (player 1) and 1.
#pragma once

#include "platform/audio.h"

// Rider state of each player. The names are the game's own and short, so
// they live in their own namespace.
namespace Rider {
extern float X[2], Y[2];       // top-left of the rider sprite, window pixels
extern float I[2];             // horizontal speed per frame, negative = left
extern float YI[2];            // vertical speed per frame, positive = down
extern int D[2];               // steering this frame: -1 left, 0 none, 1 right
extern int F[2];               // frame of the player's rider image
extern int Flap[2];            // 1 = airborne
extern int Fall[2];            // 1 = the last world step found nothing to stand on
extern int Skid[2];            // 1 = braking against the direction of travel
extern int FlapCount[2];       // flaps since the rider last stood; 0 = next flap takes off
extern int FlapTime[2];        // game clock ms of the last flap (auto-repeat)
extern int FlapRepeatTime[2];  // game clock ms of the last extra lift while rising
extern int AnimTime[2];        // game clock ms of the last animation step
extern int StepToggle[2];      // alternates the two footstep sounds
}  // namespace Rider

extern plat::Channel SkidChannels[2];
extern plat::Channel RespawnChannels[2];

// Start-up values of every per-player array (channels included).
void CreatePlayerState();
// Start positions and a rider at rest, as at start-up.
void ResetRiders();

// Steering, flapping, gravity, the walking animation and skids.
void PlayerControl(int p);
// Landing on ledges, bumping heads and walls, burning in the lava.
void PlayerWorld(int p);
// Position plus speed, and the wrap at the side edges.
void PlayerMove(int p);
// The rider image frame F at its truncated position, play scale.
void DrawPlayerRider(int p);
