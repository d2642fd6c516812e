/*
 * Defines the wave globals declared in waves.h and resets them.
 */
#include "arena/waves.h"

int Wave = 1;
int WaveTransition = 0;
int WaveStartTime = 0;

void CreateWaveState() {
  Wave = 1;
  WaveTransition = 0;
  WaveStartTime = 0;
}
