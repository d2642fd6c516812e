/*
 * Brings actors into the arena each frame: enemy riders come in one at a time at random entry
 * points in the order of the wave's roster, each with a warp flash and the pad sound, or an egg
 * wave lays its seven eggs at fixed spots. A pterodactyl is sent at a player's height once its
 * period has passed since Spawn.PterTime. A player's respawn is a small state machine in
 * Spawn.RespawnState: 1 waits, 2 raises the rider out of a pad, 3 stands it there until the
 * respawn sound ends, 0 is in play. DrawRespawningRider reads the same state, so the two must
 * agree on what each value means.
 */
#include "rules/spawn.h"

#include "collide/collide.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "world/clock.h"
#include "world/controls.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/random.h"
#include "world/sound.h"

namespace {

// Where the eggs of an egg wave are laid, in logical pixels.
constexpr float kEggSpots[7][2] = {{16.5f, 57.5f}, {88, 65.5f},  {136, 65.5f}, {120.5f, 129.5f},
                                   {233, 113.5f},  {64, 181.5f}, {144, 181.5f}};

// Stages whose ledge under entry point 1 is missing.
bool NoEntryOne(int stage) {
  // Keyed by Arena.WorldFrame; SpawnEnemies redraws entry 1 on these stages.
  switch (stage) {
    case 2:
    case 3:
    case 4:
    case 8:
    case 10:
    case 11:
    case 12:
      return true;
    default:
      return false;
  }
}

// The flash sits 9 pixels left of the point and int(32 x ScaleY) above it.
void AddWarpFlash(float x, float y) {
  Objects.ObjList.Append(
      Obj::Create(x - 9, y - static_cast<int>(32 * ScaleY), 0, Obj::kWarpFlash, 0, 0));
}

// Glow uses the light blend at 0.99 alpha only in a two-player game while the two riders' images
// overlap; blend and alpha are put back afterwards so later draws are not lit.
void DrawRider(int p, bool glowWhenTouching) {
  float x = static_cast<float>(Trunc(Rider.X[p])), y = static_cast<float>(Trunc(Rider.Y[p]));
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  int q = 1 - p;
  bool glow = glowWhenTouching && Game.TwoPlayers == 1 &&
              collide::ImagesTouch(RiderImages[p].get(), x, y, Rider.F[p], RiderImages[q].get(),
                                   static_cast<float>(Trunc(Rider.X[q])),
                                   static_cast<float>(Trunc(Rider.Y[q])), Rider.F[q]);
  plat::SetBlend(glow ? plat::LIGHTBLEND : plat::ALPHABLEND);
  plat::SetAlpha(glow ? 0.99f : 1.0f);
  plat::DrawImage(RiderImages[p].get(), x, y, Rider.F[p]);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
}

// So that no key held through the respawn acts at once.
void FlushPlayerInput() {
  FlushControls();
}

}  // namespace

void SpawnEnemies() {
  bool lost = Game.TwoPlayers == 1 ? Game.PlayerOut[0] == 1 && Game.PlayerOut[1] == 1
                                   : Game.PlayerOut[0] == 1;
  if (lost) return;
  int now = GameClock();
  // Example: in a wave that started at 10000 ms, the first rider can come at 13000 at the
  // earliest, and each later one at least 750 ms after the one before.
  if (!(now > Waves.WaveStartTime + 2999 && now > Waves.SpawnTime + 749)) return;

  // The entry is drawn before the roster is checked, so Rand advances on every due frame even when
  // nothing comes; wave 1 only uses entries 0 to 2.
  int entry = Rand(0, Waves.Wave == 1 ? 2 : 3);
  while (entry == 1 && NoEntryOne(Arena.WorldFrame)) entry = Rand(0, Waves.Wave == 1 ? 2 : 3);
  // Setting RosterLast to -1 makes every later call return here while RosterNext is 0 or more,
  // which ends the wave's spawning.
  if (Waves.RosterNext > Waves.RosterLast) {
    Waves.RosterLast = -1;
    return;
  }
  if (Waves.RosterNext < 0 || Waves.RosterNext >= 100) return;

  int rank = Waves.WaveRoster[Waves.RosterNext];
  float x = static_cast<float>(kEntryPoints[entry].x),
        y = static_cast<float>(kEntryPoints[entry].y);
  // Ranks 0 to 2 are riders; only this branch moves on to the next roster slot and restarts the
  // 750 ms wait.
  if (rank >= 0 && rank <= 2) {
    Objects.ObjList.Append(Obj::Create(x, y, rank, Obj::kEnemyRider, 0, 0));
    AddWarpFlash(x, y);
    PlaySfx(SndPad);
    Waves.EnemyC += 1;
    Waves.RosterNext += 1;
    Waves.SpawnTime = now;
  } else if (rank == 3) {
    // Rank 3 lays all seven eggs in one frame, then the roster is closed so they are laid only
    // once.
    for (int i = 0; i < 7; ++i) {
      float ex = static_cast<float>(static_cast<int>(kEggSpots[i][0] * ScaleX));
      float ey = static_cast<float>(static_cast<int>(kEggSpots[i][1] * ScaleY));
      Objects.ObjList.Append(Obj::Create(ex, ey, -1, Obj::kEgg, i + 1, 1));
    }
    Waves.RosterLast = -1;
  }
}

