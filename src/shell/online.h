// Online play as the player meets it: hosting or joining, the screen while
// the two machines find each other, the game with the partner, and the way
// back to the title or the name entry.
#pragma once

#include <string>

#include "online/wire.h"
#include "platform/link.h"

struct OnlineChoice {
  bool host = true;
  std::string address;  // the host to join
  int port = plat::kDefaultPort;
  int inputDelay = -1;  // -1: chosen from the round trip
};

// This machine's hello: the program's version, the rules' own check and
// what the rules read from the files (the pictures they collide with, the
// length of each sound effect).
online::Hello ThisMachine(bool host);
// Plays a session to its end; the frame loop goes on at the title (or at
// the name entry when the local player's score is one for the table).
// False when the player closed the window.
bool PlayOnline(const OnlineChoice& choice);
// Plays the session the front end or the command line asked for, if any;
// false when the program is to end (the settings saved by then).
bool PlayAskedOnline();
