#include "persist/colours.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/flow.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/units.h"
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

// A player's three pictures in one set are saved as one: each new picture is
// staged beside its old one as "<name>.new", then the intent "rider<n>.set"
// is written (from here the save always ends), the staged pictures are
// renamed over the old ones, and the intent goes. A start-up finds either
// no intent (the staged pictures are dropped: the old set is whole) or an
// intent (the renames are finished: the new set is whole).
const pictures::Picture* const kSaved[2][3] = {
    {&pictures::Rider[0], &pictures::RiderPal[0], &pictures::RiderRise[0]},
    {&pictures::Rider[1], &pictures::RiderPal[1], &pictures::RiderRise[1]}};

std::string In(const char* set, const pictures::Picture& picture) {
  return set + std::string(picture.File);
}
std::string Staged(const std::string& path) {
  return path + ".new";
}
std::string Intent(const char* set, int player) {
  return set + std::string("rider") + std::to_string(player + 1) + ".set";
}

void Step() {
  if (ColourSaveStep) ColourSaveStep();
}

// The renames of a save whose intent is written, then the intent's end.
void CompleteSave(const char* set, int player) {
  for (const pictures::Picture* saved : kSaved[player]) {
    std::string path = In(set, *saved);
    if (plat::GetPathType(Staged(path)) == plat::PathType::File) {
      plat::RenameFile(Staged(path), path);
      Step();
    }
  }
  plat::SyncFolder(set);
  plat::DeleteFile(Intent(set, player));
  plat::SyncFolder(set);
}

void FinishSave(const char* set, int player) {
  if (plat::GetPathType(Intent(set, player)) == plat::PathType::File) {
    CompleteSave(set, player);
  } else {
    for (const pictures::Picture* saved : kSaved[player]) {
      plat::DeleteFile(Staged(In(set, *saved)));
    }
  }
  // One look through the folder for the writes of all seven files.
  std::string intent = Intent(set, player).substr(std::strlen(set));
  plat::RemoveUnfinishedWritesIn(set, [&](const std::string& target) {
    for (const pictures::Picture* saved : kSaved[player]) {
      if (target == saved->File || target == Staged(saved->File)) return true;
    }
    return target == intent;
  });
}

// Writes the three pictures (sheet, swatch, rising frame) as one; false, with
// the old set whole, when the disk refuses.
bool SaveSet(const char* set, int player, const plat::Pixmap& sheet, const plat::Pixmap& swatch) {
  std::string sheetPath = In(set, pictures::Rider[player]);
  bool ok = plat::SavePixmap(sheet, Staged(sheetPath), 9);
  Step();
  ok = ok && plat::SavePixmap(swatch, Staged(In(set, pictures::RiderPal[player])), 9);
  Step();
  if (ok) {
    // The rising frame is cut from the sheet as the game will read it.
    const pictures::Picture& rider = pictures::Rider[player];
    plat::ImagePtr strip =
        plat::LoadAnimImage(Staged(sheetPath), rider.W, rider.H, 0, rider.Frames, 0);
    const plat::Pixmap* rise = strip ? plat::LockImage(*strip, pictures::RiseFrame) : nullptr;
    ok = rise && plat::SavePixmap(*rise, Staged(In(set, pictures::RiderRise[player])), 9);
    Step();
  }
  ok = ok && plat::WriteFileAtomic(Intent(set, player), "rider colours\n");
  Step();
  if (!ok) {
    FinishSave(set, player);  // drops what was staged
    return false;
  }
  CompleteSave(set, player);
  return true;
}

// The master sheet (every frame at once) or swatch in the player's colours;
// false when the master cannot be read.
bool Recoloured(const char* set, const pictures::Picture& master, int player, plat::Pixmap& out) {
  if (!plat::LoadPixmap(In(set, master), out)) {
    plat::NoteFileError(ENOENT);
    return false;
  }
  for (uint32_t& pixel : out.pixels) pixel = Recolour(player, pixel);
  return true;
}

// The player's three pictures of a set made from its masters in the
// player's colours and saved as one.
bool PaintSet(const char* set, int player) {
  plat::Pixmap sheet, swatch;
  return Recoloured(set, pictures::RiderMaster[player], player, sheet) &&
         Recoloured(set, pictures::RiderPalMaster[player], player, swatch) &&
         SaveSet(set, player, sheet, swatch);
}

}  // namespace

void SaveRiderColours(int player) {
  if (player < 0 || player > 1) return;
  // The colours are the player's whichever set is shown: both sets wear them.
  for (const char* set : kSets) {
    FinishSave(set, player);
    if (!PaintSet(set, player)) {
      ReportSaveFailure(In(set, pictures::Rider[player]), "rider colours");
      break;
    }
  }
  LoadGraphics(Flow.FilterInUse);
}

void LoadGraphicsMended(int filter, bool required, bool titleFirst) {
  if (required) {
    for (const char* set : kSets) {
      for (int player = 0; player < 2; ++player) FinishSave(set, player);
    }
  }
  LoadGraphics(filter, required, titleFirst);
  bool mended = false;
  for (int player = 0; player < 2; ++player) {
    if (UnreadableRider[player].empty()) continue;
    bool made = PaintSet(SetFolder(), player);
    std::fprintf(stderr, "vexlan: %s cannot be read: %s\n", UnreadableRider[player].c_str(),
                 made ? "made again in the saved colours" : "cannot be made again");
    mended = mended || made;
  }
  if (mended) LoadGraphics(filter, required, titleFirst);
  for (const std::string& path : UnreadableRider) {
    if (required && !path.empty()) plat::Fatal("cannot load " + path);
  }
}
