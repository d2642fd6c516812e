#include "persist/settings.h"

#include <algorithm>
#include <string>

#include "persist/defaults.h"
#include "platform/system.h"

int SfxVolume, MusicVolume, FilterSetting, CrtSetting, FullScreenSetting, GfxSet;
uint32_t RiderColor1[2], RiderColor2[2], RiderColor3[2];
uint32_t SavedColor1[2], SavedColor2[2], SavedColor3[2];

namespace {

const char* const kSettingsFile = "vexlan.cfg";
constexpr size_t kSettingsSize = 48;

// The file's fields in order, so loading and saving cannot drift apart.
struct Field {
  int32_t* signedValue;
  uint32_t* colour;
};
const Field kFields[12] = {
    {&SfxVolume, nullptr},      {&MusicVolume, nullptr},       {&FilterSetting, nullptr},
    {&CrtSetting, nullptr},     {&FullScreenSetting, nullptr}, {nullptr, &RiderColor1[0]},
    {nullptr, &RiderColor2[0]}, {nullptr, &RiderColor3[0]},    {nullptr, &RiderColor1[1]},
    {nullptr, &RiderColor2[1]}, {nullptr, &RiderColor3[1]},    {&GfxSet, nullptr},
};

}  // namespace

void ResetSettings() {
  SfxVolume = defaults::SfxVolume;
  MusicVolume = defaults::MusicVolume;
  FilterSetting = defaults::FilterSetting;
  CrtSetting = defaults::CrtSetting;
  FullScreenSetting = defaults::FullScreenSetting;
  GfxSet = defaults::GfxSet;
  for (int p = 0; p < 2; ++p) {
    RiderColor1[p] = defaults::RiderColor1[p];
    RiderColor2[p] = defaults::RiderColor2[p];
    RiderColor3[p] = defaults::RiderColor3[p];
    SavedColor1[p] = SavedColor2[p] = SavedColor3[p] = 0;
  }
}

void LoadSettings() {
  std::string bytes;
  // A missing or short file keeps the built-in values; the next save writes
  // a complete one.
  if (!plat::ReadFile(kSettingsFile, bytes) || bytes.size() < kSettingsSize) return;
  for (size_t i = 0; i < 12; ++i) {
    int32_t v = plat::GetInt32LE(bytes, i * 4);
    if (kFields[i].signedValue) {
      *kFields[i].signedValue = v;
    } else {
      *kFields[i].colour = static_cast<uint32_t>(v);
    }
  }
  // Values that select a table entry or a folder are brought into range.
  SfxVolume = std::clamp(SfxVolume, 0, 10);
  MusicVolume = std::clamp(MusicVolume, 0, 10);
  FilterSetting = FilterSetting == 1 ? 1 : 0;
  CrtSetting = std::clamp(CrtSetting, 0, 4);
  GfxSet = GfxSet == 1 ? 1 : 0;
}

bool SaveSettings() {
  std::string bytes;
  bytes.reserve(kSettingsSize);
  for (const Field& field : kFields) {
    plat::PutInt32LE(bytes,
                     field.signedValue ? *field.signedValue : static_cast<int32_t>(*field.colour));
  }
  return plat::WriteFileAtomic(kSettingsFile, bytes);
}
