// The player's options as the game reads them. The settings file loads and
// saves them; every subsystem reads them.
#pragma once

#include <cstdint>

#include "common/defaults.h"

struct SettingsState {
  int SfxVolume = defaults::SfxVolume;                  // 0..10
  int MusicVolume = defaults::MusicVolume;              // 0..10
  int FilterSetting = defaults::FilterSetting;          // 0..1
  int CrtSetting = defaults::CrtSetting;                // 0..4
  int FullScreenSetting = defaults::FullScreenSetting;  // 0 window, else full screen
  // Rider colours per player: ARGB for the three key colours.
  uint32_t RiderColor1[2] = {defaults::RiderColor1[0], defaults::RiderColor1[1]};
  uint32_t RiderColor2[2] = {defaults::RiderColor2[0], defaults::RiderColor2[1]};
  uint32_t RiderColor3[2] = {defaults::RiderColor3[0], defaults::RiderColor3[1]};
  // The colours the colour screen restores on Back.
  uint32_t SavedColor1[2] = {}, SavedColor2[2] = {}, SavedColor3[2] = {};
  int GfxSet = defaults::GfxSet;  // 0 standard pictures, 1 the "jpn/" set
  // 1: the full screen scales the picture by whole numbers only.
  int WholeScaling = defaults::WholeScaling;
};
inline SettingsState Settings;
