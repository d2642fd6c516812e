// vexlan.cfg and display.cfg: any bytes give settings inside their ranges
// that survive being saved and read back.
#include "fuzz.h"
#include "persist/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScratchFile("vexlan.cfg", data, size);
  ScratchFile("display.cfg", data, size);
  Settings = SettingsState{};
  LoadSettings();
  FUZZ_CHECK(Settings.SfxVolume >= 0 && Settings.SfxVolume <= 10);
  FUZZ_CHECK(Settings.MusicVolume >= 0 && Settings.MusicVolume <= 10);
  FUZZ_CHECK(Settings.FilterSetting == 0 || Settings.FilterSetting == 1);
  FUZZ_CHECK(Settings.CrtSetting >= 0 && Settings.CrtSetting <= 4);
  FUZZ_CHECK(Settings.GfxSet == 0 || Settings.GfxSet == 1);
  FUZZ_CHECK(Settings.WholeScaling == 0 || Settings.WholeScaling == 1);
  std::string saved = EncodeSettings();
  FUZZ_CHECK(saved.size() == 48);
  FUZZ_CHECK(DecodeSettings(saved) && EncodeSettings() == saved);
  return 0;
}
