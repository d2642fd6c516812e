// The local high-score table and the game-over hand-off to name entry.
//
// Filing a score rewrites the table and moves portraits down a row in two
// folders, and the program may die between any two of those steps. The
// table file is the one point of commit, and the pictures are arranged so
// that no row of the table on disk ever shows another row's portrait (a row
// may be without one for a moment):
//   1. the new portrait is staged as "hinew.png" in both folders;
//   2. the intent "hiscore.new" (the new table's 100 bytes and the row c it
//      files into) is written atomically: from here the filing always ends;
//   3. hi9.png is deleted, hi<d-1>.png renamed to hi<d>.png.next for d = 9
//      down to c + 1 and hinew.png to hi<c>.png.next, so rows c..9 of the
//      old table have no picture left;
//   4. commit: "hiscore.dat" is replaced atomically and the intent deleted;
//   5. every hi<d>.png.next becomes hi<d>.png.
// Every step skips what is already done. Each read of the table first
// finishes a filing cut short: with an intent, steps 3 to 5 again; without
// one, step 5 alone (.next pictures outlive the intent only after a commit).
// While an intent cannot be finished (the table cannot be written), no other
// score is filed.
#include "persist/hiscore.h"

#include <string>
#include <utility>
#include <vector>

#include "common/flow.h"
#include "common/pictures.h"
#include "platform/input.h"
#include "platform/system.h"
#include "present/message.h"
#include "world/graphics.h"

namespace {

const char* const kTableFile = "hiscore.dat";
const char* const kIntentFile = "hiscore.new";
constexpr size_t kRecordSize = 10;
constexpr size_t kTableSize = 10 * kRecordSize;
constexpr size_t kIntentSize = kTableSize + 4;
constexpr int kPortraitFrame = 15;  // the rider gliding
// Both picture sets carry the portraits, whichever is in use.
const char* const kFolders[2] = {"gfx/", "gfx/jpn/"};

bool InMemory() {
  return !HiTable.InMemory.empty();
}

bool Exists(const std::string& path) {
  return plat::GetPathType(path) == plat::PathType::File;
}

std::string Portrait(const char* folder, int row) {
  return folder + std::string(pictures::HiPortrait[row].File);
}
std::string Moved(const char* folder, int row) {
  return Portrait(folder, row) + ".next";
}
std::string Staged(const char* folder) {
  return folder + std::string("hinew.png");
}

// The defaults, overlaid with every whole record `bytes` holds.
void DecodeTable(const std::string& bytes) {
  for (int i = 0; i < 10; ++i) {
    HiTable.HiNames[i] = defaults::HiNames[i];
    HiTable.HiScores[i] = defaults::HiScores[i];
  }
  for (size_t i = 0; i < 10 && (i + 1) * kRecordSize <= bytes.size(); ++i) {
    HiTable.HiNames[i] = bytes.substr(i * kRecordSize, 6);
    HiTable.HiScores[i] = plat::GetInt32LE(bytes, i * kRecordSize + 6);
  }
}

void ReadTable() {
  std::string bytes;
  if (InMemory()) {
    bytes = HiTable.InMemory.substr(0, kTableSize);
  } else {
    // A long file gives its first ten records; an unreadable one none.
    plat::ReadFileHead(kTableFile, bytes, kTableSize);
  }
  DecodeTable(bytes);
}

// The first row a score beats, -1 for none.
int RowFor(int score) {
  for (int i = 0; i < 10; ++i) {
    if (HiTable.HiScores[i] < score) return i;
  }
  return -1;
}

// Step 3 of a filing into row c; true once rows c..9 have no picture left in
// either folder, the condition of the commit.
bool MovePortraitsDown(int c) {
  bool clear = true;
  for (const char* folder : kFolders) {
    if (plat::GetPathType(folder) != plat::PathType::Folder) continue;
    plat::DeleteFile(Portrait(folder, 9));
    for (int d = 9; d > c; --d) {
      if (Exists(Portrait(folder, d - 1))) {
        plat::RenameFile(Portrait(folder, d - 1), Moved(folder, d));
      }
    }
    if (Exists(Staged(folder))) plat::RenameFile(Staged(folder), Moved(folder, c));
    plat::SyncFolder(folder);
    for (int d = c; d < 10; ++d) clear = clear && !Exists(Portrait(folder, d));
  }
  return clear;
}

// Step 5.
void PlaceMovedPortraits() {
  for (const char* folder : kFolders) {
    for (int d = 0; d < 10; ++d) {
      if (Exists(Moved(folder, d))) plat::RenameFile(Moved(folder, d), Portrait(folder, d));
    }
  }
}

void DropPortraitsInFlight() {
  for (const char* folder : kFolders) {
    plat::DeleteFile(Staged(folder));
    for (int d = 0; d < 10; ++d) plat::DeleteFile(Moved(folder, d));
    plat::SyncFolder(folder);
  }
}

// Steps 3 to 5 of the filing the intent describes; false, with the reason
// for FileError, when it could not be finished: the intent stays for the
// next read to try again.
bool CompleteFiling(const std::string& table, int c) {
  if (!MovePortraitsDown(c) || !plat::WriteFileAtomic(kTableFile, table) ||
      !plat::DeleteFile(kIntentFile)) {
    return false;
  }
  // The intent must be gone for good before a picture takes its final name,
  // or a redo after a power loss would move the new pictures down again.
  plat::SyncFolder(".");
  PlaceMovedPortraits();
  return true;
}

// Finishes a filing cut short (saying so when it cannot be, if `report`).
// Files are left alone while the table lives in memory.
void FinishInterruptedFiling(bool report = true) {
  if (InMemory()) return;
  if (Exists(kIntentFile)) {
    std::string intent;
    if (!plat::ReadFileHead(kIntentFile, intent, kIntentSize + 1)) return;
    int c = intent.size() == kIntentSize ? plat::GetInt32LE(intent, kTableSize) : -1;
    if (c >= 0 && c <= 9) {
      if (!CompleteFiling(intent.substr(0, kTableSize), c) && report) {
        ReportSaveFailure(kTableFile, "score table");
      }
    } else {
      // Not one of ours: the pictures moved for it cannot be trusted, and
      // dropping them costs at most some rows their portraits.
      DropPortraitsInFlight();
      plat::DeleteFile(kIntentFile);
    }
  } else {
    PlaceMovedPortraits();
  }
  if (!Exists(kIntentFile)) {
    // A portrait staged without an intent belongs to no filing.
    for (const char* folder : kFolders) plat::DeleteFile(Staged(folder));
  }
  plat::RemoveUnfinishedWrites(kTableFile);
  plat::RemoveUnfinishedWrites(kIntentFile);
  for (const char* folder : kFolders) plat::RemoveUnfinishedWrites(Staged(folder));
}

enum class Filing {
  kDone,     // in the table
  kPending,  // its intent is written: a later read of the table ends it
  kRefused,  // nothing changed (FileError says why)
};

// The table as read, with the score in its row and the rows below moved
// down; the row, or -1 when the score does not get in.
int Placed(const std::string& name, int score) {
  ReadTable();
  int c = RowFor(score);
  if (c < 0) return c;
  for (int d = 9; d > c; --d) {
    HiTable.HiScores[d] = HiTable.HiScores[d - 1];
    HiTable.HiNames[d] = HiTable.HiNames[d - 1];
  }
  HiTable.HiScores[c] = score;
  HiTable.HiNames[c] = name;
  DecodeTable(EncodeHiScores());  // the name as the file holds it
  return c;
}

Filing FileScore(const KeptScore& kept) {
  // An earlier filing that could not be finished would tangle with this one.
  if (Exists(kIntentFile)) return Filing::kRefused;
  int c = Placed(kept.name, kept.score);
  if (c < 0) {
    // Nothing moves; the table is written back as read (whole, even when the
    // file was short or missing).
    if (!plat::WriteFileAtomic(kTableFile, EncodeHiScores())) {
      ReportSaveFailure(kTableFile, "score table");
    }
    return Filing::kDone;
  }
  std::string table = EncodeHiScores();

  // Step 1. A folder that takes no picture would take no renames either:
  // such a filing stops here, before anything moved. Without a rider
  // picture the row simply has no portrait.
  bool staged = true;
  for (const char* folder : kFolders) {
    if (staged && kept.portrait.width > 0 && plat::GetPathType(folder) == plat::PathType::Folder &&
        !plat::SavePixmap(kept.portrait, Staged(folder), 9)) {
      plat::NoteFileError(folder + (": " + plat::FileError()));
      staged = false;
    }
  }
  // Step 2.
  std::string intent = table;
  plat::PutInt32LE(intent, c);
  if (!staged || !plat::WriteFileAtomic(kIntentFile, intent)) {
    for (const char* folder : kFolders) plat::DeleteFile(Staged(folder));
    ReadTable();  // nothing was filed
    return Filing::kRefused;
  }
  return CompleteFiling(table, c) ? Filing::kDone : Filing::kPending;
}

}  // namespace

