#include "shell/ingame.h"

#include "actors/flight.h"
#include "actors/object.h"
#include "actors/player.h"
#include "arena/arena.h"
#include "arena/spawn.h"
#include "arena/stage.h"
#include "arena/state.h"
#include "common/clock.h"
#include "common/flow.h"
#include "common/game.h"
#include "common/sound.h"
#include "common/units.h"
#include "persist/bindings.h"
#include "platform/platform.h"
#include "present/particles.h"

namespace {

void PlayDrawingState() {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
}

void RenderObjects(int mode) {
  for (Obj& o : Objects.ObjList.Each()) {
    Objects.CurObj = &o;
    o.Render(mode);
  }
}

void RenderParticles() {
  for (Part& p : Particles.PartList.Each()) {
    Particles.CurPart = &p;
    p.Render();
  }
}

// A few riders of every rank to joust with, until the waves arrive: a new
// group comes in once the last one is gone.
void FillStandInRoster() {
  static const int kRanks[] = {0, 0, 1, 1, 2};
  Waves.RosterNext = 0;
  Waves.RosterLast = 4;
  for (int i = 0; i < 5; ++i) Waves.WaveRoster[i] = kRanks[i];
  Waves.EnemyC = 0;
  Waves.WaveStartTime = GameClock();
  Waves.SpawnTime = GameClock();
}

void BringInStandInRiders() {
  if (Waves.Wave == 999 || Waves.RosterLast != -1) return;
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kEnemyRider) return;
  }
  FillStandInRoster();
}

// Until the game-over banner arrives: three seconds after the last life was
// lost the game empties the arena and returns to the title.
void EndOverGame() {
  if (Waves.Wave != 999 || GameClock() <= Waves.WaveStartTime + 2999) return;
  ClearObjects();
  ClearParticles();
  Flow.InMenu = 1;
  plat::FlushKeys();
  plat::FlushJoy();
}

// Five ghosts of a rider thrown back by a parry, one every 50 ms.
void GhostTrail(int p) {
  if (Game.TrailActive[p] != 1 || GameClock() <= Game.TrailTime[p] + 49) return;
  if (Game.TrailCount[p] <= 4) {
    EmitParticle(static_cast<float>(Trunc(Rider.X[p])), static_cast<float>(Trunc(Rider.Y[p])),
                 Rider.F[p], Part::kAfterimage, p);
    Game.TrailCount[p] += 1;
    Game.TrailTime[p] = GameClock();
  } else {
    Game.TrailActive[p] = 0;
  }
}

void PlayerStep(int p) {
  if (Spawn.RespawnState[p] != 0) return;  // waiting for or rising out of a pad
  bool out = Game.PlayerOut[p] == 1;
  if (!out) PlayerControl(p);
  GhostTrail(p);
  if (!out) PlayerWorld(p);
  PlayerMove(p);
}

}  // namespace

void StartPause() {
  Clock.Paused = 1;
  PlaySfx(SndPause);
  plat::FlushKeys();
  plat::FlushJoy();
  Clock.PauseStart = GameClock();
  plat::PauseChannel(MusicChannel);
}

void EnterArena() {
  Game = GameState{};
  Game.Lives[0] = 4;  // five, one spent on coming in
  Game.PlayersEntered = 1;
  Waves = WaveState{};
  Spawn.RespawnState[0] = Spawn.RespawnState[1] = 0;
  Spawn.PterPresent = 0;
  Spawn.PterTime = Hazards.HazardTime = GameClock();
  ResetArena();
  ResetRiders();
  ClearObjects();
  ClearParticles();
  FillStandInRoster();
  Flow.InMenu = 0;
}

void InGameFrame() {
  PlayDrawingState();
  DrawArena();
  RenderObjects(0);

  PlayDrawingState();
  if (Game.PlayersEntered == 1) {
    for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) {
      if (Game.PlayerOut[p] != 1) PlayerRespawn(p);
    }
  }
  RenderObjects(1);
  DrawWaterOverlay();
  RenderParticles();

  PlayDrawingState();
  EndOverGame();
  if (Flow.InMenu == 1) return;

  if (Game.PlayersEntered == 1) {
    for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) PlayerStep(p);
  }
  EmitAmbient();
  SpawnEnemies();
  BringInStandInRiders();

  if (ControlActive(0, CtlStart, 0) && Waves.Wave != 999) StartPause();
}
