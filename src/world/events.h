// The frame's events: what a step asks to be heard and seen, and that no
// rule reads back. The presentation plays them once the step is over: so a
// step made again after a restore, or made unseen, never plays anything
// twice. Each event carries the number of the step that made it (0 for
// those made outside a step, by the front end).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "world/state.h"

// The kinds of particle a step can ask for (the presentation's Part kinds).
struct Particle {
  enum Kind {
    kSpark = 1,
    kEmber = 2,
    kBurst = 3,
    kRisingDot = 4,
    kAfterimage = 5,
    kPoints = 6,
    kSnowflake = 7,
    kRaindrop = 8,
  };
};

struct Event {
  enum Kind : uint8_t {
    kSound,           // `sound` starts on the game's `channel`
    kStopSound,       // the game's `channel` stops
    kParticle,        // a particle: Part::Create(x, y, variant, part, option)
    kClearParticles,  // every particle goes (the end of a game)
    kSeedStars,       // the star field is seeded afresh
    kFadeStars,       // the stars fade out (the space stages give way to lava)
    kMeltSnow,        // the snow fades away (the ice stages give way to water)
    kFlushKeys,       // the keyboard drops what it holds
  };
  Kind kind = kSound;
  int64_t step = 0;
  Channel channel = NoChannel;
  const plat::Sound* sound = nullptr;
  float x = 0, y = 0;
  int variant = 0, part = 0, option = 0;
};

struct EventList {
  std::vector<Event> list;
  int64_t step = 0;      // what new events are marked with
  int64_t madeFrom = 0;  // the earliest step made since the list was last emptied; 0 none
};
inline EventList Events;

// A step begins: its events are marked with its number.
void BeginStepEvents(int64_t step);
void RecordEvent(Event event);
void EmitEvent(Event::Kind kind);
// A particle of `kind` (a Part kind) at (x, y).
void EmitParticle(float x, float y, int variant, int kind, int option);
// True when this frame's events hold one of `kind`.
bool EventsHold(Event::Kind kind);
