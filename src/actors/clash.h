// Riders meeting riders: the higher lance wins. And the one way a player's
// rider dies.
#pragma once

struct Obj;

// What one enemy rider's meeting with the players came to.
struct Clash {
  bool unseated = false;  // the enemy lost: it is gone and an egg is left
  int killed = -1;        // the player who lost, to be killed at the end of the update
  int thrownBack = -1;    // the player a parry threw back, whose ghost trail starts
};

// Tests the enemy rider, standing at (xi, yi) before this frame's move,
// against each player's rider image in turn and resolves the first contact:
// a parry (once per contact), the enemy unseated, or the player beaten.
Clash ClashWithPlayers(Obj& enemy, int xi, int yi);

// Takes player p's rider out of play (burned is 1 for a lava death): death
// burst and sparks, a life, or the player out and maybe the game over; the
// pterodactyl leaves and fire sparks die out.
void KillPlayer(int p, int burned);
