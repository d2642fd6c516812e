#include "arena/waves.h"

int Wave = 1;
int WaveTransition = 0;
int WaveStartTime = 0;
