// Riders meeting riders, and the one way a player's rider dies.
#pragma once

// Takes player p's rider out of the arena; burned is 1 for a lava death.
void KillPlayer(int p, int burned);
