// The data files the game ships with, written from the same defaults the
// game falls back on, and the debug overlay's font.
#include <cstdio>
#include <vector>

#include "../../src/common/defaults.h"
#include "assetgen.h"

namespace gen {
namespace {

// Appends v as four bytes, lowest first, so every number in the files has a fixed little-endian
// layout; for example 300 becomes 2C 01 00 00, and a negative value keeps its two's-complement
// bits through the unsigned cast.
void PutInt(std::vector<uint8_t>& b, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(u >> (8 * i)));
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The file is closed even after a short write, and success needs both the full write and a clean
  // close, since buffered bytes may only fail to reach the disk at close.
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteDataFiles(const std::string& out, std::string* error) {
  std::vector<uint8_t> cfg;
  // vexlan.cfg is twelve four-byte numbers, 48 bytes: five settings, then three rider colours for
  // each of the two players, then the graphics set.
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
      // Every line of input.cfg and netboard.cfg ends in CR LF.
      input.push_back('\r');
      input.push_back('\n');
    }

  std::vector<uint8_t> hiscore;
  for (int i = 0; i < 10; ++i) {
    std::string name = defaults::HiNames[i];
    // resize pads a short name with spaces and cuts a long one, so each entry is six name bytes
    // plus a four-byte score, and the ten entries make 100 bytes.
    name.resize(6, ' ');
    hiscore.insert(hiscore.end(), name.begin(), name.end());
    PutInt(hiscore, defaults::HiScores[i]);
  }

  // No board until the player names one: the game then fails at once.
  static const char* const kNetBoard[] = {
      "# The network score board.",
      "#",
      "# host: the web server holding the board at /vexlan/netscore.dat, as",
      "#   \"name\" or \"name:port\" (port 80 when none). Empty: no board; the",
      "#   board view and UPLOAD then fail at once with the failure sound.",
      "# upload: the command line that sends netscore.dat (written in this",
      "#   folder while it runs) back to the server. It runs as written through",
      "#   /bin/sh from this folder and is ended after 30 seconds.",
      "#",
      "# Example:",
      "#   host = scores.example.org",
      "#   upload = scp netscore.dat board@scores.example.org:vexlan/",
      "host =",
      "upload =",
  };
  std::vector<uint8_t> netboard;
  for (const char* line : kNetBoard) {
    for (const char* c = line; *c; ++c) netboard.push_back(uint8_t(*c));
    netboard.push_back('\r');
    netboard.push_back('\n');
  }

  const std::pair<const char*, const std::vector<uint8_t>*> files[] = {{"vexlan.cfg", &cfg},
                                                                       {"input.cfg", &input},
                                                                       {"hiscore.dat", &hiscore},
                                                                       {"netboard.cfg", &netboard}};
  // Files are written in this order and the first failure stops the run, leaving the earlier ones
  // on disk; the message names the file but not the folder.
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
