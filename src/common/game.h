// The game in progress as every subsystem sees it: who plays, their lives
// and scores. Arrays are indexed by player, 0 (player 1) and 1.
#pragma once

struct GameState {
  int TwoPlayers = 0;      // 1 when player 2 is in the game
  int PlayersEntered = 0;  // 1 once the riders have come into the arena
  int PlayerOut[2] = {};   // 1 = no lives left, takes no part until re-entry
  int Lives[2] = {};       // lives in reserve
  int Scores[2] = {};
  // A ghost trail after a rider was thrown back: five ghosts, one per 50 ms.
  int TrailActive[2] = {}, TrailTime[2] = {}, TrailCount[2] = {};
  int EggChain[2] = {};     // eggs collected in a row, 0..4
  int EggAirCount[2] = {};  // eggs caught in their first flight, 0..2
};
inline GameState Game;
