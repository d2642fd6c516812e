#include "rules/hazards.h"

#include "common/sound.h"
#include "common/units.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/random.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

// A rider at or right of this x is met by sparks and rocks from the left.
constexpr int kMiddle = 294 - static_cast<int>(8 * ScaleX);  // 276

// Milliseconds since the last hazard spawn.
int SinceHazard(int now) {
  return MsSince(now, Hazards.HazardTime);
}

// The player a spark or rock is aimed at: player 0 alone, else either one.
int TargetPlayer() {
  return Game.TwoPlayers == 1 ? Rand(0, 1) : 0;
}

struct IcicleSpot {
  int x0, x1, y;
};
// Under ledges: left, right-hand high, far right, middle.
constexpr IcicleSpot kIcicleSpots[4] = {
    {1, 79, 256}, {438, 494, 240}, {529, 568, 256}, {216, 315, 288}};

}  // namespace

// Embers are looks only: every draw is cosmetic.
void CreateLavaEmber() {
  int x = CosmeticRand(1, 2) == 1 ? CosmeticRand(0, static_cast<int>(32 * ScaleX))
                                  : CosmeticRand(static_cast<int>(223 * ScaleX), 580);
  Objects.ObjList.Append(Obj::Create(static_cast<float>(x), 448, 0, Obj::kEmber, 0, 0));
}

void SpawnSpark(int colourRow) {
  int now = GameClock();
  int wave = Waves.Wave;
  int period = wave == 4 || wave == 9 || wave == 14 ? 7500 : 9000;
  if (SinceHazard(now) < period) return;
  Hazards.HazardTime = now;
  int p = TargetPlayer();
  int px = Trunc(Rider.X[p]), py = Trunc(Rider.Y[p]);
  // In from the side away from the rider, along the rider's lane.
  bool fromLeft = px >= kMiddle;
  bool noTopLane = wave == 8 || wave == 9 || wave == 13 || wave == 14;
  int lane = py > 241 ? 326 : (py >= 130 || noTopLane) ? 186 : 74;
  // Create sets the bob phase and plays the spark sound.
  Obj* o = Obj::Create(fromLeft ? 16 : 556, static_cast<float>(lane), fromLeft ? 1 : 0,
                       Obj::kFireSpark, colourRow, 0);
  o->F = 0;
  Objects.ObjList.Append(o);
}

void SpawnIcicle() {
  int now = GameClock();
  bool wave9 = Waves.Wave == 9;
  if (SinceHazard(now) < (wave9 ? 1500 : 2000)) return;
  Hazards.HazardTime = now;
  // Never the same spot twice running; in wave 9 not the middle one.
  int spot;
  do {
    spot = Rand(0, wave9 ? 2 : 3);
  } while (spot == Hazards.LastIcicleSpot);
  Hazards.LastIcicleSpot = spot;
  const IcicleSpot& s = kIcicleSpots[spot];
  float x = static_cast<float>(Rand(s.x0, s.x1));
  Objects.ObjList.Append(Obj::Create(x, static_cast<float>(s.y), 0, Obj::kIcicle, 0, 0));
}

void SpawnRock() {
  int now = GameClock();
  bool wave14 = Waves.Wave == 14;
  int period = wave14 ? 7500 : 9000;
  int since = SinceHazard(now);
  // A rumble a second ahead.
  int warn = period - 1000;
  if (since >= warn && since <= warn + 50 && Arena.ShakeCount == -1) {
    PlaySfx(SndBounce);
    StartShake();
  }
  if (since < period) return;
  Hazards.HazardTime = now;
  int p = TargetPlayer();
  int px = Trunc(Rider.X[p]), py = Trunc(Rider.Y[p]);
  bool fromLeft = px >= kMiddle;
  float x = fromLeft ? static_cast<float>(-static_cast<int>(16 * ScaleX)) : 588;
  float y = py > 241 ? 326 : 154;
  // Create sets the first roll frame and YI 0.
  Objects.ObjList.Append(Obj::Create(x, y, fromLeft ? 1 : 0, Obj::kRock, 0, 0));
}

void SpawnComet() {
  int now = GameClock();
  bool wave19 = Waves.Wave == 19;
  int period = wave19 ? 7500 : 9000;
  int since = SinceHazard(now);
  // A whistle just under a second ahead, once.
  int warn = period - 800;
  if (since >= warn && since <= warn + 100 && !ChannelPlaying(Sounds.CometWarnChannel)) {
    Sounds.CometWarnChannel = PlaySfx(SndComet);
  }
  if (since < period) return;
  Hazards.HazardTime = now;
  bool left = Rand(1, 2) == 1;
  float x = static_cast<float>(left ? Rand(160, 588) : Rand(0, 428));
  // Create sets the first frame of the direction.
  Objects.ObjList.Append(Obj::Create(x, -32, left ? 0 : 1, Obj::kComet, 0, 0));
}

void HazardsAtWaveChange() {
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID == Obj::kFireSpark) {
      o.F = 4;
      o.A = 2;
    } else if (o.ID == Obj::kIcicle) {
      o.F = 2;
      o.A = 2;
    }
  }
}

void CreateBridgeFlames() {
  float y = static_cast<float>(402 - static_cast<int>(16 * ScaleY));
  Objects.ObjList.Append(Obj::Create(-(7 * ScaleX), y, 1, Obj::kLavaFlame, 0, 0));
  Objects.ObjList.Append(Obj::Create(588, y, 0, Obj::kLavaFlame, 0, 0));
}
