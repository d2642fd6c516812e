#include "present/particles.h"

Part* Part::Create(float x, float y, int, int kind, int) {
  Part* p = Particles.PartList.New();
  p->X = x;
  p->Y = y;
  p->Alp = 1;
  p->ID = kind;
  Particles.CurPart = p;
  Particles.PartCount += 1;
  return p;
}

void Part::Render() {
  RemovePart(this);
}

void EmitParticle(float x, float y, int variant, int kind, int option) {
  Particles.PartList.Append(Part::Create(x, y, variant, kind, option));
}

void RemovePart(Part* p) {
  if (Particles.PartList.Remove(p)) Particles.PartCount -= 1;
}
