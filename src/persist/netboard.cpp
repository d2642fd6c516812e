#include "persist/netboard.h"

#include <climits>
#include <utility>
#include <vector>

#include "common/sound.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/net.h"
#include "platform/process.h"
#include "platform/system.h"
#include "present/message.h"
#include "world/controls.h"
#include "world/sound.h"

namespace {

constexpr size_t kSettingsFileCap = 16 * 1024;

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool FetchBoard(std::vector<std::string>& entries, const plat::Waiting& waiting) {
  entries.clear();
  std::string body;
  plat::FetchLimits limits;
  limits.deadlineMs = NetBoard.FetchDeadlineMs;
  return plat::HttpGet(NetBoard.NetBoardHost, kNetBoardPath, body, limits, waiting) &&
         BoardEntries(body, entries);
}

void ClearLines() {
  for (std::string& line : NetBoard.NetScoreLines) line.clear();
}

void Failed() {
  plat::DeleteFile(kNetScoreFile);
  plat::StopChannel(UploadChannel);
  PlaySfx(SndPter);
}

// The merged board: the marker, the lines above the entry's slot, the entry,
// and the rest down to the 100th line; exactly 101 lines, each ended by CR LF.
std::string MergedBoard(const std::string& entry, int slot) {
  std::string file = std::string(kNetBoardMarker) + "\r\n";
  for (int i = 0; i < 100; ++i) {
    if (i == slot) file += entry + "\r\n";
    if (i < 99) file += NetBoard.NetScoreLines[i] + "\r\n";
  }
  return file;
}

// Sends the entry; false for every way it can fail.
bool Submit(const std::string& entry, const plat::Waiting& waiting) {
  LoadNetBoardSettings();
  // Nothing to fetch from or hand the file to; and an entry that would split
  // into lines of its own is not one entry.
  if (NetBoard.NetBoardHost.empty() || NetBoard.UploadCommand.empty()) return false;
  if (entry.find_first_of("\r\n") != std::string::npos) return false;

  std::vector<std::string> entries;
  if (!FetchBoard(entries, waiting)) return false;
  for (size_t i = 0; i < entries.size(); ++i) NetBoard.NetScoreLines[i] = std::move(entries[i]);

  // Below every line of the same score: the first free slot or lower key.
  int key = NetLineKey(entry);
  int slot = -1;
  for (int j = 0; j < 100 && slot < 0; ++j) {
    const std::string& line = NetBoard.NetScoreLines[j];
    if (line.empty() || NetLineKey(line) < key) slot = j;
  }
  if (slot < 0) return false;

  if (!plat::WriteFileAtomic(kNetScoreFile, MergedBoard(entry, slot))) {
    // Said on stderr; the screen's line becomes "Score not sent".
    ReportSaveFailure(kNetScoreFile, "board");
    return false;
  }
  // The uploader's own failures go unseen; one that had to be ended did not
  // finish its work.
  return plat::RunCommand(NetBoard.UploadCommand, NetBoard.UploadLimitMs, waiting) ==
         plat::RunResult::Ended;
}

}  // namespace

bool BoardEntries(const std::string& body, std::vector<std::string>& entries) {
  entries.clear();
  std::vector<std::string> lines = plat::SplitLines(body);
  if (lines.empty() || lines[0].find(kNetBoardMarker) == std::string::npos) return false;
  for (size_t i = 1; i < lines.size() && entries.size() < 100; ++i) {
    entries.push_back(std::move(lines[i]));
  }
  return true;
}

void LoadNetBoardSettings() {
  NetBoard.NetBoardHost.clear();
  NetBoard.UploadCommand.clear();
  std::string bytes;
  if (!plat::ReadFile(kNetBoardSettingsFile, bytes, kSettingsFileCap)) return;
  for (const std::string& raw : plat::SplitLines(bytes)) {
    std::string line = Trimmed(raw);
    size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    std::string key = Trimmed(line.substr(0, equals));
    std::string value = Trimmed(line.substr(equals + 1));
    if (key == "host") NetBoard.NetBoardHost = value;
    if (key == "upload") NetBoard.UploadCommand = value;
  }
}

bool LoadNetBoard(const plat::Waiting& waiting) {
  ClearLines();
  LoadNetBoardSettings();
  // A wait the player gave up needs no line saying the board is missing.
  bool givenUp = false;
  plat::Waiting watched;
  if (waiting) {
    watched = [&] {
      givenUp = !waiting();
      return !givenUp;
    };
  }
  std::vector<std::string> entries;
  if (NetBoard.NetBoardHost.empty() || !FetchBoard(entries, watched)) {
    PlaySfx(SndPter);
    if (!givenUp) ShowMessage("Board unavailable");
    return false;
  }
  for (size_t i = 0; i < entries.size(); ++i) NetBoard.NetScoreLines[i] = std::move(entries[i]);
  SortNetLines(NetBoard.NetScoreLines, 0, 99);
  PlaySfx(SndEgg2);
  return true;
}

void SubmitNetScore(const std::string& entry, const plat::Waiting& waiting) {
  ClearLines();
  // A merged board left by a run that was killed half-way goes first.
  plat::RemoveUnfinishedWrites(kNetScoreFile);
  if (Submit(entry, waiting)) {
    plat::StopChannel(UploadChannel);
    PlaySfx(Snd1Up);
    ShowMessage("Score sent to the board");
    plat::DeleteFile(kNetScoreFile);
  } else {
    Failed();
    ShowMessage("Score not sent");
  }
  FlushControls();
  plat::FlushKeys();
  plat::FlushJoy();
}

int NetLineKey(const std::string& line) {
  if (line.size() <= 7) return 0;
  size_t end = line.size() - 7;
  size_t at = 0;
  while (at < end && (line[at] == ' ' || line[at] == '\t')) ++at;
  bool negative = false;
  if (at < end && (line[at] == '-' || line[at] == '+')) negative = line[at++] == '-';
  long long value = 0;
  for (; at < end && line[at] >= '0' && line[at] <= '9'; ++at) {
    // Past the int range the key stays at its end.
    if (value <= INT_MAX) value = value * 10 + (line[at] - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void SortNetLines(std::string* lines, int lo, int hi) {
  while (lo < hi) {
    int pivot = NetLineKey(lines[lo]);
    int i = lo, k = hi;
    for (;;) {
      while (NetLineKey(lines[i]) >= pivot && i < hi) ++i;
      // Stops at lo at the latest: lines[lo] holds the pivot itself.
      while (NetLineKey(lines[k]) < pivot) --k;
      if (i >= k) break;
      std::swap(lines[i], lines[k]);
    }
    std::swap(lines[lo], lines[k]);
    SortNetLines(lines, lo, k - 1);
    lo = k + 1;
  }
}
