// The settings file: 48 bytes, twelve little-endian ints, in a fixed order.
#include "persist/settings.h"

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/game_folder.h"

namespace {

// Appends each value as four low-byte-first bytes, in order, so {3, 7} gives 03 00 00 00 07 00 00
// 00; the cast to int32_t keeps the bit pattern of colours above 0x7FFFFFFF.
std::string Le32(std::initializer_list<uint32_t> values) {
  std::string bytes;
  for (uint32_t v : values) plat::PutInt32LE(bytes, static_cast<int32_t>(v));
  return bytes;
}

}  // namespace

TEST(Settings, RoundTripIsByteExact) {
  ScratchGameFolder folder;
  // Every field distinct, so a swapped pair shows.
  const std::string file = Le32(
      {3, 7, 1, 2, 1, 0xFF112233, 0xFF445566, 0xFF778899, 0x80AABBCC, 0x01DDEEFF, 0xFF000001, 1});
  WriteBytes("vexlan.cfg", file);
  Settings = SettingsState{};
  LoadSettings();
  EXPECT_EQ(Settings.SfxVolume, 3);
  EXPECT_EQ(Settings.MusicVolume, 7);
  EXPECT_EQ(Settings.CrtSetting, 2);
  EXPECT_EQ(Settings.FullScreenSetting, 1);
  EXPECT_EQ(Settings.RiderColor1[0], 0xFF112233u);
  EXPECT_EQ(Settings.RiderColor3[0], 0xFF778899u);
  EXPECT_EQ(Settings.RiderColor1[1], 0x80AABBCCu);
  EXPECT_EQ(Settings.RiderColor3[1], 0xFF000001u);
  EXPECT_EQ(Settings.GfxSet, 1);
  // Emptying the file before saving makes the comparison below prove that SaveSettings wrote all
  // 48 bytes itself rather than leaving the loaded file in place.
  WriteBytes("vexlan.cfg", "");
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadBytes("vexlan.cfg"), file);
}

TEST(Settings, ColourIsStoredLowByteFirst) {
  ScratchGameFolder folder;
  Settings = SettingsState{};
  ASSERT_TRUE(SaveSettings());
  std::string bytes = ReadBytes("vexlan.cfg");
  ASSERT_EQ(bytes.size(), 48u);
  // Offset 20 is the sixth int, RiderColor1[0] in the order the round trip uses, so its top byte
  // 0xFF comes last.
  EXPECT_EQ(bytes.substr(20, 4), std::string("\x0C\x4C\xC8\xFF", 4));
}

TEST(Settings, MissingOrShortFileKeepsDefaultsAndNextSaveIsComplete) {
  // No file, three bytes, and 47 bytes (one short of a full file) must all leave the defaults in
  // place.
  for (const std::string& content :
       {std::string(), std::string("\x05\x00\x00", 3), std::string(47, '\x01')}) {
    ScratchGameFolder folder;
    if (content.empty()) {
      // The empty case stands for a missing file, so it is deleted rather than written empty.
      plat::DeleteFile("vexlan.cfg");
    } else {
      WriteBytes("vexlan.cfg", content);
    }
    Settings = SettingsState{};
    LoadSettings();
    EXPECT_GT(Settings.SfxVolume, 0);
    EXPECT_GT(Settings.MusicVolume, 0);
    EXPECT_EQ(Settings.FullScreenSetting, 0);
    EXPECT_EQ(Settings.RiderColor2[1], 0xFFF0BC3Cu);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(ReadBytes("vexlan.cfg").size(), 48u);
  }
}

TEST(Settings, ValuesThatSelectTablesAreBroughtIntoRange) {
  ScratchGameFolder folder;
  // Field order is SfxVolume, MusicVolume, FilterSetting, CrtSetting, FullScreenSetting, then
  // colours, then GfxSet: -4 clamps up to 0, 99 down to 10, CrtSetting 9 down to 4, and an
  // out-of-range GfxSet falls back to 0.
  WriteBytes("vexlan.cfg", Le32({uint32_t(-4), 99, 7, 9, 5, 1, 2, 3, 4, 5, 6, 0x7FFFFFFF}));
  Settings = SettingsState{};
  LoadSettings();
  EXPECT_EQ(Settings.SfxVolume, 0);
  EXPECT_EQ(Settings.MusicVolume, 10);
  EXPECT_EQ(Settings.FilterSetting, 0);  // only 1 switches filtering on
  EXPECT_EQ(Settings.CrtSetting, 4);
  EXPECT_EQ(Settings.FullScreenSetting, 5);  // any non-zero value means full screen
  EXPECT_EQ(Settings.GfxSet, 0);
}

// The full screen's whole-number scaling lives in display.cfg, one word;
// anything else there keeps the built-in choice.
TEST(Settings, WholeScalingKeepsItsOwnFile) {
  ScratchGameFolder folder;
  Settings = SettingsState{};
  Settings.WholeScaling = 1;
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadBytes("display.cfg"), "scale whole\n");
  EXPECT_EQ(ReadBytes("vexlan.cfg").size(), 48u);
  Settings = SettingsState{};
  LoadSettings();
  EXPECT_EQ(Settings.WholeScaling, 1);
  // Each of these, even "whole" without its newline, must reset WholeScaling to 0 although it was
  // set to 1 before loading.
  for (const char* content : {"scale fit\n", "", "whole", "\xff\x01"}) {
    WriteBytes("display.cfg", content);
    Settings.WholeScaling = 1;
    LoadSettings();
    EXPECT_EQ(Settings.WholeScaling, 0) << content;
  }
}
