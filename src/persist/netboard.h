// The network score board: the best 100 scores, a text file on a web server,
// downloaded for the score table and merged with a player's entry before an
// uploader program sends it back.
//
// Where the board lives is read from "netboard.cfg" beside the settings, a
// text file of "key = value" lines ('#' starts a comment):
//   host = name or name:port    the board's web server (port 80 when none)
//   upload = command line       run by /bin/sh, as written, from the game
//                               folder to send "netscore.dat" to the server
// A missing file or an empty host means there is no board: viewing and
// sending fail at once with the failure sound and touch no network.
#pragma once

#include <string>
#include <vector>

#include "platform/net.h"

// The board file: the marker line, then up to 100 lines of the score, a space
// and the name padded to six characters, best first.
inline constexpr char kNetBoardMarker[] = "VEXLAN-BOARD-1";  // 14 characters
inline constexpr char kNetBoardPath[] = "/vexlan/netscore.dat";
inline constexpr char kNetBoardSettingsFile[] = "netboard.cfg";
inline constexpr char kNetScoreFile[] = "netscore.dat";

struct NetBoardState {
  std::string NetScoreLines[100];  // the board's entry lines as last read
  std::string NetBoardHost;        // from netboard.cfg; empty: no board
  std::string UploadCommand;       // from netboard.cfg
  // The download and the uploader are waited for (the window going on
  // through `waiting`), each up to a limit.
  int FetchDeadlineMs = 5000;
  int UploadLimitMs = 30000;
};
inline NetBoardState NetBoard;

// Reads NetBoardHost and UploadCommand from netboard.cfg (both empty when
// the file is missing or unreadable). The two calls below read it each time,
// so an edit takes effect without a restart.
void LoadNetBoardSettings();

// The board's first 100 lines after the marker, or false when the first line
// lacks the marker (an error page served instead of the board).
bool BoardEntries(const std::string& body, std::vector<std::string>& entries);

// Fetches the board into NetScoreLines, sorted, and plays SndEgg2; true when
// it was read. Plays SndPter and leaves the lines empty when there is no
// board, the fetch fails or the marker is missing, and says so on screen
// (unless the player gave the wait up). `waiting` runs a frame of the window
// while the server is waited for, and may give the wait up.
bool LoadNetBoard(const plat::Waiting& waiting = {});
// Sends "score name" (the name padded to six letters) to the board: merges it
// into the board as downloaded, writes "netscore.dat" and runs the uploader.
// Snd1Up when the uploader ran to its end, SndPter for every failure; a
// line on screen says which.
void SubmitNetScore(const std::string& entry, const plat::Waiting& waiting = {});

// A line's sort key: the whole number before its last 7 characters (the
// space and the name), read leniently: leading spaces, an optional sign,
// then digits up to the first other character; 0 when there are none, and
// for lines of 7 characters or fewer.
int NetLineKey(const std::string& line);
// Sorts lines[lo..hi] by descending key in place, with the board's own
// quicksort: the order among equal keys is the one it gives.
void SortNetLines(std::string* lines, int lo, int hi);
