#include "shell/frontend.h"

#include <cmath>
#include <string>

#include "common/flow.h"
#include "common/settings.h"
#include "common/sound.h"
#include "common/units.h"
#include "persist/bindings.h"
#include "persist/hiscore.h"
#include "persist/netboard.h"
#include "persist/settings.h"
#include "platform/link.h"
#include "platform/platform.h"
#include "present/decor.h"
#include "present/text.h"
#include "rules/game.h"
#include "rules/waves.h"
#include "shell/controls_screen.h"
#include "shell/screens.h"
#include "world/controls.h"
#include "world/graphics.h"
#include "world/sound.h"

namespace {

constexpr int kWhite[3] = {252, 252, 252};
constexpr int kGold[3] = {251, 255, 134};
constexpr int kMarked[3] = {122, 213, 241};

void Colour(const int (&rgb)[3]) {
  plat::SetColor(rgb[0], rgb[1], rgb[2]);
}

// Menus list their items one under another, 16 logical rows apart from
// `top`, with the egg beside the chosen one.
void DrawItems(const char* const* items, int count, int top = 89) {
  Colour(kWhite);
  for (int i = 0; i < count; ++i) DrawFontText(items[i], -1, Trunc(ScaleY * (top + 16 * i)));
  plat::SetColor(255, 255, 255);
  plat::DrawImage(EggImage.get(), 208,
                  static_cast<float>(Trunc(ScaleY * (top + 16 * Flow.MenuCursor))), 0);
}

void StepCursor(Move move, int last) {
  if (move == Move::Up && Flow.MenuCursor > 0) Flow.MenuCursor -= 1;
  if (move == Move::Down && Flow.MenuCursor < last) Flow.MenuCursor += 1;
}

// ---- Title and main menu -------------------------------------------------------------

const char* const kMainItems[7] = {"  1 Player", "  2 Player", "  Online  ", "  Arena   ",
                                   "  Hi Score", "  Options ", "  End Game"};

void DrawCredits() {
  // Made once: the title draws without allocating.
  static const std::string kLines[3] = {"2026 The Vexlan Makers", "vexlan.example.org",
                                        "For all who flap at night"};
  static const int kRows[3] = {Trunc(193 * ScaleY), Trunc(201 * ScaleY), Trunc(209 * ScaleY)};
  static const int kLefts[3] = {CentredX(kLines[0]), CentredX(kLines[1]), CentredX(kLines[2])};
  // A dark outline first: the lines sit over the ledges and the lava.
  plat::SetColor(16, 8, 8);
  for (int i = 0; i < 3; ++i) {
    for (int dy = -2; dy <= 2; dy += 2) {
      for (int dx = -2; dx <= 2; dx += 2) {
        if (dx != 0 || dy != 0) DrawFontText(kLines[i], kLefts[i] + dx, kRows[i] + dy);
      }
    }
  }
  bool second = Settings.GfxSet == 1;
  second ? plat::SetColor(216, 40, 0) : plat::SetColor(200, 76, 12);
  DrawFontText(kLines[0], -1, kRows[0]);
  second ? plat::SetColor(240, 188, 60) : plat::SetColor(252, 152, 56);
  DrawFontText(kLines[1], -1, kRows[1]);
  second ? plat::SetColor(252, 216, 168) : plat::SetColor(252, 188, 176);
  DrawFontText(kLines[2], -1, kRows[2]);
}

void OpenScoreTable() {
  PlaySfx(SndEgg2);
  LoadHiScores();
  Flow.MenuScreen = 4;
  Flow.MenuCursor = 0;
  RestartChampionFrame();
  Flow.HiMarkA = Flow.HiMarkB = -1;
}

// A new game, and the score table read afresh for the end of it.
void StartGame(int twoPlayers) {
  NewGame(twoPlayers);
  LoadHiScores();
}

// False when the program is to end.
bool MainMenuConfirm() {
  switch (Flow.MenuCursor) {
    case 0:
    case 1:
      PlaySfx(SndEgg2);
      Flow.PracticeOn = 0;
      StartGame(Flow.MenuCursor);
      break;
    case 2:
      PlaySfx(SndEgg2);
      Flow.MenuScreen = 7;
      Flow.MenuCursor = 0;
      break;
    case 3:
      PlaySfx(SndEgg2);
      Flow.MenuScreen = 6;
      Flow.MenuCursor = 0;
      break;
    case 4:
      OpenScoreTable();
      break;
    case 5:
      Flow.MenuScreen = 2;
      Flow.MenuCursor = 0;
      PlaySfx(SndEgg2);
      break;
    default:
      return false;  // the frame loop saves the settings on its way out
  }
  FlushInput();
  return true;
}

// ---- The practice arena ---------------------------------------------------------------

// One practice game per stage set, from the set's first wave; a last item
// goes back.
const char* const kArenaItems[5] = {"  Lava    ", "  Ice     ", "  Water   ", "  Space   ",
                                    "  Back    "};
constexpr int kFirstWaveOfSet[4] = {1, 6, 11, 16};

void DrawArenaChoice() {
  Colour(kWhite);
  DrawFontText("Practice", -1, Trunc(ScaleY * 69));
  DrawItems(kArenaItems, 5);
}

void LeaveArenaChoice() {
  PlaySfx(SndEgg2);
  Flow.MenuScreen = 0;
  Flow.MenuCursor = 3;
  FlushInput();
}

void ArenaConfirm() {
  if (Flow.MenuCursor >= 4) {
    LeaveArenaChoice();
    return;
  }
  PlaySfx(SndEgg2);
  StartGame(0);
  JumpToWave(kFirstWaveOfSet[Flow.MenuCursor], 0);
  Flow.PracticeOn = 1;
  FlushInput();
}

// ---- Online play ------------------------------------------------------------------------

const char* const kOnlineItems[3] = {"  Host    ", "  Join    ", "  Back    "};
// What an address is picked from, a character at a time; a blank is
// nothing.
const std::string kAddressCharacters = " 0123456789.:abcdefghijklmnopqrstuvwxyz-";

void DrawOnlineChoice() {
  Colour(kWhite);
  DrawFontText("Online", -1, Trunc(ScaleY * 69));
  DrawItems(kOnlineItems, 3);
}

void LeaveOnline() {
  PlaySfx(SndEgg2);
  Flow.MenuScreen = 0;
  Flow.MenuCursor = 2;
  FlushInput();
}

void OnlineConfirm() {
  PlaySfx(SndEgg2);
  switch (Flow.MenuCursor) {
    case 0:
      Flow.OnlineAsk = 1;
      break;
    case 1:
      Flow.MenuScreen = 8;
      Flow.OnlineAddress = LoadOnlineAddress();
      if (Flow.OnlineAddress.empty()) Flow.OnlineAddress = "127.0.0.1";
      Flow.OnlineCursor = static_cast<int>(Flow.OnlineAddress.size()) - 1;
      break;
    default:
      LeaveOnline();
      return;
  }
  FlushInput();
}

void DrawAddressEntry() {
  Colour(kWhite);
  DrawFontText("Address to join", -1, Trunc(ScaleY * 69));
  const std::string& address = Flow.OnlineAddress;
  // The address centred, the character under the cursor in gold.
  int left = 294 - 8 * static_cast<int>(address.size());
  int y = Trunc(ScaleY * 105);
  for (size_t i = 0; i < address.size(); ++i) {
    Colour(static_cast<int>(i) == Flow.OnlineCursor ? kGold : kWhite);
    char c = address[i] == ' ' && static_cast<int>(i) == Flow.OnlineCursor ? '_' : address[i];
    DrawFontText(std::string(1, c), left + 16 * static_cast<int>(i), y);
  }
  Colour(kMarked);
  DrawFontText("Up Down: change", -1, Trunc(ScaleY * 129));
  DrawFontText("Left Right: move", -1, Trunc(ScaleY * 145));
  DrawFontText("Flap: join  Back: leave", -1, Trunc(ScaleY * 161));
}

void AddressMove(Move move) {
  std::string& address = Flow.OnlineAddress;
  int& at = Flow.OnlineCursor;
  if (move == Move::Left && at > 0) at -= 1;
  if (move == Move::Right && at < 63) {
    at += 1;
    if (at >= static_cast<int>(address.size())) address += '0';
  }
  if ((move == Move::Up || move == Move::Down) && at < static_cast<int>(address.size())) {
    size_t n = kAddressCharacters.size();
    size_t i = kAddressCharacters.find(address[at]);
    if (i == std::string::npos) i = 0;
    i = (i + (move == Move::Up ? 1 : n - 1)) % n;
    address[at] = kAddressCharacters[i];
  }
}

void AddressConfirm() {
  std::string address;
  for (char c : Flow.OnlineAddress) {
    if (c != ' ') address += c;
  }
  std::string host;
  int port = 0;
  if (!plat::SplitHostPort(address, host, port)) {
    PlaySfx(SndBump);
    return;
  }
  PlaySfx(SndEgg2);
  Flow.OnlineAddress = address;
  SaveOnlineAddress(address);
  Flow.OnlineAsk = 2;
  FlushInput();
}

void LeaveAddressEntry() {
  PlaySfx(SndEgg2);
  Flow.MenuScreen = 7;
  Flow.MenuCursor = 1;
  FlushInput();
}

// ---- The score tables ----------------------------------------------------------------

std::string Capitals(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string RightAligned(int number, size_t width) {
  std::string text = std::to_string(number);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void DrawLocalTable() {
  for (int i = 0; i < 10; ++i) {
    int y = 53 + 39 * i;
    bool marked = i + 1 == Flow.HiMarkA || i + 1 == Flow.HiMarkB;
    Colour(marked ? kMarked : i == 0 ? kGold : kWhite);
    DrawFontText(RightAligned(i + 1, 2) + ".   " + Capitals(HiTable.HiNames[i]) + "  " +
                     ScoreText(HiTable.HiScores[i]),
                 105, y);
    plat::SetColor(255, 255, 255);
    plat::DrawImage(HiTable.HiPortraits[i].get(), 163, static_cast<float>(y - 7), 0);
  }
}

// The board's score column, 10 letters up to the scroll mark: a longer
// score (the board is anyone's file) is cut, ending in "..".
std::string BoardScore(const std::string& score) {
  constexpr size_t kWidth = 10;
  std::string shown = GroupThousands(score);
  return shown.size() <= kWidth ? shown : shown.substr(0, kWidth - 2) + "..";
}

// A board line is the score, a space and the six-letter name.
void DrawNetBoard() {
  Colour(kWhite);
  // The arrows stand right of the column; the upper one below the badge.
  if (Flow.NetScroll > 0) DrawFontText("$", 531, 74);
  if (Flow.NetScroll < 90) DrawFontText("+", 531, 404);
  for (int k = 0; k < 10; ++k) {
    int j = Flow.NetScroll + k;
    if (j < 0 || j >= 100) continue;
    const std::string& line = NetBoard.NetScoreLines[j];
    std::string text = RightAligned(j + 1, 3) + ".";
    if (!line.empty()) {
      std::string name = line.size() > 6 ? line.substr(line.size() - 6) : line;
      std::string score = line.size() > 7 ? line.substr(0, line.size() - 7) : "";
      text += " " + Capitals(name) + "  " + BoardScore(score);
    }
    Colour(j == 0 ? kGold : kWhite);
    DrawFontText(text, 105, 53 + 39 * k);
  }
}

void DrawScoreTable() {
  DrawChampionFrame();
  plat::SetScale(1, 1);
  plat::SetColor(255, 255, 255);
  plat::DrawImage(MenuImage.get(), 475, 20, Flow.ShowNetBoard);
  plat::SetScale(ScaleX, ScaleY);
  if (Flow.ShowNetBoard == 1) {
    DrawNetBoard();
  } else {
    DrawLocalTable();
  }
  plat::SetColor(255, 255, 255);
}

void ScoreTableMove(Move move) {
  if (Flow.ShowNetBoard != 1) return;
  if (move == Move::Up && Flow.NetScroll > 0) Flow.NetScroll -= 10;
  if (move == Move::Down && Flow.NetScroll <= 89) Flow.NetScroll += 10;
}

void ToggleNetBoard() {
  if (Flow.ShowNetBoard == 1) {
    PlaySfx(SndEgg2);
    Flow.ShowNetBoard = 0;
  } else if (LoadNetBoard(KeepWaiting)) {
    Flow.NetScroll = 0;
    Flow.ShowNetBoard = 1;
  }
  FlushInput();
}

void CloseScoreTable() {
  Flow.MenuScreen = 0;
  Flow.MenuCursor = 0;
  Flow.ShowNetBoard = 0;
  FlushInput();
  PlaySfx(SndEgg2);
}

// ---- The input step --------------------------------------------------------------------

const std::string kCheat = "RLRLDUDUAA";

// Only the last letters can ever complete the sequence.
void RecordCheat(char letter) {
  Flow.CheatInput += letter;
  if (Flow.CheatInput.size() > kCheat.size()) {
    Flow.CheatInput.erase(0, Flow.CheatInput.size() - kCheat.size());
  }
}

int& Latch(int player, bool vertical) {
  if (player == 0) return vertical ? Flow.VertLatch1 : Flow.HorzLatch1;
  return vertical ? Flow.VertLatch2 : Flow.HorzLatch2;
}

struct PlayerMove {
  Move move = Move::None;
  int player = -1;
};

// Every direction is read for both players (a read clears the press); the
// first direction someone moved in is the frame's move, player 2's press
// winning over player 1's. A held stick moves once until it is centred again.
PlayerMove ReadMoves() {
  struct Direction {
    Move move;
    int control;
    char letter;
    bool vertical;
  };
  static const Direction kDirections[4] = {{Move::Up, CtlUp, 'U', true},
                                           {Move::Down, CtlDown, 'D', true},
                                           {Move::Left, CtlLeft, 'L', false},
                                           {Move::Right, CtlRight, 'R', false}};
  PlayerMove first;
  bool vertical = false;
  for (const Direction& d : kDirections) {
    bool one = ControlActive(0, d.control, 0);
    bool two = ControlActive(1, d.control, 0);
    int mover = -1;
    if (one && Latch(0, d.vertical) == 0) {
      mover = 0;
      RecordCheat(d.letter);
    }
    if (two && Latch(1, d.vertical) == 0) mover = 1;
    if (mover >= 0 && first.move == Move::None) {
      first = {d.move, mover};
      vertical = d.vertical;
    }
  }
  if (first.move != Move::None) Latch(0, vertical) = Latch(1, vertical) = 1;
  return first;
}

// Player 2 is asked first, so a press by both counts as player 2's.
int WhoPressed(int controlA, int controlB) {
  bool two = ControlActive(1, controlA, 0);
  two = ControlActive(1, controlB, 0) || two;
  bool one = ControlActive(0, controlA, 0);
  one = ControlActive(0, controlB, 0) || one;
  return two ? 1 : one ? 0 : -1;
}

void ReleaseLatches() {
  const int ports[2] = {Controls.JoyPort1, Controls.JoyPort2};
  for (int p = 0; p < 2; ++p) {
    if (std::fabs(plat::JoyY(ports[p])) <= 0.5f) Latch(p, true) = 0;
    if (std::fabs(plat::JoyX(ports[p])) <= 0.5f) Latch(p, false) = 0;
  }
}

// The options again, the cursor on the item that opened the controls.
void LeaveControlsScreen() {
  PlaySfx(SndEgg2);
  Flow.MenuScreen = 2;
  Flow.MenuCursor = kOptionsControlsItem;
  FlushInput();
}

void HandOutMove(const PlayerMove& m) {
  switch (Flow.MenuScreen) {
    case 0:
      StepCursor(m.move, 6);
      break;
    case 2:
      OptionsMove(m.move);
      break;
    case 3:
      ColoursMove(m.move, m.player);
      break;
    case 4:
      ScoreTableMove(m.move);
      break;
    case 5:
      NameEntryMove(m.move, m.player);
      break;
    case 6:
      StepCursor(m.move, 4);
      break;
    case 7:
      StepCursor(m.move, 2);
      break;
    case 8:
      AddressMove(m.move);
      break;
    case 9:
      ControlsScreenMove(m.move);
      break;
    default:
      break;
  }
}

void HandOutBack() {
  if (Flow.MenuScreen == 4) ToggleNetBoard();
  if (Flow.MenuScreen == 5) NameEntryBack();
  if (Flow.MenuScreen == 6) LeaveArenaChoice();
  if (Flow.MenuScreen == 7) LeaveOnline();
  if (Flow.MenuScreen == 8) LeaveAddressEntry();
  if (Flow.MenuScreen == 9) LeaveControlsScreen();
}

// False when the program is to end.
bool HandOutConfirm(int player) {
  switch (Flow.MenuScreen) {
    case 0:
      return MainMenuConfirm();
    case 2:
      OptionsConfirm(player);
      break;
    case 3:
      ColoursConfirm(player);
      break;
    case 4:
      CloseScoreTable();
      break;
    case 5:
      NameEntryConfirm(player);
      break;
    case 6:
      ArenaConfirm();
      break;
    case 7:
      OnlineConfirm();
      break;
    case 8:
      AddressConfirm();
      break;
    case 9:
      if (ControlsScreenConfirm()) {
        LeaveControlsScreen();
      } else {
        PlaySfx(SndEgg2);
      }
      break;
    default:
      break;
  }
  return true;
}

bool InputStep() {
  PlayerMove move = ReadMoves();
  if (move.move != Move::None) HandOutMove(move);
  if (Flow.ReturnGuard == 1) plat::FlushJoy();

  int confirm = WhoPressed(CtlFlap, CtlStart);
  bool backTwo = ControlActive(1, CtlBack, 0);
  bool backOne = ControlActive(0, CtlBack, 0);
  if (backOne) RecordCheat('A');
  int back = backTwo ? 1 : backOne ? 0 : -1;

  // On the screens that serve one player, the other player's confirm or
  // back spoils the frame's.
  bool served = Flow.MenuScreen == 3 || Flow.MenuScreen == 5;
  bool spoiled = served && ((confirm >= 0 && confirm != Flow.MenuPlayer) ||
                            (back >= 0 && back != Flow.MenuPlayer));
  bool going = true;
  if (!spoiled) {
    if (back >= 0) HandOutBack();
    if (confirm >= 0) going = HandOutConfirm(confirm);
  }

  // The hot keys are the frame loop's, once a frame in menus and in play.
  ReleaseLatches();

  size_t n = Flow.CheatInput.size();
  if (n >= kCheat.size() &&
      Flow.CheatInput.compare(n - kCheat.size(), kCheat.size(), kCheat) == 0) {
    PlaySfx(Snd1Up);
    Flow.CheatOn = 1;
    Flow.CheatInput.clear();
  }

  // A flap still held from the game may have typed an "A" already.
  if (Flow.ReturnGuard == 1 && Capitals(Flow.EntryName) == "A") Flow.EntryName.clear();
  Flow.ReturnGuard = 0;
  return going;
}

}  // namespace

Move ReadMenuMove() {
  Move move = ReadMoves().move;
  ReleaseLatches();
  return move;
}

void DrawFrontEnd() {
  if (Flow.MenuScreen == 4) {
    DrawScoreTable();
  } else if (Flow.MenuScreen == 5) {
    DrawNameEntry();
  } else if (Flow.MenuScreen == 9) {
    DrawControlsScreen();  // on its own: the title's lettering would show through
  } else {
    plat::SetColor(255, 255, 255);
    plat::DrawImage(TitleImage.get(), 0, 0, 0);
    // Seven items clear the credits when they start a row higher.
    if (Flow.MenuScreen == 0) DrawItems(kMainItems, 7, 81);
    if (Flow.MenuScreen == 2) DrawOptions();
    if (Flow.MenuScreen == 3) DrawColours();
    if (Flow.MenuScreen == 6) DrawArenaChoice();
    if (Flow.MenuScreen == 7) DrawOnlineChoice();
    if (Flow.MenuScreen == 8) DrawAddressEntry();
  }
  if (Flow.MenuScreen == 0) DrawCredits();
  plat::SetColor(255, 255, 255);
}

// The frame's moves are handed out before the screen is drawn, so a move
// shows in the frame that read it. The only things a confirm takes from a
// draw, the letter under the name entry's cursor and the colour under the
// colour screen's, are still those shown before the frame's move.
bool FrontEndFrame() {
  // A control waiting for its new key takes the frame's press instead.
  bool waiting = Flow.MenuScreen == 9 && ControlsScreen.Waiting == 1;
  bool going = true;
  if (waiting) {
    ControlsScreenWaitStep();
  } else {
    going = InputStep();
  }
  if (Flow.QuitAfterWait == 1) going = false;
  Flow.QuitAfterWait = 0;
  // A move may have waited for the board over frames of its own: the screen
  // is drawn afresh, not over the last of them.
  plat::Cls();
  DrawFrontEnd();
  return going;
}
