// The heaviest frame the game has, kept up frame after frame: shared by the
// benchmarks and the instruction counts.
#pragma once

#include <utility>

#include "shell/headless.h"
#include "world/game.h"
#include "world/object.h"
#include "world/random.h"

inline int Count(int kind) {
  int n = 0;
  for (Obj& o : Objects.ObjList.Each()) n += o.ID == kind;
  return n;
}

// Wave 19 of the fourth cycle at its fullest: 21 shadows in flight, eggs
// rolling, hatchlings waiting for the mounts on their way, a pterodactyl, two
// comets, and the particles of them all (both players stay in play).
inline void KeepHeaviest() {
  KeepArenaCrowded(0, 0);
  auto sky = [] {
    return std::pair<float, float>(static_cast<float>(Rand(0, 540)),
                                   static_cast<float>(Rand(20, 300)));
  };
  for (int n = Count(Obj::kEnemyRider); n < 21; ++n) {
    auto [x, y] = sky();
    Objects.ObjList.Append(Obj::Create(x, y, 2, Obj::kEnemyRider, 1 + n % 2, 0));
  }
  // Five eggs rolling: new ones dropped in the sky, the oldest of the
  // riders' own taken away (the players would have collected them).
  int rolling = 0;
  for (Obj& o : Objects.ObjList.Each()) {
    if (o.ID != Obj::kEgg || o.D == -1 || o.A == 2) continue;
    if (++rolling > 5) RemoveObj(&o);
  }
  for (int n = rolling; n < 5; ++n) {
    auto [x, y] = sky();
    Objects.ObjList.Append(Obj::Create(x, y, n % 2, Obj::kEgg, 60 + n, 2));
  }
  // Two mounts on their way to hatchlings: eggs laid to hatch at once.
  int fetching = Count(Obj::kMount);
  for (Obj& o : Objects.ObjList.Each()) fetching += o.ID == Obj::kEgg && o.D == -1 && o.A != 2;
  for (; fetching < 2; ++fetching) {
    auto [x, y] = sky();
    Obj* egg = Obj::Create(x, y, -1, Obj::kEgg, 70 + fetching, 2);
    egg->C2 = 0;
    Objects.ObjList.Append(egg);
  }
  if (Count(Obj::kPter) == 0) {
    Spawn.PterPresent = 1;
    Objects.ObjList.Append(Obj::Create(0, 100, 1, Obj::kPter, 0, 0));
  }
  for (int n = Count(Obj::kComet); n < 2; ++n) {
    Objects.ObjList.Append(
        Obj::Create(static_cast<float>(Rand(160, 428)), -32, n, Obj::kComet, 0, 0));
  }
}
