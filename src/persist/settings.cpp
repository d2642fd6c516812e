#include "persist/settings.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/system.h"
#include "present/message.h"

namespace {

const char* const kSettingsFile = "vexlan.cfg";
constexpr size_t kSettingsSize = 48;
// Room for a longer file (its first 48 bytes count), far short of one that
// would cost memory.
constexpr size_t kSettingsCap = 4096;
// Display choices that are no part of a game (so no part of a recording)
// live in a file of their own, one word each.
const char* const kDisplayFile = "display.cfg";
constexpr size_t kDisplayCap = 256;
constexpr const char* kAddressFile = "online.cfg";
constexpr size_t kAddressCap = 256;

// The file's fields in order, so loading and saving cannot drift apart.
struct Field {
  int32_t* signedValue;
  uint32_t* colour;
};
const Field kFields[12] = {
    {&Settings.SfxVolume, nullptr},         {&Settings.MusicVolume, nullptr},
    {&Settings.FilterSetting, nullptr},     {&Settings.CrtSetting, nullptr},
    {&Settings.FullScreenSetting, nullptr}, {nullptr, &Settings.RiderColor1[0]},
    {nullptr, &Settings.RiderColor2[0]},    {nullptr, &Settings.RiderColor3[0]},
    {nullptr, &Settings.RiderColor1[1]},    {nullptr, &Settings.RiderColor2[1]},
    {nullptr, &Settings.RiderColor3[1]},    {&Settings.GfxSet, nullptr},
};

}  // namespace

std::string EncodeSettings() {
  std::string bytes;
  bytes.reserve(kSettingsSize);
  for (const Field& field : kFields) {
    plat::PutInt32LE(bytes,
                     field.signedValue ? *field.signedValue : static_cast<int32_t>(*field.colour));
  }
  return bytes;
}

bool DecodeSettings(const std::string& bytes) {
  if (bytes.size() < kSettingsSize) return false;
  for (size_t i = 0; i < 12; ++i) {
    int32_t v = plat::GetInt32LE(bytes, i * 4);
    if (kFields[i].signedValue) {
      *kFields[i].signedValue = v;
    } else {
      *kFields[i].colour = static_cast<uint32_t>(v);
    }
  }
  // Values that select a table entry or a folder are brought into range.
  Settings.SfxVolume = std::clamp(Settings.SfxVolume, 0, 10);
  Settings.MusicVolume = std::clamp(Settings.MusicVolume, 0, 10);
  Settings.FilterSetting = Settings.FilterSetting == 1 ? 1 : 0;
  Settings.CrtSetting = std::clamp(Settings.CrtSetting, 0, 4);
  Settings.GfxSet = Settings.GfxSet == 1 ? 1 : 0;
  return true;
}

bool ReadOwnFile(const std::string& name, std::string& bytes, size_t cap) {
  if (plat::ReadFile(name, bytes, cap)) return true;
  if (plat::LastReadFailure() == plat::ReadFailure::kTooLarge) {
    // Set aside, so that the next save does not write over it.
    std::string kept = name + ".damaged";
    std::string outcome = "its defaults are used";
    if (plat::RenameFile(name, kept)) outcome += "; it is kept as " + kept;
    std::fprintf(stderr, "vexlan: %s is too large to be read (over %zu bytes): %s\n", name.c_str(),
                 cap, outcome.c_str());
  }
  return false;
}

void LoadSettings() {
  // A save killed half-way leaves its temporary file; the file itself is
  // whole. One look through the folder for the three files kept here.
  plat::RemoveUnfinishedWritesIn("", [](const std::string& target) {
    return target == kSettingsFile || target == kDisplayFile || target == kAddressFile;
  });
  std::string bytes;
  // A missing or short file keeps the built-in values; the next save writes
  // a complete one.
  if (ReadOwnFile(kSettingsFile, bytes, kSettingsCap)) DecodeSettings(bytes);
  // Anything but the one word keeps the built-in value.
  if (ReadOwnFile(kDisplayFile, bytes, kDisplayCap)) {
    Settings.WholeScaling = bytes.rfind("scale whole", 0) == 0 ? 1 : 0;
  }
}

namespace {

std::string DisplayBytes() {
  return Settings.WholeScaling ? "scale whole\n" : "scale fit\n";
}

}  // namespace

bool SaveSettings() {
  bool ok = plat::WriteFileAtomic(kSettingsFile, EncodeSettings());
  if (!ok) ReportSaveFailure(kSettingsFile, "settings");
  if (!plat::WriteFileAtomic(kDisplayFile, DisplayBytes())) {
    ReportSaveFailure(kDisplayFile, "display settings");
    ok = false;
  }
  return ok;
}

bool SaveChangedSettings() {
  std::string settings, display;
  bool same = plat::ReadFile(kSettingsFile, settings, kSettingsCap) &&
              settings.substr(0, kSettingsSize) == EncodeSettings() &&
              plat::ReadFile(kDisplayFile, display, kDisplayCap) && display == DisplayBytes();
  return same || SaveSettings();
}

std::string LoadOnlineAddress() {
  std::string bytes;
  if (!ReadOwnFile(kAddressFile, bytes, kAddressCap)) return {};
  // The first line, printable characters only.
  std::string address;
  for (char c : bytes) {
    if (c == '\n' || c == '\r') break;
    if (c > ' ' && c <= '~') address += c;
  }
  return address.substr(0, 64);
}

void SaveOnlineAddress(const std::string& address) {
  if (!plat::WriteFileAtomic(kAddressFile, address + "\n")) {
    ReportSaveFailure(kAddressFile, "online address");
  }
}
