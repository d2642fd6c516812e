#include "persist/netboard.h"

#include "common/sound.h"

// No board is configured yet: the view opens on its empty lines, and a
// score sent to it fails at once with the failure sound.
bool LoadNetBoard() {
  NetBoard = NetBoardState{};
  PlaySfx(SndEgg2);
  return true;
}

void SubmitNetScore(const std::string&) {
  PlaySfx(SndPter);
}
