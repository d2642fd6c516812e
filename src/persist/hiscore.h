// The local table of the ten best scores.
#pragma once

#include <string>

#include "common/defaults.h"
#include "platform/gfx.h"

struct HiScoreTable {
  std::string HiNames[10] = {defaults::HiNames[0], defaults::HiNames[1], defaults::HiNames[2],
                             defaults::HiNames[3], defaults::HiNames[4], defaults::HiNames[5],
                             defaults::HiNames[6], defaults::HiNames[7], defaults::HiNames[8],
                             defaults::HiNames[9]};
  int HiScores[10] = {defaults::HiScores[0], defaults::HiScores[1], defaults::HiScores[2],
                      defaults::HiScores[3], defaults::HiScores[4], defaults::HiScores[5],
                      defaults::HiScores[6], defaults::HiScores[7], defaults::HiScores[8],
                      defaults::HiScores[9]};
  plat::ImagePtr HiPortraits[10];  // loaded with the other pictures
  int HiQualify[2] = {};           // which player qualifies for the table
};
inline HiScoreTable HiTable;

// Reading the table file arrives with the score screens; until then the
// shipped table stands.
void LoadHiScores();
