#include "actors/clash.h"

#include "actors/player.h"

using namespace Rider;

void KillPlayer(int p, int /*burned*/) {
  X[p] = Y[p] = -1000;
  I[p] = YI[p] = 0;
  D[p] = 0;
  F[p] = 19;
  Flap[p] = Fall[p] = Skid[p] = FlapCount[p] = StepToggle[p] = 0;
}
