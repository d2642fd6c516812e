// The values the game ships with. The asset generator writes the default
// files from these, and the game falls back on them when a file is missing,
// so the two can never disagree.
#pragma once

#include <cstdint>

namespace defaults {

// vexlan.cfg, in file order.
constexpr int32_t SfxVolume = 8;
constexpr int32_t MusicVolume = 6;
constexpr int32_t FilterSetting = 0;
constexpr int32_t CrtSetting = 1;
constexpr int32_t FullScreenSetting = 0;
constexpr uint32_t RiderColor1[2] = {0xFFC84C0C, 0xFFC84C0C};
constexpr uint32_t RiderColor2[2] = {0xFF00E8D8, 0xFFF0BC3C};
constexpr uint32_t RiderColor3[2] = {0xFFF0BC3C, 0xFF00E8D8};
constexpr int32_t GfxSet = 0;

// display.cfg: the full screen as large as fits, not held to whole numbers.
constexpr int32_t WholeScaling = 0;

// input.cfg: both players on one keyboard, no key shared, none that quits.
// Player 1: arrows, Space flaps, Backspace backs, Return starts.
// Player 2: W A S D, F flaps, Q backs, 2 starts.
constexpr const char* Bindings[2][7] = {
    {"K38", "K40", "K37", "K39", "K32", "K8", "K13"},
    {"K87", "K83", "K65", "K68", "K70", "K81", "K50"},
};

// hiscore.dat rows, best first.
constexpr const char* HiNames[10] = {"ARDENT", "BRISK", "CORVID", "DRAKE", "EMBER",
                                     "FALCON", "GALE",  "HAWK",   "IBIS",  "KESTRL"};
constexpr int32_t HiScores[10] = {50000, 45000, 40000, 35000, 30000,
                                  25000, 22500, 20000, 17500, 15000};

}  // namespace defaults
