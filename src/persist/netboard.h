// The network score board: the best 100 scores, downloaded as text lines.
#pragma once

#include <string>

struct NetBoardState {
  std::string NetScoreLines[100];  // score, a space, the six-letter name
};
inline NetBoardState NetBoard;

// Fetches the board into NetScoreLines; true when it was read.
bool LoadNetBoard();
// Sends "score name" (the name padded to six letters) to the board.
void SubmitNetScore(const std::string& entry);
