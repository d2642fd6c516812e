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

// Steps 3 to 5 of the filing the intent describes. Anything that fails
// leaves the intent for the next read to try again.
void CompleteFiling(const std::string& table, int c) {
  if (!MovePortraitsDown(c)) return;
  if (!plat::WriteFileAtomic(kTableFile, table)) {
    ReportSaveFailure(kTableFile, "score table");
    return;
  }
  if (!plat::DeleteFile(kIntentFile)) return;
  // The intent must be gone for good before a picture takes its final name,
  // or a redo after a power loss would move the new pictures down again.
  plat::SyncFolder(".");
  PlaceMovedPortraits();
}

// Finishes a filing cut short. Files are left alone while the table lives in
// memory.
void FinishInterruptedFiling() {
  if (InMemory()) return;
  if (Exists(kIntentFile)) {
    std::string intent;
    if (!plat::ReadFileHead(kIntentFile, intent, kIntentSize + 1)) return;
    int c = intent.size() == kIntentSize ? plat::GetInt32LE(intent, kTableSize) : -1;
    if (c >= 0 && c <= 9) {
      CompleteFiling(intent.substr(0, kTableSize), c);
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

void InsertHiScore(const std::string& name, int score, int player) {
  FinishInterruptedFiling();
  ReadTable();
  // An earlier filing that could not be finished would tangle with this one.
  if (!InMemory() && Exists(kIntentFile)) return;
  int c = RowFor(score);
  if (c < 0) {
    // Nothing moves; the table is written back as read (whole, even when the
    // file was short or missing).
    if (InMemory()) {
      HiTable.InMemory = EncodeHiScores();
    } else if (!plat::WriteFileAtomic(kTableFile, EncodeHiScores())) {
      ReportSaveFailure(kTableFile, "score table");
    }
    return;
  }
  for (int d = 9; d > c; --d) {
    HiTable.HiScores[d] = HiTable.HiScores[d - 1];
    HiTable.HiNames[d] = HiTable.HiNames[d - 1];
  }
  HiTable.HiScores[c] = score;
  HiTable.HiNames[c] = name;
  std::string table = EncodeHiScores();
  DecodeTable(table);  // the name as the file holds it
  if (InMemory()) {
    HiTable.InMemory = table;
    return;
  }

  // Step 1. Without a rider picture the row simply has no portrait.
  const plat::Pixmap* rider = nullptr;
  if ((player == 0 || player == 1) && RiderImages[player]) {
    rider = plat::ImagePixels(*RiderImages[player], kPortraitFrame);
  }
  for (const char* folder : kFolders) {
    if (rider && plat::GetPathType(folder) == plat::PathType::Folder) {
      plat::SavePixmap(*rider, Staged(folder), 9);
    }
  }
  // Step 2.
  std::string intent = table;
  plat::PutInt32LE(intent, c);
  if (!plat::WriteFileAtomic(kIntentFile, intent)) {
    ReportSaveFailure(kIntentFile, "score table");
    for (const char* folder : kFolders) plat::DeleteFile(Staged(folder));
    ReadTable();  // nothing was filed
    return;
  }
  CompleteFiling(table, c);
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
