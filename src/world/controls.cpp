/*
 * Keeps each player's seven controls, two sources apiece, in the game's Input state. TakeControls
 * adds a frame's presses and held flags. ControlActive reads them, and in mode 0 it uses up the
 * counted presses. FlushControls clears the key sources and records a flush event for the
 * keyboard.
 */
#include "world/controls.h"

#include <algorithm>

#include "world/events.h"
#include "world/game.h"

namespace {

// A stick direction answers its level whatever is asked.
bool Read(ControlState::Source& s, int mode) {
  if (s.level) return s.down;
  if (mode == 1) return s.down;
  if (mode != 0) return false;
  bool once = s.hits == 1;
  s.hits = 0;
  return once;
}

}  // namespace

void TakeControls(const ControlInput& input) {
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) {
      for (int k = 0; k < 2; ++k) {
        const SourceInput& in = input.source[p][c][k];
        ControlState::Source& s = Input.source[p][c][k];
        s.level = in.level;
        s.key = in.key;
        // Presses pile up until something reads them, and the cap of 1000 keeps the count bounded
        // while nothing does.
        s.hits = std::min(s.hits + in.presses, 1000);
        // A key flushed while held stays up until it is pressed again.
        bool stays = !in.key || in.presses > 0 || s.down;
        s.down = in.held && stays;
      }
    }
  }
}

bool ControlActive(int player, int control, int mode) {
  // A player or control out of range reads as inactive.
  if (player < 0 || player > 1 || control < 0 || control > 6) return false;
  ControlState::Source* s = Input.source[player][control];
  bool first = Read(s[0], mode);
  bool second = Read(s[1], mode);
  return first || second;
}

void FlushControls() {
  for (auto& player : Input.source) {
    for (auto& control : player) {
      for (ControlState::Source& s : control) {
        if (!s.key) continue;
        s.hits = 0;
        s.down = false;
      }
    }
  }
  EmitEvent(Event::kFlushKeys);
}
