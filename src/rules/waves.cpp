#include "rules/waves.h"

#include "common/settings.h"
#include "common/units.h"
#include "rules/hazards.h"
#include "world/clock.h"
#include "world/events.h"
#include "world/game.h"
#include "world/object.h"
#include "world/roster.h"

namespace {

constexpr int kLavaAtRest = 434;  // int(217 x ScaleY)
constexpr int kLavaHigh = 418;    // int(209 x ScaleY), after wave 2
constexpr int kLavaHigher = 402;  // int(201 x ScaleY), after wave 3

// The song of each stage set, and of the set before it.
int SongOfSet(int wave) {
  return wave == 6 ? 2 : wave == 11 ? 3 : wave == 16 ? 4 : 1;
}
int SongBefore(int wave) {
  return wave == 6 ? 1 : wave == 11 ? 2 : wave == 16 ? 3 : 4;
}
// The song changes: the music follows CurrentSong from its start.
void PlaySong(int n) {
  Waves.CurrentSong = n;
}

// One step of the music's cross-fade towards the new stage set's song. The
// music follows the fade's state and volume as the presentation plays it.
void MusicStep(int wave) {
  int rulesVolume = MusicVolumeOfRules();
  if (rulesVolume <= 0) return;
  float full = rulesVolume * 0.1f;
  int target = SongOfSet(wave);
  switch (Waves.MusicFadeState) {
    case -1:
      if (Waves.CurrentSong == SongBefore(wave)) {
        Waves.MusicFadeState = 0;
        Waves.MusicFadeVol = full;
      }
      break;
    case 0:
      if (Waves.MusicFadeVol > 0) {
        Waves.MusicFadeVol -= full / 47.5f;
      } else {
        Waves.MusicFadeVol = 0;
        Waves.MusicFadeState = 1;
      }
      break;
    case 1:
      PlaySong(target);
      Waves.MusicFadeState = 2;
      break;
    case 2:
      if (static_cast<int>(Waves.MusicFadeVol * 10) < rulesVolume) {
        Waves.MusicFadeVol += full / 47.5f;
      } else {
        Waves.MusicFadeState = 3;
      }
      break;
    case 3:
      Waves.MusicFadeState = -1;
      break;
    default:
      break;
  }
}

// The music at the end of a fade: the new set's song at full volume, whether
// or not the cross-fade got there.
void SettleMusic(int wave) {
  int target = SongOfSet(wave);
  if (Waves.CurrentSong != target) PlaySong(target);
  Waves.MusicFadeState = -1;
}

void EndTransition(int now) {
  Waves.WaveTransition = 0;
  Waves.WaveStartTime = now;
  Waves.SpawnTime = now;
  WaveSetup(Waves.Wave);
}

// The stage's end of a fade, by the wave that comes.
void FadeEnded(int now) {
  int wave = Waves.Wave;
  if (OpensStageSet(wave)) SettleMusic(wave);
  switch (wave) {
    case 6:
      Arena.WorldFrame = 2;
      Hazards.LastIcicleSpot = -1;
      for (Obj& o : Objects.ObjList.Each()) {
        if (o.ID == Obj::kEmber) RemoveObj(&o);  // no lava on the ice
      }
      break;
    case 1:
      Arena.WorldFrame = 0;
      break;
    case 11:
      Arena.WorldFrame = 6;
      EmitEvent(Event::kMeltSnow);
      break;
    case 16:
      Arena.WorldFrame = 10;
      EmitEvent(Event::kSeedStars);
      break;
    default:
      Arena.WorldFrame += 1;
      break;
  }
  EndTransition(now);
}

// One step of a stage fade every 15 ms, carrying the music when the stage
// set changes.
void FadeStep(int now) {
  if (!(Waves.TransitionTime + 14 < now)) return;
  if (Arena.WorldFadeOut <= 0) {
    Arena.WorldFadeOut = 0;
    Arena.WorldFadeIn = 1;
    FadeEnded(now);
    return;
  }
  Arena.WorldFadeOut -= 0.01f;
  Arena.WorldFadeIn = Arena.WorldFadeIn < 1 ? Arena.WorldFadeIn + 0.01f : 1.0f;
  int wave = Waves.Wave;
  if (OpensStageSet(wave)) MusicStep(wave);
  Waves.TransitionTime = now;
}

void TransitionStep(int now) {
  Hazards.HazardTime = now;
  switch (Waves.Wave) {
    case 2:
      if (Waves.TransitionTime + 249 < now) {
        if (Arena.LavaLevel > kLavaHigh) {
          Arena.LavaLevel -= 1;
        } else {
          EndTransition(now);
        }
        Waves.TransitionTime = now;
      }
      break;
    case 3:
      if (Waves.TransitionTime + 249 < now) {
        if (Arena.LavaLevel > kLavaHigher) {
          Arena.LavaLevel -= 1;
        } else {
          Waves.WaveTransition = 2;
          CreateBridgeFlames();  // they end the transition when the bridges are gone
        }
        Waves.TransitionTime = now;
      }
      break;
    case 6:
      // The lava sinks back first, then the stage fades to ice.
      if (Arena.LavaLevel < kLavaAtRest) {
        if (Waves.TransitionTime + 149 < now) {
          Arena.LavaLevel += 1;
          Waves.TransitionTime = now;
        }
      } else {
        FadeStep(now);
      }
      break;
    case 1:
    case 11:
    case 16:
      Arena.LavaLevel = kLavaAtRest;
      FadeStep(now);
      break;
    default:
      FadeStep(now);
      break;
  }
}

// The pterodactyl, rocks and comets keep a wave going too, but only riders
// and eggs are enemies left to fight.
bool KeepsTheWaveAlive(const Obj& o) {
  return o.ID == Obj::kPter || o.ID == Obj::kRock || o.ID == Obj::kComet;
}

}  // namespace