void LoadHiScores() {
  FinishInterruptedFiling();
  ReadTable();
  int flags = plat::MASKED | (Flow.FilterInUse == 1 ? plat::FILTERED : 0);
  for (int i = 0; i < 10; ++i) {
    // A missing picture leaves its row without a portrait.
    HiTable.HiPortraits[i] =
        plat::LoadImage(SetFolder() + std::string(pictures::HiPortrait[i].File), flags);
  }
}

int HiRankOf(int score) {
  FinishInterruptedFiling();
  ReadTable();
  return RowFor(score) + 1;
}

bool InsertHiScore(const std::string& name, int score, int player) {
  if (InMemory()) {
    Placed(name, score);
    HiTable.InMemory = EncodeHiScores();
    return true;
  }
  KeptScore kept{name, score, {}};
  if ((player == 0 || player == 1) && RiderImages[player]) {
    if (const plat::Pixmap* rider = plat::ImagePixels(*RiderImages[player], kPortraitFrame)) {
      kept.portrait = *rider;
    }
  }
  // The scores kept from earlier filings go first, in their order.
  std::vector<KeptScore>& queue = HiTable.KeptScores;
  queue.push_back(std::move(kept));
  FinishInterruptedFiling(false);
  size_t filed = 0;
  Filing last = Filing::kDone;
  while (filed < queue.size() && last == Filing::kDone) {
    last = FileScore(queue[filed]);
    if (last != Filing::kRefused) ++filed;
  }
  queue.erase(queue.begin(), queue.begin() + static_cast<long>(filed));
  if (last == Filing::kDone) return true;
  plat::NoteFileError(plat::FileError() + "; the score is kept to be filed later");
  ReportSaveFailure(kTableFile, "score, kept for later");
  return false;
}

std::string EncodeHiScores() {
  std::string bytes;
  bytes.reserve(kTableSize);
  for (int i = 0; i < 10; ++i) {
    std::string name = HiTable.HiNames[i].substr(0, 6);
    name.resize(6, ' ');
    bytes += name;
    plat::PutInt32LE(bytes, HiTable.HiScores[i]);
  }
  return bytes;
}

void KeepHiScoresInMemory(const std::string& bytes) {
  HiTable.InMemory = bytes;
}
