// Seven controls per player, each bound to a key, a joystick button or a
// stick direction by a line of "input.cfg".
#pragma once

#include <string>

#include "platform/input.h"
#include "world/controls.h"

struct ControlTable {
  std::string Bindings[2][7];  // per player, per control: "K" + key, "J0"/"J1" + button ...
  int JoyPort1 = 0;            // the joystick port player 1's menus flush and watch
  int JoyPort2 = 1;
};
inline ControlTable Controls;

// Reads "input.cfg"; a missing file or missing lines take the shipped defaults.
void LoadBindings();
// These bindings in place of the present ones (a replay brings its own).
void UseBindings(const std::string (&bindings)[2][7]);
// Writes the present bindings as "input.cfg", whole or not at all; false
// (and said on screen) when the disk refused.
bool SaveBindings();
// A binding in the player's words: the key's name, "Pad 1 btn 3", "Pad 2
// up"; "-" when nothing is bound.
std::string BindingName(const std::string& binding);
// The binding a press of a key or a pad button makes.
std::string BindingOf(const plat::AnyPress& press);
// What the devices did since the last frame, control by control, for the
// game to take (world/controls.h): presses counted (and taken from the
// devices), what is held, stick directions as levels. A control bound to a
// key also answers to the pad in its player's menu port (JoyPort1,
// JoyPort2): stick and d-pad, button 0 to flap, 1 back, 7 start.
ControlInput ReadControls();