int MusicVolumeOfRules() {
  return Rules.MusicVolume >= 0 ? Rules.MusicVolume : Settings.MusicVolume;
}

void JumpToWave(int wave, int cycle) {
  int now = GameClock();
  wave = wave < 1 ? 1 : wave > 20 ? 20 : wave;
  // The stage the wave is fought on: one on for every stage change before
  // it, the bridges burning in wave 3 among them.
  int stage = 0;
  for (int w = 2; w <= wave; ++w) stage += OpensStageSet(w) || OpensNextStage(w) || w == 3;
  ClearObjects();
  Waves.Wave = wave;
  Waves.WaveCycle = cycle < 0 ? 0 : cycle;
  Waves.WaveTransition = 0;
  Waves.WaveStartTime = now;
  Arena.WorldFrame = stage;
  Arena.LavaLevel = wave == 2 ? kLavaHigh : wave >= 3 && wave <= 5 ? kLavaHigher : kLavaAtRest;
  Arena.WorldFadeOut = 0;
  Arena.WorldFadeIn = 1;
  int song = wave <= 5 ? 1 : wave <= 10 ? 2 : wave <= 15 ? 3 : 4;
  if (Waves.CurrentSong != song) PlaySong(song);
  Waves.MusicFadeState = -1;
  EmitEvent(Event::kSeedStars);
  Hazards.LastIcicleSpot = -1;
  Hazards.HazardTime = now;
  Spawn.PterPresent = 0;
  Spawn.PterTime = now;
  WaveSetup(wave);
}

void WaveStep() {
  int now = GameClock();
  Waves.EnemiesLeft = 0;
  bool alive = false;
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kEnemyRider || o.ID == Obj::kEgg) {
      Waves.EnemiesLeft = 1;
      break;
    }
    alive = alive || KeepsTheWaveAlive(o);
  }
  if (Waves.EnemiesLeft == 1 || alive || Waves.WaveTransition != 0) {
    if (Waves.WaveTransition == 1) TransitionStep(now);
    return;
  }

  // Nothing alive: the wave is over, but never in its first five seconds.
  if (now - Waves.WaveStartTime < 5000) return;
  int old = Waves.Wave;
  bool transition;
  if (Waves.Wave >= 20) {
    Waves.WaveCycle += 1;
    Waves.Wave = 1;
    transition = true;
  } else {
    Waves.Wave += 1;
    transition = old == 1 || old == 2 || OpensStageSet(Waves.Wave) || OpensNextStage(Waves.Wave);
  }

  if (transition) {
    Waves.WaveTransition = 1;
    Waves.TransitionTime = now;
    if (OpensStageSet(Waves.Wave) || OpensNextStage(Waves.Wave)) {
      Arena.WorldFadeOut = 1;
      Arena.WorldFadeIn = 0;
    }
    if (Waves.Wave == 6) {
      for (Obj& o : Objects.ObjList.Each()) {
        if (o.ID == Obj::kLavaFlame) o.A = 2;  // the bridge flames fade out
      }
    }
    if (Waves.Wave == 1) EmitEvent(Event::kFadeStars);
  } else {
    Waves.WaveStartTime = now;
    WaveSetup(Waves.Wave);
  }

  // Every wave change.
  for (int p = 0; p < 2; ++p) Game.EggChain[p] = Game.EggAirCount[p] = 0;
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kPter) RemoveObj(&o);
  }
  HazardsAtWaveChange();
  Spawn.PterPresent = 0;
  Spawn.PterTime = now;
  Hazards.HazardTime = now;
  if (transition) TransitionStep(now);
}
