#include "persist/hotkeys.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/flow.h"
#include "common/settings.h"
#include "persist/colours.h"
#include "persist/hiscore.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/system.h"
#include "present/message.h"
#include "world/graphics.h"

namespace {

const char kSnapFolder[] = "snaps/";

// The number a file name carries: the leading integer of the text from
// after its first "_" up to and including its first "." (so
// "snap_3.backup.png" is 3); 0 when there is none or the name has no "_".
int64_t SnapNumber(const std::string& name) {
  size_t underscore = name.find('_');
  if (underscore == std::string::npos) return 0;
  size_t start = underscore + 1;
  size_t dot = name.find('.');
  if (dot != std::string::npos && dot < start) return 0;
  std::string text =
      name.substr(start, dot == std::string::npos ? std::string::npos : dot - start + 1);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Saturates well below the int64 limit, so the next number never wraps.
  const int64_t kLimit = 999999999999999999;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value > (kLimit - 9) / 10 ? kLimit : value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// Pictures in memory are reloaded wholesale; the score table's portraits
// come with the table, so they are reloaded after the rest.
void ReloadGraphics(int filter) {
  LoadGraphicsMended(filter);
  LoadHiScores();
}

}  // namespace

void TakeScreenshot() {
  // Made here, not only at start-up: wherever the game writes its files, and
  // again when the player has removed it.
  plat::MakeFolder(kSnapFolder);
  int64_t largest = 0;
  for (const std::string& name : plat::ListFolder(kSnapFolder)) {
    if (plat::GetPathType(kSnapFolder + name) != plat::PathType::File) continue;
    int64_t n = SnapNumber(name);
    if (n > largest) largest = n;
  }
  plat::Pixmap playArea;
  int x = Flow.Windowed ? 0 : 26, y = Flow.Windowed ? 0 : 16;
  if (!plat::ReadPixels(x, y, 588, 448, playArea)) return;
  std::string path = kSnapFolder + ("snap_" + std::to_string(largest + 1) + ".png");
  if (plat::SavePixmap(playArea, path, 9)) {
    ShowMessage("Saved " + path);
  } else {
    ReportSaveFailure(path, "screenshot");
  }
}

void RemoveUnfinishedScreenshots() {
  plat::RemoveUnfinishedWritesIn(kSnapFolder, [](const std::string& name) {
    const std::string head = "snap_", tail = ".png";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
      return false;
    }
    return std::all_of(name.begin() + static_cast<long>(head.size()),
                       name.end() - static_cast<long>(tail.size()),
                       [](char c) { return c >= '0' && c <= '9'; });
  });
}

void SetFullScreen(bool on) {
  // The full screen's picture is the play area in a border of its own. A
  // switch that fails leaves the display and the setting as they were.
  bool switching = on != (Flow.Windowed == 0);
  if (switching && !plat::SwitchDisplay(on ? 640 : 588, on ? 480 : 448, on)) return;
  Settings.FullScreenSetting = on ? 1 : 0;
  Flow.Windowed = on ? 0 : 1;
  plat::ShowPointer(!on);
}

void TakeAskedScreenshot() {
  if (Flow.SnapAsked == 0) return;
  Flow.SnapAsked = 0;
  TakeScreenshot();
}

void HandleHotKeys() {
  if (plat::DisplaySwitchAsked()) SetFullScreen(Flow.Windowed == 1);
  // Each test reads (and so clears) only its own key: those after the one
  // acted on wait for the next frame.
  if (plat::KeyHit(plat::VK_F2) > 0) {
    int filter = Flow.FilterInUse == 1 ? 0 : 1;
    Settings.FilterSetting = filter;
    ReloadGraphics(filter);
  } else if (plat::KeyHit(plat::VK_F1) > 0) {
    // A recording played back writes none of the player's files.
    if (Flow.Playback == 0) Flow.SnapAsked = 1;
  } else if (plat::KeyHit(plat::VK_F3) > 0) {
    Flow.CrtLevel = Flow.CrtLevel >= 4 ? 0 : Flow.CrtLevel + 1;
    Settings.CrtSetting = Flow.CrtLevel;
  } else if (plat::KeyHit(plat::VK_F4) > 0) {
    Flow.DebugMode = Flow.DebugMode == 1 ? 0 : 1;
  } else if (plat::KeyHit(plat::VK_F5) > 0) {
    // The colour screen edits the pictures of the set in use; a game with a
    // partner collides with the set both machines agreed on.
    if ((Flow.InMenu == 1 && Flow.MenuScreen == 3) || Flow.OnlineGame == 1) return;
    Settings.GfxSet = Settings.GfxSet == 0 ? 1 : 0;
    ReloadGraphics(Flow.FilterInUse);
  }
}
