#include "persist/colours.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/flow.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/units.h"
#include "persist/settings.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "present/message.h"
#include "world/graphics.h"

namespace {

// The colour a key colour becomes for a player; player 2 swaps the last two.
uint32_t Recolour(int player, uint32_t pixel) {
  if (pixel == pictures::Key1) return Settings.RiderColor1[player];
  if (pixel == pictures::Key2)
    return player == 0 ? Settings.RiderColor2[0] : Settings.RiderColor3[1];
  if (pixel == pictures::Key3)
    return player == 0 ? Settings.RiderColor3[0] : Settings.RiderColor2[1];
  return pixel;
}

uint32_t SlotKey(int player, int slot) {
  if (slot == 0) return pictures::Key1;
  bool second = (slot == 1) == (player == 0);
  return second ? pictures::Key2 : pictures::Key3;
}

}  // namespace

void PickRiderColour(int player, int dx, int dy, bool reset) {
  if (player < 0 || player > 1 || !PalImage) return;
  const plat::Pixmap* palette = plat::LockImage(*PalImage, 0);
  uint32_t picked =
      palette ? palette->Read(static_cast<int>(dx / ScaleX), static_cast<int>(dy / ScaleY)) : 0;
  plat::Pixmap master;
  plat::LoadPixmap(PathOf(pictures::RiderPalMaster[player]), master);
  Flow.PickedColor = reset ? Settings.RiderColor1[player] : picked;
  plat::Pixmap& swatch = RiderPalPixmaps[player];
  uint32_t key = SlotKey(player, Flow.ColorSlot);
  for (int y = 0; y < swatch.height; ++y) {
    for (int x = 0; x < swatch.width; ++x) {
      if (reset) {
        swatch.Write(x, y, master.Read(x, y));
      } else if (master.Read(x, y) == key) {
        swatch.Write(x, y, picked);
      }
    }
  }
}

void FindPaletteColour(uint32_t argb) {
  if (!PalImage) return;
  const plat::Pixmap* palette = plat::LockImage(*PalImage, 0);
  if (!palette) return;
  for (int y = 0; y < palette->height; y += 10) {
    for (int x = 0; x < palette->width; x += 10) {
      if (palette->Read(x, y) == argb) {
        Flow.SelY = static_cast<int>(y * ScaleY) + 252;
        Flow.SelX = x == 0 ? 126 : static_cast<int>(x * ScaleX) + 127;
        return;
      }
    }
  }
}

