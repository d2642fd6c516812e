// Short-lived decorations: sparks, bursts, rising dots, snow and rain.
#pragma once

// Makes a particle of `kind` at window (x, y) and adds it to the particle list.
void EmitParticle(float x, float y, int variant, int kind, int option);
