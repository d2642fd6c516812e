/*
 * Saves and restores copy TheGame whole, every named part together.
 */
#include "world/game.h"

void SaveGame(GameValue& into) {
  into = TheGame;
}

void RestoreGame(const GameValue& from) {
  TheGame = from;
}
