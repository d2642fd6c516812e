// The settings file "vexlan.cfg": twelve little-endian 32-bit integers,
// 48 bytes, holding the values of Settings.
#pragma once

#include "common/settings.h"

// Reads the file over the built-in values; a missing or short file keeps
// them, and values out of range are brought into range.
void LoadSettings();
// Writes all twelve values through a temporary file; false when the disk
// refused (the old file is then left as it was).
bool SaveSettings();
