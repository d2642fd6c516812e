// The arena: the stage picture on show (which is also where the ledges are),
// the lava pools, the world shake, the water overlay and what the stages emit.
#pragma once

// Arena state. A new game resets the first group (ResetArena); the rest keep
// their values across games.
extern int WorldFrame;   // stage: frame of WorldImage drawn and collided with, 0..13
extern int LavaLevel;    // window Y of the lava surface: 434 at rest, 418, 402
extern int LavaBob;      // 0..-3, added to LavaLevel when drawing
extern int LavaBobDir;   // 0 sinking, 1 rising back
extern int LavaBobTime;  // game clock ms of the last bob step

extern float WorldFadeOut;  // alpha of the outgoing stage during a stage change
extern float WorldFadeIn;   // alpha of the incoming stage
extern int ShakeCount;      // -1 no shake, else shake steps taken (0..5)
extern int ShakeDir;        // 0 up, 1 down, 2 left, 3 right
extern int ShakeTime;       // game clock ms of the last shake step
extern int WaterFrame;      // frame of the water overlay, 0..2
extern int WaterTime;       // game clock ms of the last water frame step

// Start-up values of every arena global.
void CreateArenaState();
// What a new game resets: stage 0, lava at rest, bob from the top.
void ResetArena();

// True when the w x h box (logical pixels, under the scale in force) with its
// top-left corner at window (x, y) touches a solid pixel of the stage on show.
bool PlatformHit(float x, float y, float w, float h);

// Stars, lava, the stage picture(s) with their fades and the shake.
void DrawArena();
// The lava pools and their bob (called by DrawArena).
void DrawLava();
// The water stages' overlay and the spray rising off the pools.
void DrawWaterOverlay();
// Per-frame emissions of the stage set: embers, snow, rain and the hazards.
void EmitAmbient();
// Shakes the stage picture by a pixel for six steps.
void StartShake();
