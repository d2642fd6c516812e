#include "actors/clash.h"

#include "actors/player.h"

void KillPlayer(int p, int /*burned*/) {
  Rider.X[p] = Rider.Y[p] = -1000;
  Rider.I[p] = Rider.YI[p] = 0;
  Rider.D[p] = 0;
  Rider.F[p] = 19;
  Rider.Flap[p] = Rider.Fall[p] = Rider.Skid[p] = Rider.FlapCount[p] = Rider.StepToggle[p] = 0;
}
