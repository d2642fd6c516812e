#include "shell/digest.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "common/flow.h"
#include "common/looks.h"
#include "persist/hiscore.h"
#include "platform/system.h"
#include "present/decor.h"
#include "present/particles.h"
#include "present/stars.h"
#include "world/game.h"

namespace {

// FNV-1a over the values' bytes; floats by their bit patterns.
class Hasher {
 public:
  template <class T>
  Hasher& Add(const T& value) {
    static_assert(std::is_arithmetic_v<T>, "numbers only");
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ULL;
    return *this;
  }
  template <class T, size_t N>
  Hasher& Add(const T (&values)[N]) {
    for (const T& v : values) Add(v);
    return *this;
  }
  Hasher& Text(const std::string& text) {
    Add(text.size());
    for (char c : text) Add(c);
    return *this;
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void AddObject(Hasher& h, const Obj& o) {
  h.Add(o.X).Add(o.Y).Add(o.A).Add(o.ID).Add(o.R).Add(o.S).Add(o.C).Add(o.Alp).Add(o.D);
  h.Add(o.HC).Add(o.HC2).Add(o.C2).Add(o.S2).Add(o.T).Add(o.F).Add(o.YI).Add(o.XI).Add(o.Targ);
}

void AddParticle(Hasher& h, const Part& p) {
  h.Add(p.X).Add(p.Y).Add(p.A).Add(p.ID).Add(p.R).Add(p.S).Add(p.C).Add(p.Alp).Add(p.D);
  h.Add(p.HC).Add(p.HC2).Add(p.C2).Add(p.S2).Add(p.T).Add(p.F).Add(p.YI).Add(p.Iner).Add(p.Rot);
}

// The parts of a digest, in the order GameDigest has always taken them.
void AddClock(Hasher& h) {
  h.Add(Clock.ClockLastTick).Add(Clock.ClockAccum).Add(Clock.Paused).Add(Clock.PauseStart);
  h.Add(Clock.PausedTotal);
}

void AddFrontEnd(Hasher& h) {
  h.Add(Flow.InMenu).Add(Flow.MenuScreen).Add(Flow.MenuCursor).Add(Flow.MenuPlayer);
  h.Add(Flow.ColorSlot).Add(Flow.SelX).Add(Flow.SelY).Add(Flow.PickedColor).Add(Flow.ShowNetBoard);
  h.Add(Flow.CheatOn).Add(Flow.PracticeOn).Add(Flow.ReturnGuard).Text(Flow.CheatInput);
  h.Add(Flow.VertLatch1).Add(Flow.HorzLatch1).Add(Flow.VertLatch2).Add(Flow.HorzLatch2);
  h.Add(Flow.NetScroll).Text(Flow.EntryName).Add(Flow.EntryLetter).Add(Flow.EntryRank);
  h.Add(Flow.HiMarkA).Add(Flow.HiMarkB).Add(HiTable.HiScores).Add(HiTable.HiQualify);
  for (const std::string& name : HiTable.HiNames) h.Text(name);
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
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID != Obj::kEmber) AddObject(h, o);
  }
  h.Add(Random.Game.state);
}

}  // namespace

uint64_t GameDigest() {
  Hasher h;
  AddClock(h);
  AddFrontEnd(h);
  AddPlay(h);
  return h.Value();
}

uint64_t PlayDigest() {
  Hasher h;
  AddClock(h);
  AddPlay(h);
  return h.Value();
}

uint64_t FullDigest() {
  Hasher h;
  h.Add(GameDigest());
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kEmber) AddObject(h, o);
  }
  h.Add(Objects.ObjCount).Add(Particles.PartCount);
  for (Part& p : Particles.PartList.Each()) AddParticle(h, p);
  for (const Star& s : StarField)
    h.Add(s.x).Add(s.y).Add(s.xPos).Add(s.yPos).Add(s.zPos).Add(s.fade);
  h.Add(Decor.ChampFrame).Add(Decor.ChampAnimTime).Add(Decor.BorderPhase).Add(Decor.BorderTime);
  h.Add(Flow.AxisAngle);
  h.Add(Flow.FpsTimer).Add(Flow.FpsCount).Add(Flow.FpsShown).Add(Flow.StarSpeed);
  // How the game is shown: a window or the full screen, the filter, the CRT
  // level, the debug view.
  h.Add(Flow.Windowed).Add(Flow.FilterInUse).Add(Flow.CrtLevel).Add(Flow.DebugMode);
  h.Add(Arena.ShakeDir);
  h.Add(Random.Cosmetic.state).Add(LooksState());
  return h.Value();
}
