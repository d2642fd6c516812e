// The arena's hazards: lava embers, bridge flames, fire sparks, rolling
// rocks, icicles and comets. Their own behaviour arrives with the hazard
// waves; until then each kind draws its first frame where it was made and
// the spawners make nothing.
#pragma once

struct Obj;

// Spawners, called by the ambient step in their waves.
void CreateLavaEmber();
void SpawnSpark(int colourRow);
void SpawnIcicle();
void SpawnRock();
void SpawnComet();

// At every wave change: fire sparks die out and icicles drop.
void HazardsAtWaveChange();
// When the lava has risen in wave 3, flames burn the two bottom bridges and
// then end the wave's transition. Until the flames arrive the bridges go at
// once: the stage without them, and the wave set up.
void CreateBridgeFlames();

// The object pass 1 cases of the hazard kinds.
void RenderEmber(Obj& o);
void RenderLavaFlame(Obj& o);
void RenderFireSpark(Obj& o);
void RenderRock(Obj& o);
void RenderIcicle(Obj& o);
void RenderComet(Obj& o);
