// The player's options, kept in "vexlan.cfg": twelve little-endian 32-bit
// integers, 48 bytes.
#pragma once

#include <cstdint>

extern int SfxVolume;          // 0..10
extern int MusicVolume;        // 0..10
extern int FilterSetting;      // 0..1
extern int CrtSetting;         // 0..4
extern int FullScreenSetting;  // 0 window, else full screen
extern uint32_t RiderColor1[2], RiderColor2[2], RiderColor3[2];
extern uint32_t SavedColor1[2], SavedColor2[2], SavedColor3[2];
extern int GfxSet;  // 0 standard pictures, 1 the "jpn/" set

// The built-in values, used when the file is missing or short.
void ResetSettings();
void LoadSettings();
// Writes all twelve values through a temporary file; false when the disk
// refused (the old file is then left as it was).
bool SaveSettings();
