// The arena's hazards: lava embers rising out of the pools, the flames that
// burn the bottom bridges in wave 3, fire sparks (lava stages), icicles (ice
// stages), rolling rocks (water stages) and comets (space stages). Each is an
// Obj that moves and draws itself in object pass 1; sparks, icicles, rocks and
// comets kill the first rider they touch.
#pragma once

struct Obj;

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

// The object pass 1 cases of the hazard kinds.
void RenderEmber(Obj& o);
void RenderLavaFlame(Obj& o);
void RenderFireSpark(Obj& o);
void RenderRock(Obj& o);
void RenderIcicle(Obj& o);
void RenderComet(Obj& o);
