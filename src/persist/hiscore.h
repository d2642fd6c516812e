// The local table of the ten best scores.
#pragma once

#include <string>

#include "platform/gfx.h"

extern std::string HiNames[10];
extern int HiScores[10];
extern plat::ImagePtr HiPortraits[10];
extern int HiQualify[2];

// The shipped table, before the file is read.
void ResetHiScores();
// Reading the table file arrives with the score screens; until then the
// shipped table stands.
void LoadHiScores();