namespace {

const char* const kSets[2] = {"gfx/", "gfx/jpn/"};

// A save of a player's pictures (three in each set saved) and the three
// colours they were painted in is one step: each new picture is staged
// beside its old one as "<name>.new", then the intent "gfx/rider<n>.set",
// holding the colours, is written (from here the save always ends), the
// staged pictures are renamed over the old ones, the colours are written to
// the settings file, and the intent goes. A start-up finds either no intent
// (the staged pictures are dropped: the old pictures and colours are whole)
// or an intent (the renames and the colours are finished). An intent in
// "gfx/jpn/" (an older game's, for that set alone) counts the same.
const pictures::Picture* const kSaved[2][3] = {
    {&pictures::Rider[0], &pictures::RiderPal[0], &pictures::RiderRise[0]},
    {&pictures::Rider[1], &pictures::RiderPal[1], &pictures::RiderRise[1]}};
const char kIntentLine[] = "rider colours\n";

std::string In(const char* set, const pictures::Picture& picture) {
  return set + std::string(picture.File);
}
std::string Staged(const std::string& path) {
  return path + ".new";
}
std::string Intent(const char* set, int player) {
  return set + std::string("rider") + std::to_string(player + 1) + ".set";
}
bool Exists(const std::string& path) {
  return plat::GetPathType(path) == plat::PathType::File;
}

void Step() {
  if (ColourSaveStep) ColourSaveStep();
}

uint32_t* const kColours[3][2] = {
    {&Settings.RiderColor1[0], &Settings.RiderColor1[1]},
    {&Settings.RiderColor2[0], &Settings.RiderColor2[1]},
    {&Settings.RiderColor3[0], &Settings.RiderColor3[1]},
};

std::string IntentBytes(int player) {
  std::string bytes = kIntentLine;
  for (const auto& colour : kColours) {
    plat::PutInt32LE(bytes, static_cast<int32_t>(*colour[player]));
  }
  return bytes;
}

void DropStaged(int player) {
  for (const char* set : kSets) {
    for (const pictures::Picture* saved : kSaved[player]) plat::DeleteFile(Staged(In(set, *saved)));
  }
}

// The renames of a save whose intent is written, the colours into the
// settings file, then the intent's end. False, the intent kept, when a
// picture cannot take its place (FileError says why); a settings file that
// cannot be written is reported and keeps the intent for the next start.
bool CompleteSave(int player) {
  bool placed = true;
  for (const char* set : kSets) {
    for (const pictures::Picture* saved : kSaved[player]) {
      std::string path = In(set, *saved);
      if (Exists(Staged(path))) {
        placed = plat::RenameFile(Staged(path), path) && placed;
        Step();
      }
    }
    plat::SyncFolder(set);
  }
  if (!placed) return false;
  // A playback writes none of the player's files.
  bool kept = Flow.Playback != 0 || SaveChangedSettings();
  Step();
  if (!kept) return true;
  for (const char* set : kSets) plat::DeleteFile(Intent(set, player));
  plat::SyncFolder(kSets[0]);
  return true;
}

void FinishSave(int player) {
  if (Exists(Intent(kSets[0], player)) || Exists(Intent(kSets[1], player))) {
    std::string intent;
    plat::ReadFile(Intent(kSets[0], player), intent, 64);
    if (intent.size() == sizeof kIntentLine - 1 + 12 && intent.rfind(kIntentLine, 0) == 0) {
      for (int i = 0; i < 3; ++i) {
        *kColours[i][player] =
            static_cast<uint32_t>(plat::GetInt32LE(intent, sizeof kIntentLine - 1 + 4 * i));
      }
    }
    CompleteSave(player);
  } else {
    DropStaged(player);
  }
  // One look through each folder for the writes of all seven files.
  for (const char* set : kSets) {
    std::string intent = Intent(set, player).substr(std::strlen(set));
    plat::RemoveUnfinishedWritesIn(set, [&](const std::string& target) {
      for (const pictures::Picture* saved : kSaved[player]) {
        if (target == saved->File || target == Staged(saved->File)) return true;
      }
      return target == intent;
    });
  }
}

// Stages the player's three pictures of a set: the sheet and swatch painted
// from their masters in the player's colours, and the rising frame cut from
// the sheet as the game will read it. False when a master cannot be read or
// the disk refuses.
bool StageSet(const char* set, int player) {
  plat::Pixmap sheet, swatch;
  for (auto [master, out] : {std::pair{&pictures::RiderMaster[player], &sheet},
                             std::pair{&pictures::RiderPalMaster[player], &swatch}}) {
    if (!plat::LoadPixmap(In(set, *master), *out)) {
      plat::NoteFileError(ENOENT);
      return false;
    }
    for (uint32_t& pixel : out->pixels) pixel = Recolour(player, pixel);
  }
  std::string sheetPath = In(set, pictures::Rider[player]);
  bool ok = plat::SavePixmap(sheet, Staged(sheetPath), 9);
  Step();
  ok = ok && plat::SavePixmap(swatch, Staged(In(set, pictures::RiderPal[player])), 9);
  Step();
  if (!ok) return false;
  const pictures::Picture& rider = pictures::Rider[player];
  plat::ImagePtr strip =
      plat::LoadAnimImage(Staged(sheetPath), rider.W, rider.H, 0, rider.Frames, 0);
  const plat::Pixmap* rise = strip ? plat::LockImage(*strip, pictures::RiseFrame) : nullptr;
  ok = rise && plat::SavePixmap(*rise, Staged(In(set, pictures::RiderRise[player])), 9);
  Step();
  return ok;
}

// The pictures staged in `sets` and the colours saved as one; false, with
// the old pictures whole or the save left to the next start, when the disk
// refuses. `failed` names the picture of the set that failed.
bool SaveSets(const std::vector<const char*>& sets, int player, std::string& failed) {
  for (const char* set : sets) {
    failed = In(set, pictures::Rider[player]);
    if (!StageSet(set, player)) {
      DropStaged(player);
      return false;
    }
  }
  failed = In(sets.front(), pictures::Rider[player]);
  bool ok = plat::WriteFileAtomic(Intent(kSets[0], player), IntentBytes(player));
  Step();
  if (!ok) {
    DropStaged(player);
    return false;
  }
  return CompleteSave(player);
}

}  // namespace

void SaveRiderColours(int player) {
  if (player < 0 || player > 1) return;
  FinishSave(player);
  // The colours are the player's whichever set is shown: both sets wear them.
  std::string failed;
  if (!SaveSets({kSets[0], kSets[1]}, player, failed)) ReportSaveFailure(failed, "rider colours");
  LoadGraphics(Flow.FilterInUse);
}

void LoadGraphicsMended(int filter, bool required, bool titleFirst) {
  // A save cut short is finished by the player's next start, not by a
  // playback, which writes none of the player's files.
  if (required && Flow.Playback == 0) {
    for (int player = 0; player < 2; ++player) FinishSave(player);
  }
  LoadGraphics(filter, required, titleFirst);
  bool mended = false;
  for (int player = 0; player < 2; ++player) {
    const std::string& path = UnreadableRider[player];
    if (path.empty()) continue;
    std::string failed;
    if (SaveSets({SetFolder()}, player, failed)) {
      std::fprintf(stderr, "vexlan: %s cannot be read: made again in the saved colours\n",
                   path.c_str());
      mended = true;
      continue;
    }
    // One line, and the start-up ends on it when the picture is required.
    std::string why =
        "cannot load " + path + ": it cannot be made again (" + plat::FileError() + ")";
    if (required) plat::Fatal(why);
    std::fprintf(stderr, "vexlan: %s\n", why.c_str());
  }
  if (mended) LoadGraphics(filter, required, titleFirst);
  for (const std::string& path : UnreadableRider) {
    if (required && !path.empty()) plat::Fatal("cannot load " + path);
  }
}
