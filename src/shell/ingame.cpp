#include "shell/ingame.h"

#include "actors/clash.h"
#include "actors/flight.h"
#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "persist/bindings.h"
#include "platform/platform.h"
#include "present/debug.h"
#include "present/hud.h"
#include "present/particles.h"
#include "rules/arena.h"
#include "rules/spawn.h"
#include "rules/waves.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/object.h"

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

// The riders come in one second into the first wave of a game, each player
// spending a life on it; after that this brings riders back onto the pads.
void PlayerEntry() {
  int t = GameClock();
  bool due =
      t > Waves.WaveStartTime + 999 || Waves.Wave > 1 || (Waves.Wave == 1 && Waves.WaveCycle > 0);
  if (!due) return;
  if (Game.PlayersEntered == 0) {
    PlaySfx(SndSpawn);
    Game.Lives[0] -= 1;
    Game.PlayersEntered = 1;
    if (Game.TwoPlayers == 1) {
      Game.Lives[1] -= 1;
      plat::FlushJoy();
    }
    plat::FlushKeys();
    plat::FlushJoy();
    return;
  }
  for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) {
    if (Game.PlayerOut[p] != 1) PlayerRespawn(p);
  }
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

// A player who is out comes back on a life of the partner's, through the
// normal respawn (its death is spent where an out player is parked).
void ReEnter(int p) {
  int q = 1 - p;
  Game.Lives[q] -= 1;
  Game.Lives[p] += 1;
  Game.PlayerOut[p] = 0;
  KillPlayer(p, 0);
}

// Start: re-entry of a player who is out, else a pause.
void StartControl() {
  bool one = ControlActive(0, CtlStart, 0);
  bool two = Game.TwoPlayers == 1 && ControlActive(1, CtlStart, 0);
  if (Game.TwoPlayers == 1) {
    if (two && one && Game.PlayerOut[0] == 1 && Game.Lives[1] >= 1) {
      ReEnter(0);
      return;
    }
    if (two && Game.PlayerOut[1] == 1 && Game.Lives[0] >= 1) {
      ReEnter(1);
      return;
    }
    if (one && !two && Game.PlayerOut[0] == 1 && Game.Lives[1] >= 1) {
      ReEnter(0);
      return;
    }
  }
  // No pause while the game-over banner shows.
  if ((one || two) && Waves.Wave != 999) StartPause();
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

void InGameFrame() {
  PlayDrawingState();
  DrawArena();
  RenderObjects(0);

  PlayDrawingState();
  PlayerEntry();
  RenderObjects(1);
  DrawWaterOverlay();
  RenderParticles();

  PlayDrawingState();
  DrawScore(0);
  if (Game.TwoPlayers == 1) DrawScore(1);
  DrawWaveBanner();
  if (Flow.DebugMode == 1) DrawDebugOverlay();

  PlayDrawingState();
  if (Game.PlayersEntered == 1) {
    for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) PlayerStep(p);
  }
  EmitAmbient();
  SpawnEnemies();
  SpawnPter();
  WaveStep();

  if (Flow.InMenu == 1) {
    // The game is over: nothing held through it acts on the front end.
    plat::FlushKeys();
    plat::FlushJoy();
    Flow.CheatOn = 0;
    return;
  }
  StartControl();
}
