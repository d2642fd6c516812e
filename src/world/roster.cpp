/*
 * Gives each wave its enemy roster. Cycles 0 to 2 use fixed tables, cycle 3 and later bring a
 * growing run of shadows, and every fifth wave brings an egg marker. WaveSetup writes the ranks
 * into Waves.WaveRoster, marks the unused entries -1, sets RosterLast and resets RosterNext to the
 * first entry.
 */
#include "world/roster.h"

#include <initializer_list>

#include "world/clock.h"
#include "world/game.h"

namespace {

enum Rank { B = 0, H = 1, S = 2, kEggWave = 3 };

// The rosters of the first three cycles, by wave group.
struct CycleRosters {
  std::initializer_list<int> first, second, third, sixth, seventh, eleventh, sixteenth;
};
const CycleRosters kCycles[3] = {
    {{B, B, B},
     {B, B, B, B},
     {B, B, B, B, B},
     {B, B, B, B, B},
     {B, B, B, B, B, H},
     {B, B, B, B, B, H, H},
     {B, B, B, H, H, H, H}},
    {{B, B, H, H, H, H, S},
     {B, B, H, H, H, H, S},
     {B, B, H, H, H, H, S},
     {B, H, H, H, H, H, S},
     {B, H, H, H, H, H, S},
     {H, H, H, H, H, H, S},
     {H, H, H, H, H, S, S}},
    {{H, H, H, H, S, S, S},
     {H, H, H, H, S, S, S},
     {H, H, H, H, S, S, S},
     {H, H, H, S, S, S, S},
     {H, H, H, S, S, S, S},
     {H, H, S, S, S, S, S},
     {H, S, S, S, S, S, S}},
};

// Waves 1, 2, 3-4, 6, 7-9, 11-14 and 16 onward pick these rows. Multiples of 5 would land in rows
// too, but WaveSetup takes them as egg waves and never asks for them.
std::initializer_list<int> RosterOf(const CycleRosters& c, int wave) {
  if (wave <= 1) return c.first;
  if (wave == 2) return c.second;
  if (wave <= 4) return c.third;
  if (wave == 6) return c.sixth;
  if (wave <= 9) return c.seventh;
  if (wave <= 14) return c.eleventh;
  return c.sixteenth;
}

}  // namespace

bool OpensStageSet(int wave) {
  return wave == 1 || wave == 6 || wave == 11 || wave == 16;
}

bool OpensNextStage(int wave) {
  switch (wave) {
    case 7:
    case 9:
    case 10:
    case 12:
    case 13:
    case 15:
    case 17:
    case 18:
    case 20:
      return true;
    default:
      return false;
  }
}

void WaveSetup(int wave) {
  Waves.EnemyC = 0;
  Waves.RosterNext = 0;
  Waves.SpawnTime = GameClock();
  for (int& entry : Waves.WaveRoster) entry = -1;

  int count = 0;
  // In every cycle, a multiple of 5 gets the single kEggWave entry.
  if (wave % 5 == 0) {
    Waves.WaveRoster[count++] = kEggWave;
  } else if (Waves.WaveCycle >= 3) {
    // Shadows only, more each wave: 21 in wave 19.
    for (int i = 0; i < wave + 2 && count < 100; ++i) Waves.WaveRoster[count++] = S;
  } else {
    // A negative cycle reads as cycle 0; cycles above 2 have already taken the shadow branch.
    int cycle = Waves.WaveCycle < 0 ? 0 : Waves.WaveCycle;
    for (int rank : RosterOf(kCycles[cycle], wave)) Waves.WaveRoster[count++] = rank;
  }
  // RosterLast is the index of the last entry. For example, wave 3 in cycle 0 has five bounders,
  // so RosterLast is 4.
  Waves.RosterLast = count - 1;
}
