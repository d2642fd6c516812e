#include "shell/screens.h"

#include "platform/platform.h"
#include "present/text.h"
#include "world/controls.h"

void FlushInput() {
  FlushControls();
  plat::FlushKeys();
  plat::FlushJoy();
}

std::string ScoreText(int score) {
  if (score >= 0) return GroupThousands(std::to_string(score));
  // Grouped by its digits alone, so the sign never sits before a comma.
  long long magnitude = -static_cast<long long>(score);
  return "-" + GroupThousands(std::to_string(magnitude));
}