void SpawnPter() {
  int wave = Waves.Wave;
  // Example: in wave 5 with PterTime 4000, the pterodactyl comes at 24000 at the earliest;
  // PterPresent keeps it to one at a time.
  int period = wave == 1 ? 30000 : wave <= 3 ? 25000 : wave <= 9 ? 20000 : 15000;
  int now = GameClock();
  if (Spawn.PterPresent == 1 || now < Spawn.PterTime + period) return;

  int target = Game.TwoPlayers == 1 ? Rand(0, 1) : 0;
  int px = Trunc(Rider.X[target]), py = Trunc(Rider.Y[target]);
  // A lane at the hunted player's height, from the far side.
  float lane = py > 241 ? 302 : py >= 130 ? 177 : 49;
  // A target left of the middle (x under 276) gets it from the right edge, one at or right of it
  // from the left.
  bool fromRight = px < 294 - static_cast<int>(8 * ScaleX);
  float x = fromRight ? 588 : -static_cast<float>(static_cast<int>(24 * ScaleX));
  Objects.ObjList.Append(Obj::Create(x, lane, fromRight ? 0 : 1, Obj::kPter, target, 0));
  Spawn.PterPresent = 1;
  Sounds.PterChannel = PlaySfx(SndPter);
}

// State 1 waits more than 499 ms, then picks pad 0, 2 or 3 (never entry 1). State 2 lifts the
// rider ScaleY a step, each step more than 15 ms apart; RiseStep goes from 1 to 24, so 23 lifts.
// State 3 cycles frames 16 to 19 until the sound's channel stops, then sets frame 6 and state 0.
void PlayerRespawn(int p) {
  if (p < 0 || p > 1) return;
  int now = GameClock();
  int& state = Spawn.RespawnState[p];
  int& time = Spawn.RespawnTime[p];
  int& rise = Spawn.RiseStep[p];
  switch (state) {
    case 1:
      if (time + 499 < now) {
        static const int kPads[3] = {0, 2, 3};
        const EntryPoint& pad = kEntryPoints[kPads[Rand(0, 2)]];
        Rider.X[p] = static_cast<float>(pad.x);
        Rider.Y[p] = static_cast<float>(pad.y);
        AddWarpFlash(Rider.X[p], Rider.Y[p]);
        Spawn.RespawnChannels[p] = PlaySfx(SndRespawn);
        time = now;
        rise = 1;
        state = 2;
        FlushPlayerInput();
      }
      break;
    case 2:
      if (time + 15 < now) {
        if (rise > 23) {
          FlushPlayerInput();
          state = 3;
          rise = 1;
          Rider.F[p] = 16;
        } else {
          rise += 1;
          Rider.Y[p] -= ScaleY;  // feet stay on the pad while more shows
        }
        time = now;
      }
      break;
    case 3:
      if (time + 14 < now) {
        // Any frame outside 16..18 wraps to 16, so the standing loop also starts right after the
        // rise.
        Rider.F[p] = Rider.F[p] >= 16 && Rider.F[p] < 19 ? Rider.F[p] + 1 : 16;
        time = now;
      }
      // Moving or flapping cuts the respawn sound short; the rider is in play
      // once it has ended.
      if (ControlActive(p, CtlFlap, 0) || ControlActive(p, CtlLeft, 1) ||
          ControlActive(p, CtlRight, 1)) {
        StopChannel(Spawn.RespawnChannels[p]);
      }
      if (!ChannelPlaying(Spawn.RespawnChannels[p])) {
        state = 0;
        Rider.F[p] = 6;
      }
      break;
    default:
      break;
  }
}

// State 1 draws nothing, so the rider is unseen while waiting for a pad.
void DrawRespawningRider(int p) {
  if (p < 0 || p > 1) return;
  switch (Spawn.RespawnState[p]) {
    case 0:
      DrawRider(p, true);
      break;
    case 2:
      // Blend, alpha, colour and scale are set here because this branch does not go through
      // DrawRider.
      plat::SetBlend(plat::ALPHABLEND);
      plat::SetAlpha(1);
      plat::SetColor(255, 255, 255);
      plat::SetScale(ScaleX, ScaleY);
      // The picture is 16 wide: only the part on it draws.
      plat::DrawImageRect(RiderRiseImages[p].get(), static_cast<float>(Trunc(Rider.X[p])),
                          static_cast<float>(Trunc(Rider.Y[p])), 0, 0, 19,
                          static_cast<float>(Spawn.RiseStep[p]));
      break;
    case 3:
      DrawRider(p, false);
      break;
    default:
      break;
  }
}
