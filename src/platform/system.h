// Clock, random numbers, files, the heap figure and the fatal start-up error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// ---- Clock -----------------------------------------------------------------
// Milliseconds since an arbitrary start, signed 32-bit like the counters the
// game's timers were written for. Virtual in headless runs.
int Millisecs();
// Waits ms milliseconds (headless: advances the virtual clock) and pumps the
// window's events so input keeps arriving while the game waits.
void Delay(int ms);
// Headless only: moves the virtual clock (tests use it for backward steps).
void SetVirtualClock(int ms);
void AdvanceVirtualClock(double ms);

// ---- Random numbers ----------------------------------------------------------
// Our own generator (PCG32, XSH RR), small, fast and the same on every machine
// and compiler, so a seed gives the same game everywhere. A plain value: the
// game keeps its generators in its own state, and a copy draws what the
// original would.
struct Rng {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;

  // Each stream is a sequence of its own for the same seed.
  void Seed(uint64_t seed, uint64_t stream);
  uint32_t Next();
  // An inclusive integer draw (a > b is taken as b..a), without modulo bias.
  int Int(int a, int b);
  // A float draw in [a, b), from 24 random bits.
  float Float(float a, float b);
};
// The seeds a run starts its generators from: the game's, and the looks'.
// Headless runs take theirs from the options, whatever is asked for, so a
// scripted run repeats frame for frame; a real run seeds both from `seed`.
struct Seeds {
  uint32_t game = 0, cosmetic = 0;
};
Seeds SeedsFor(uint32_t seed);

// ---- Files ---------------------------------------------------------------------
enum class PathType { None = 0, File = 1, Folder = 2 };
PathType GetPathType(const std::string& path);
// The file a relative name reads: the player's own copy in the working
// folder, else the installed game's (see EnterGameFolder).
std::string Locate(const std::string& path);
// Whole file as bytes; false when it cannot be read or holds more than
// `maxBytes` (a larger file is refused by its size, unread). Read where Locate says, like every
// picture, sound and font. Every file the game reads is opened without
// blocking and read only when it is a regular file: anything else in its
// place (a pipe, a device, a folder) is refused with one line on stderr.
bool ReadFile(const std::string& path, std::string& bytes, size_t maxBytes = SIZE_MAX);
// The first `count` bytes of a file (all of it when shorter); false when it
// cannot be read.
bool ReadFileHead(const std::string& path, std::string& bytes, size_t count);
// Why the last read of a file failed.
enum class ReadFailure { kNone, kMissing, kNotRegular, kTooLarge, kFailed };
ReadFailure LastReadFailure();
// Writes to a temporary file in the same folder, flushes it to disk and renames
// it over `path`, so a crash never leaves a half-written file.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);
// Why the last write of WriteFileAtomic or SavePixmap failed, in the
// system's words ("No space left on device").
std::string FileError();
void NoteFileError(int error);
void NoteFileError(const std::string& why);
// False (with the reason for FileError) when a relative path's folder
// resolves, through a link, outside the working folder: the game writes only
// in its own folders, whatever link is planted there.
bool WritableFolderOf(const std::string& path);
// Text lines: read up to LF with CR dropped; written with CR LF.
bool ReadLines(const std::string& path, std::vector<std::string>& lines);
// The same reading of lines from bytes already in memory; a last line
// without a line feed still counts.
std::vector<std::string> SplitLines(const std::string& bytes);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Makes the deletions and renames done in a folder so far survive a power
// loss.
bool SyncFolder(const std::string& folder);
// Deletes the temporary files that WriteFileAtomic or SavePixmap left beside
// `path` when the program died in the middle of writing it.
void RemoveUnfinishedWrites(const std::string& path);
// The same in `folder` for every file whose name `ours` accepts (a name
// pattern, like the numbered screenshots); nothing else is touched.
void RemoveUnfinishedWritesIn(const std::string& folder,
                              const std::function<bool(const std::string&)>& ours);
bool MakeFolder(const std::string& path);
// Makes the game's folder the working folder, wherever the program is
// started from: the folder of the program when its files are beside it (the
// build folder, an unpacked archive), else share/vexlan/ of its install
// prefix (an installed game). A game folder the player cannot write to gives way to the
// player's own folder ($XDG_DATA_HOME/vexlan, made when missing): files are
// written there and read there when the player has a copy, else from the
// game. Returns the player's folder, or "" when the game's folder is the
// working folder (also, with a line on stderr, when no folder of the
// player's can be made: the game then runs and keeps nothing).
std::string EnterGameFolder();
// On the first start in the player's folder: copies the installed game's
// `path` there unless the player has one. False when it could not be written.
bool SeedFromGame(const std::string& path);
// A relative path as seen from the root, through the working folder: where
// the player finds the file.
std::string FullPath(const std::string& path);
// Names of the entries of a folder ("." and ".." left out); empty when missing.
std::vector<std::string> ListFolder(const std::string& path);

// Little-endian 32-bit words, the one number format of the game's files.
void PutInt32LE(std::string& out, int32_t v);
int32_t GetInt32LE(const std::string& in, size_t offset);

// Outside text (a file's, a partner's, a device's) as it may be printed on
// a terminal: bytes other than printable ASCII become \xNN.
std::string Escaped(const std::string& text);

// ---- Memory ------------------------------------------------------------------------
// Bytes the program's heap holds allocated at the moment (small blocks and
// large mapped ones alike), for the debug overlay.
uint64_t HeapBytes();

// ---- Fatal start-up errors ----------------------------------------------------------
// One line on standard error and a non-zero exit. Only for start-up failures
// the game cannot run without (a missing asset, no video at all).
[[noreturn]] void Fatal(const std::string& message);

}  // namespace plat
