#include "persist/hiscore.h"

#include "persist/defaults.h"

std::string HiNames[10];
int HiScores[10];
plat::ImagePtr HiPortraits[10];
int HiQualify[2];

void ResetHiScores() {
  for (int i = 0; i < 10; ++i) {
    HiNames[i] = defaults::HiNames[i];
    HiScores[i] = defaults::HiScores[i];
    HiPortraits[i].reset();
  }
  HiQualify[0] = HiQualify[1] = 0;
}

void LoadHiScores() {}
