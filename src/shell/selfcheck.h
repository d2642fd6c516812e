// The rules' own check: a short fixed game played in a value of its own,
// whose digest two builds must agree on before they play one game together
// (the compiler, the processor and the pictures of the chosen graphics set
// all show in it).
#pragma once

#include <cstdint>

// Plays the fixed game (the rocks of wave 13, then the comets of wave 18,
// both players flying to a script) and gives its digest. The game in
// progress, the front end and the settings are left as they were, and
// nothing is heard or seen of it. Takes a few milliseconds.
uint64_t RulesDigest();
