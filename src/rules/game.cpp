#include "rules/game.h"

#include "actors/clash.h"
#include "actors/flight.h"
#include "actors/kinds.h"
#include "common/flow.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "rules/arena.h"
#include "rules/spawn.h"
#include "rules/waves.h"
#include "world/clock.h"
#include "world/controls.h"
#include "world/events.h"
#include "world/game.h"
#include "world/input.h"
#include "world/object.h"
#include "world/roster.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

// Collisions are placed as the play area is drawn in a window: at its
// origin, at the play scale, unturned, whatever the last frame was drawn
// with.
void PlayTransform() {
  plat::SetOrigin(0, 0);
  plat::SetRotation(0);
  plat::SetScale(ScaleX, ScaleY);
}

void UpdateObjects(int pass) {
  for (Obj& o : Objects.ObjList.Each()) {
    Objects.CurObj = RecordList<Obj>::PlaceOf(&o);
    UpdateObject(o, pass);
  }
}

// The riders come in one second into the first wave of a game, each player
// spending a life on it; after that this brings riders back onto the pads.
void PlayerEntry() {
  if (!PlayersDue()) return;
  if (Game.PlayersEntered == 0) {
    PlaySfx(SndSpawn);
    Game.Lives[0] -= 1;
    Game.PlayersEntered = 1;
    if (Game.TwoPlayers == 1) Game.Lives[1] -= 1;
    FlushControls();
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
                 Rider.F[p], Particle::kAfterimage, p);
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

void NewGame(int twoPlayers) {
  int now = GameClock();
  Flow.InMenu = 0;
  Hazards.LastIcicleSpot = -1;
  Waves.WaveCycle = 0;
  Game = GameState{};
  Game.TwoPlayers = twoPlayers == 1 ? 1 : 0;

  ResetRiders();
  Rider.F[0] = 0;
  Rider.F[1] = 6;
  for (int p = 0; p < 2; ++p) {
    Game.Lives[p] = Flow.CheatOn == 1 ? 10 : 5;
    Spawn.RespawnState[p] = 0;
  }

  ResetArena();
  Waves.Wave = 1;
  Waves.WaveTransition = 0;
  Waves.WaveStartTime = now;
  Clock.Paused = 0;
  Spawn.PterPresent = 0;
  Spawn.PterTime = now;
  Hazards.HazardTime = now;

  Waves.CurrentSong = 1;  // song 1 plays on from the title
  Waves.MusicFadeState = -1;
  EmitEvent(Event::kSeedStars);
  WaveSetup(1);
}

bool BannerStep() {
  int now = GameClock();
  int start = Waves.WaveStartTime;
  if (start + 999 < now && now <= start + 3000) {
    if (Waves.Wave == 999) return true;
    Spawn.PterPresent = 0;
    Spawn.PterTime = now;
    Hazards.HazardTime = now;
    return true;
  }
  if (Waves.Wave != 999 || now <= start + 2999) return true;
  EndGame();
  return false;
}

void EndGame() {
  ClearObjects();
  EmitEvent(Event::kClearParticles);
  Waves.CurrentSong = 1;
}

bool PlayersDue() {
  int t = GameClock();
  return t > Waves.WaveStartTime + 999 || Waves.Wave > 1 ||
         (Waves.Wave == 1 && Waves.WaveCycle > 0);
}

void StartPause() {
  Clock.Paused = 1;
  PlaySfx(SndPause);
  FlushControls();
  Clock.PauseStart = GameClock();
}

void EndPause() {
  PlaySfx(SndPause);
  Clock.Paused = 0;
  Clock.PausedTotal += GameClock() - Clock.PauseStart;
}

bool StepGame(const FrameInput& input) {
  TheGame.Step += 1;
  BeginStepEvents(TheGame.Step);
  TakeInput(input);
  if (Clock.Paused == 1) {
    // Both are read, so that neither keeps its press for after the pause.
    bool one = ControlActive(0, CtlStart, 0);
    bool two = ControlActive(1, CtlStart, 0) && Game.TwoPlayers == 1;
    if (one || two) EndPause();
    Events.step = 0;
    return true;
  }
  PlayTransform();

  ArenaStep();
  UpdateObjects(0);
  PlayerEntry();
  UpdateObjects(1);
  WaterStep();
  bool going = BannerStep();
  if (Game.PlayersEntered == 1) {
    for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) PlayerStep(p);
  }
  EmitAmbient();
  SpawnEnemies();
  SpawnPter();
  WaveStep();
  // A game that is over takes no Start: nothing held through it acts on the
  // front end.
  if (going) {
    StartControl();
  } else {
    FlushControls();
  }
  Events.step = 0;
  return going;
}
