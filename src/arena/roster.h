// What each wave brings in: its roster of enemy riders, or an egg wave.
#pragma once

// Fills the roster of `wave` (1..20) for the current cycle and starts its
// entries from the first: bounders, hunters and shadows in entry order, or
// the single egg-wave marker on every fifth wave.
void WaveSetup(int wave);
