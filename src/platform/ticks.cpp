/*
 * Keeps one shared Ticks value holding the recorder, the playback source and the tick under way.
 * BeginTick either takes the next tick from the playback, setting the clock to it and replaying
 * its input, or steps the real clock and, when recording, opens a fresh tick stamped with
 * Millisecs. NoteInput adds events only to an open tick, and EndTick hands that tick to the
 * recorder and closes it. So each frame or wait must call BeginTick, then NoteInput for its input,
 * then EndTick.
 */
#include "platform/ticks.h"

#include <utility>

#include "platform/input.h"
#include "platform/internal.h"
#include "platform/system.h"

namespace plat {

namespace {

struct Ticks {
  std::function<void(const Tick&)> recorder;
  std::function<bool(Tick&)> source;
  Tick current;  // the tick under way, while recording
  Tick played;   // the last tick taken from a playback
  bool open = false;
  bool ranOut = false;
};
Ticks ticks;

}  // namespace

void RecordTicks(std::function<void(const Tick&)> recorder) {
  ticks.recorder = std::move(recorder);
  // A tick opened before the recorder changed is closed unsent, so a new recorder never receives a
  // partly filled tick.
  ticks.open = false;
}

void PlayTicks(std::function<bool(Tick&)> source) {
  ticks.source = std::move(source);
  ticks.ranOut = false;
}

bool TicksRanOut() {
  return ticks.ranOut;
}

namespace detail {

bool PlayingTicks() {
  return static_cast<bool>(ticks.source);
}

void BeginTick() {
  if (ticks.source) {
    if (!ticks.source(ticks.played)) {
      // The clock is left where the last played tick put it, and ranOut stays set until PlayTicks
      // is called again.
      ticks.ranOut = true;
      return;
    }
    SetClockTo(ticks.played.ms);
    for (const InputEvent& e : ticks.played.events) ApplyInput(e);
    return;
  }
  ClockTick();
  if (!ticks.recorder) return;
  ticks.current.ms = Millisecs();
  ticks.current.events.clear();
  ticks.open = true;
}

void NoteInput(const InputEvent& event) {
  if (ticks.recorder && ticks.open) ticks.current.events.push_back(event);
}

void EndTick() {
  if (ticks.recorder && ticks.open) ticks.recorder(ticks.current);
  ticks.open = false;
}

}  // namespace detail
}  // namespace plat
