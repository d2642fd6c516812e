#include "present/particles.h"

void EmitParticle(float, float, int, int, int) {}
