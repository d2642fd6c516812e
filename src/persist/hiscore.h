// The local table of the ten best scores: "hiscore.dat" (ten records of a
// six-byte name and a little-endian 32-bit score) and a portrait per row,
// "hi<row>.png" in both picture folders.
#pragma once

#include <string>
#include <vector>

#include "common/defaults.h"
#include "platform/gfx.h"

// A score that could not be filed yet, with its portrait as it was then.
struct KeptScore {
  std::string name;
  int score = 0;
  plat::Pixmap portrait;  // empty: the row has no portrait
};

struct HiScoreTable {
  std::string HiNames[10] = {defaults::HiNames[0], defaults::HiNames[1], defaults::HiNames[2],
                             defaults::HiNames[3], defaults::HiNames[4], defaults::HiNames[5],
                             defaults::HiNames[6], defaults::HiNames[7], defaults::HiNames[8],
                             defaults::HiNames[9]};
  int HiScores[10] = {defaults::HiScores[0], defaults::HiScores[1], defaults::HiScores[2],
                      defaults::HiScores[3], defaults::HiScores[4], defaults::HiScores[5],
                      defaults::HiScores[6], defaults::HiScores[7], defaults::HiScores[8],
                      defaults::HiScores[9]};
  plat::ImagePtr HiPortraits[10];  // none where a row has no picture
  int HiQualify[2] = {};           // 1 = that player enters a name after this game
  // While a recording plays, the table lives here instead of in the file
  // (empty otherwise).
  std::string InMemory;
  // Scores the files refused, oldest first: each filing tries them again
  // before its own, for as long as the program runs.
  std::vector<KeptScore> KeptScores;
};
inline HiScoreTable HiTable;

// Reads the table and the ten portraits (of the graphics set in use). Rows
// the file cannot give keep the built-in defaults.
void LoadHiScores();
// The row (1..10) a score would take: the first whose score is strictly
// lower; 0 when it does not get in. Re-reads the table.
int HiRankOf(int score);
// Files a score with its name and player `player`'s rider as the portrait,
// rows below moving down with their portraits. A filing cut short (a crash,
// a kill) is finished by the next read of the table. False when the score
// could not be filed now (a portraits' folder that refuses the pictures, a
// table that cannot be written): that is said on screen and on stderr, the
// table stays whole, and the score is kept to be filed with the next one.
bool InsertHiScore(const std::string& name, int score, int player);
// The table's 100 bytes as the file holds them (from the arrays).
std::string EncodeHiScores();
// From here on the table is read from and filed into these bytes, and no
// file is touched: a recording plays against the table it was made with.
// The portraits still come from their files. Empty bytes return to the file.
void KeepHiScoresInMemory(const std::string& bytes);
