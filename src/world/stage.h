// The stage on show as ground: its opaque pixels are the ledges. And the
// world shake that some hazards start.
#pragma once

// What a new game resets: stage 0, lava at rest, the bob from the top.
void ResetArena();

// True when the w x h box (logical pixels, under the scale in force) with its
// top-left corner at window (x, y) touches a solid pixel of the stage on show.
bool PlatformHit(float x, float y, float w, float h);

// True while shapes are placed at the play scale, unturned.
bool AtPlayScale();

namespace plat {
struct Image;
}
// True when the frame drawn at window (x, y) under the drawing state in force
// shares a solid pixel with the stage on show.
bool StageTouches(const plat::Image* image, float x, float y, int frame);

// False only when no solid pixel of the stage on show, drawn at the play
// scale, lies near the window box (x, y, w, h): a quick answer for the open
// sky, where most tests fall, before the exact one.
bool StageSolidNear(float x, float y, float w, float h);

// Shakes the stage picture by a pixel for six steps.
void StartShake();
