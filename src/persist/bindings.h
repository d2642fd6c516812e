// Seven controls per player, each bound to a key, a joystick button or a
// stick direction by a line of "input.cfg".
#pragma once

#include <string>

enum Control { CtlUp = 0, CtlDown, CtlLeft, CtlRight, CtlFlap, CtlBack, CtlStart };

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
// mode 0: newly pressed since the last query (reading clears the press count);
// mode 1: held. Stick directions answer the held state in either mode. A
// control bound to a key also answers to the pad in its player's menu port
// (JoyPort1, JoyPort2): stick and d-pad, button 0 to flap, 1 back, 7 start.
bool ControlActive(int player, int control, int mode);
