// The data files the game ships with, written from the same defaults the
// game falls back on, and the debug overlay's font.
#include <cstdio>
#include <vector>

#include "../../src/common/defaults.h"
#include "assetgen.h"

namespace gen {
namespace {

void PutInt(std::vector<uint8_t>& b, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(u >> (8 * i)));
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteDataFiles(const std::string& out, std::string* error) {
  std::vector<uint8_t> cfg;
  for (int32_t v : {defaults::SfxVolume, defaults::MusicVolume, defaults::FilterSetting,
                    defaults::CrtSetting, defaults::FullScreenSetting})
    PutInt(cfg, v);
  for (int p = 0; p < 2; ++p) {
    PutInt(cfg, int32_t(defaults::RiderColor1[p]));
    PutInt(cfg, int32_t(defaults::RiderColor2[p]));
    PutInt(cfg, int32_t(defaults::RiderColor3[p]));
  }
  PutInt(cfg, defaults::GfxSet);

  std::vector<uint8_t> input;
  for (auto& player : defaults::Bindings)
    for (const char* line : player) {
      for (const char* c = line; *c; ++c) input.push_back(uint8_t(*c));
      input.push_back('\r');
      input.push_back('\n');
    }

  std::vector<uint8_t> hiscore;
  for (int i = 0; i < 10; ++i) {
    std::string name = defaults::HiNames[i];
    name.resize(6, ' ');
    hiscore.insert(hiscore.end(), name.begin(), name.end());
    PutInt(hiscore, defaults::HiScores[i]);
  }

  const std::pair<const char*, const std::vector<uint8_t>*> files[] = {
      {"vexlan.cfg", &cfg}, {"input.cfg", &input}, {"hiscore.dat", &hiscore}};
  for (auto& [name, bytes] : files)
    if (!WriteBytes(out + "/" + name, *bytes)) {
      *error = std::string("cannot write ") + name;
      return false;
    }
  return true;
}

bool CopyFile(const std::string& from, const std::string& to) {
  FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  std::vector<uint8_t> all;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) all.insert(all.end(), buf, buf + n);
  std::fclose(in);
  return WriteBytes(to, all);
}

}  // namespace gen
