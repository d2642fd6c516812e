// The arena drawn each frame: the stage picture(s) with their fades and the
// shake, the lava pools, the water overlay, and what the stages emit.
#pragma once

// Stars, lava, the stage picture(s) with their fades and the shake.
void DrawArena();
// The lava pools and their bob (called by DrawArena).
void DrawLava();
// The water stages' overlay and the spray rising off the pools.
void DrawWaterOverlay();
// Per-frame emissions of the stage set: embers, snow, rain and the hazards.
void EmitAmbient();
