#include "persist/hiscore.h"

void LoadHiScores() {}
