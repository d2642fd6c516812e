// The arena's own motion each step, and what the stage sets give off: the
// lava pools' bob, the stage's shake, the water overlay's frames, and the
// embers, snow, rain, spray and hazards of each set. How the arena is drawn
// is the presentation's (present/arena.h).
#pragma once

// Before the objects move: the lava's bob (lava stages) and the shake.
void ArenaStep();
// After the objects of pass 1: the water overlay's frame and the spray
// rising off the pools (water stages).
void WaterStep();
// After the players: embers, snow and rain, and the hazards of the wave.
void EmitAmbient();

// The stages changing from one set to the next, or within a set, during a
// transition: the drawing fades them, the shake waits.
bool StageSetChange();
bool ChangeWithinSet();
// The water overlay shows on the water stages and fades in as they come.
bool WaterShows();
