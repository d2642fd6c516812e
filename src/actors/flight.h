// The players' riders in flight: steering, flapping, gravity, walking and
// skids; landing on ledges, bumping heads and walls, burning in the lava.
#pragma once

// Start-up: the players' sound channels, then riders at rest.
void CreatePlayerState();
// Start positions and riders at rest (the players keep their channels).
void ResetRiders();

// Steering, flapping, gravity, the walking animation and skids.
void PlayerControl(int p);
// Landing on ledges, bumping heads and walls, burning in the lava.
void PlayerWorld(int p);
// Position plus speed, and the wrap at the side edges.
void PlayerMove(int p);
// The rider image frame F at its truncated position, play scale.
void DrawPlayerRider(int p);
