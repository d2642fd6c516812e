// What each wave brings in: its roster of enemy riders, or an egg wave.
#pragma once

// Waves that open on a new stage set (lava, ice, water, space), and waves
// that open on the next stage of the same set; both fade the stage in.
bool OpensStageSet(int wave);
bool OpensNextStage(int wave);

// Fills the roster of `wave` (1..20) for the current cycle and starts its
// entries from the first: bounders, hunters and shadows in entry order, or
// the single egg-wave marker on every fifth wave.
void WaveSetup(int wave);
