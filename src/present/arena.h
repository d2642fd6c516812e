// The arena drawn each frame: the star field, the lava pools, the stage
// picture(s) with their fades and the shake, and the water overlay.
#pragma once

// Stars, lava, the stage picture(s) with their fades and the shake.
void DrawArena();
// The lava pools at their bob (called by DrawArena).
void DrawLava();
// The water stages' overlay.
void DrawWaterOverlay();
// Whether the stars show: on the space stages and while they give way.
bool StarsShow();
