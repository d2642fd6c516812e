// When the arena's hazards come: lava embers rising out of the pools, the
// flames that burn the bottom bridges in wave 3, fire sparks (lava stages),
// icicles (ice stages), rolling rocks (water stages) and comets (space
// stages). The hazards themselves are objects (actors/hazards.h).
#pragma once

// Spawners, called once a frame by the ambient step in their waves; each
// decides itself whether a hazard is due. The ember is looks only.
void CreateLavaEmber();
void SpawnSpark(int colourRow);
void SpawnIcicle();
void SpawnRock();
void SpawnComet();

// At every wave change: fire sparks die out and icicles drop.
void HazardsAtWaveChange();
// When the lava has risen in wave 3: two flames come in from the screen edges
// burning the bottom bridges. The first to reach its place in a lava pool
// ends the wave's transition (the stage without bridges, the wave set up).
void CreateBridgeFlames();
