/*
 * Feeds the game's state into an FNV-1a Hasher one field at a time. AddClock adds the clock's
 * counters, and AddPlay adds the play's parts, its objects and the game generator. PlayDigest
 * hashes the clock first, then the play. The order of the Add calls is part of every value, so
 * reordering or adding a field changes all digests.
 */
#include "world/digest.h"

#include "world/game.h"

void AddObject(Hasher& h, const Obj& o) {
  h.Add(o.X).Add(o.Y).Add(o.A).Add(o.ID).Add(o.R).Add(o.S).Add(o.C).Add(o.Alp).Add(o.D);
  h.Add(o.HC).Add(o.HC2).Add(o.C2).Add(o.S2).Add(o.T).Add(o.F).Add(o.YI).Add(o.XI).Add(o.Targ);
}

void AddClock(Hasher& h) {
  h.Add(Clock.ClockLastTick).Add(Clock.ClockAccum).Add(Clock.Paused).Add(Clock.PauseStart);
  h.Add(Clock.PausedTotal);
}

void AddPlay(Hasher& h) {
  h.Add(Game.TwoPlayers).Add(Game.PlayersEntered).Add(Game.PlayerOut).Add(Game.Lives);
  h.Add(Game.Scores).Add(Game.TrailActive).Add(Game.TrailTime).Add(Game.TrailCount);
  h.Add(Game.EggChain).Add(Game.EggAirCount);
  h.Add(Rider.X).Add(Rider.Y).Add(Rider.I).Add(Rider.YI).Add(Rider.D).Add(Rider.F);
  h.Add(Rider.Flap).Add(Rider.Fall).Add(Rider.Skid).Add(Rider.FlapCount).Add(Rider.FlapTime);
  h.Add(Rider.FlapRepeatTime).Add(Rider.AnimTime).Add(Rider.StepToggle);
  h.Add(Arena.WorldFrame).Add(Arena.LavaLevel).Add(Arena.LavaBob).Add(Arena.LavaBobDir);
  h.Add(Arena.LavaBobTime).Add(Arena.WorldFadeOut).Add(Arena.WorldFadeIn).Add(Arena.ShakeCount);
  h.Add(Arena.ShakeTime).Add(Arena.WaterFrame).Add(Arena.WaterTime);
  h.Add(Waves.Wave).Add(Waves.WaveCycle).Add(Waves.WaveTransition).Add(Waves.WaveStartTime);
  h.Add(Waves.TransitionTime).Add(Waves.WaveRoster).Add(Waves.RosterLast).Add(Waves.RosterNext);
  h.Add(Waves.EnemyC).Add(Waves.SpawnTime).Add(Waves.EnemiesLeft).Add(Waves.CurrentSong);
  h.Add(Waves.MusicFadeState).Add(Waves.MusicFadeVol);
  h.Add(Spawn.RespawnState).Add(Spawn.RespawnTime).Add(Spawn.RiseStep).Add(Spawn.PterPresent);
  h.Add(Spawn.PterTime);
  h.Add(Hazards.HazardTime).Add(Hazards.LastIcicleSpot);
  h.Add(Objects.RiderSeq);
  // Objects go in list order, and embers are skipped so that decorations never change the digest.
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID != Obj::kEmber) AddObject(h, o);
  }
  // Only the game generator is hashed; the cosmetic generator stays out, as looks must not change
  // a digest.
  h.Add(Random.Game.state);
}

uint64_t PlayDigest() {
  Hasher h;
  AddClock(h);
  AddPlay(h);
  return h.Value();
}
