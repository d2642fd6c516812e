/*
 * Marks each event with the current step and appends it to Events.list, which EventsHold scans.
 */
#include "world/events.h"

void BeginStepEvents(int64_t step) {
  Events.step = step;
  // Keeps the lowest step begun since the list was emptied, so stepping again from earlier lowers
  // it.
  if (Events.madeFrom == 0 || step < Events.madeFrom) Events.madeFrom = step;
}

void RecordEvent(Event event) {
  event.step = Events.step;
  Events.list.push_back(event);
}

void EmitEvent(Event::Kind kind) {
  Event e;
  e.kind = kind;
  RecordEvent(e);
}

void EmitParticle(float x, float y, int variant, int kind, int option) {
  Event e;
  e.kind = Event::kParticle;
  e.x = x;
  e.y = y;
  e.variant = variant;
  e.part = kind;
  e.option = option;
  RecordEvent(e);
}

bool EventsHold(Event::Kind kind) {
  for (const Event& e : Events.list) {
    if (e.kind == kind) return true;
  }
  return false;
}
