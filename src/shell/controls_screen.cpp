/*
 * Runs the controls screen over the held game: a grid of seven controls for each player, with the
 * cursor in ControlsScreen.Row and Player, plus Defaults and Back rows. Confirming a control row
 * starts waiting; ControlsScreenWaitStep then takes the next press. Esc or the player's Back
 * cancels, and a binding held by another control is only offered at first, then swapped in on a
 * second identical press. Each change goes through Use, which applies it and saves it outside
 * playback. OpenControlsScreen resets all the screen's state.
 */
#include "shell/controls_screen.h"

#include <string>

#include "common/defaults.h"
#include "common/flow.h"
#include "common/units.h"
#include "persist/bindings.h"
#include "platform/platform.h"
#include "present/text.h"

namespace {

// Row c shows and sets column c of Controls.Bindings, so this order must match those columns
// (CtlBack indexes the same rows).
const char* const kControlNames[7] = {"Up", "Down", "Left", "Right", "Flap", "Back", "Start"};

// Window pixels: the names' column, then each player's, 12 letters wide.
constexpr int kNameX = 12;
constexpr int kColumnX[2] = {120, 354};
constexpr int kRowY = 84;
// Row y is 84 + 22c: Start, row 6, sits at 216, above Defaults at 250.
constexpr int kRowGap = 22;
// Names are cut to 12 letters so they stay inside their column.
constexpr size_t kCellLetters = 12;

std::string Cell(const std::string& binding) {
  std::string name = BindingName(binding);
  return name.size() > kCellLetters ? name.substr(0, kCellLetters) : name;
}

// Example: player 1, control 4 gives "P2 Flap".
std::string ControlName(int player, int control) {
  return std::string("P") + static_cast<char>('1' + player) + " " + kControlNames[control];
}

// The bindings written as well as used; a playback leaves the file alone.
void Use(const std::string (&bindings)[2][7]) {
  UseBindings(bindings);
  if (Flow.Playback == 0) SaveBindings();
}

void Copy(std::string (&to)[2][7]) {
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) to[p][c] = Controls.Bindings[p][c];
  }
}

// A press that means "leave it as it was": the player's Back, or the Back
// button of the pad in the player's port when Back is a key.
bool IsBackOf(int player, const std::string& binding) {
  const std::string& back = Controls.Bindings[player][CtlBack];
  if (binding == back) return true;
  int port = player == 0 ? Controls.JoyPort1 : Controls.JoyPort2;
  // Example: with the pad in port 2 and Back bound to a key, the press "J21" also counts as Back.
  return !back.empty() && back[0] == 'K' && binding == "J" + std::to_string(port) + "1";
}

// Clearing Offer means a half-made swap never carries over to the next wait.
void StopWaiting(const std::string& note) {
  ControlsScreen.Waiting = 0;
  ControlsScreen.Offer.clear();
  ControlsScreen.Note = note;
}

void Colour(bool chosen) {
  chosen ? plat::SetColor(251, 255, 134) : plat::SetColor(252, 252, 252);
}

}  // namespace

void OpenControlsScreen() {
  ControlsScreen = ControlsScreenState{};
  // The press that opened the screen is dropped so it does not act on the first frame.
  FlushInput();
}

void DrawControlsScreen() {
  const ControlsScreenState& s = ControlsScreen;
  // A dark sheet keeps the letters legible over the held game.
  plat::SetScale(1, 1);
  plat::SetColor(0, 0, 0);
  plat::SetAlpha(0.85f);
  plat::DrawRect(0, 0, 588, 448);
  plat::SetAlpha(1.0f);
  plat::SetScale(ScaleX, ScaleY);

  plat::SetColor(251, 255, 134);
  DrawFontText("Controls", -1, 24);
  plat::SetColor(122, 213, 241);
  DrawFontText("Player 1", kColumnX[0], 56);
  DrawFontText("Player 2", kColumnX[1], 56);
  for (int c = 0; c < 7; ++c) {
    int y = kRowY + kRowGap * c;
    plat::SetColor(122, 213, 241);
    DrawFontText(kControlNames[c], kNameX, y);
    for (int p = 0; p < 2; ++p) {
      bool chosen = s.Row == c && s.Player == p;
      Colour(chosen);
      DrawFontText(chosen && s.Waiting == 1 ? "Press..." : Cell(Controls.Bindings[p][c]),
                   kColumnX[p], y);
    }
  }
  // The Defaults and Back rows light whichever player column the cursor is in.
  Colour(s.Row == kControlsDefaultsRow);
  DrawFontText("Defaults", -1, 250);
  Colour(s.Row == kControlsBackRow);
  DrawFontText("Back", -1, 272);

  plat::SetColor(252, 252, 252);
  std::string lines[2] = {s.Note, ""};
  if (s.Waiting == 1 && s.Offer.empty()) {
    lines[0] = "Press a key or button";
    lines[1] = "Esc or Back: keep it";
  } else if (s.Waiting == 1) {
    lines[1] = "Press it again to swap";
  }
  DrawFontText(lines[0], -1, 312);
  DrawFontText(lines[1], -1, 332);
  plat::SetColor(122, 213, 241);
  DrawFontText(s.Waiting == 1 ? "" : "Flap: change  Back: leave", -1, 392);
  plat::SetColor(255, 255, 255);
}

// Row runs from 0 to kControlsBackRow; Left and Right only choose the column, on any row.
void ControlsScreenMove(Move move) {
  ControlsScreenState& s = ControlsScreen;
  if (move == Move::Up && s.Row > 0) s.Row -= 1;
  if (move == Move::Down && s.Row < kControlsBackRow) s.Row += 1;
  if (move == Move::Left) s.Player = 0;
  if (move == Move::Right) s.Player = 1;
}

// True only on the Back row, for the caller to leave the screen. The shipped bindings are copied
// into a plain array because Use takes one.
bool ControlsScreenConfirm() {
  ControlsScreenState& s = ControlsScreen;
  if (s.Row == kControlsBackRow) return true;
  if (s.Row == kControlsDefaultsRow) {
    std::string shipped[2][7];
    for (int p = 0; p < 2; ++p) {
      for (int c = 0; c < 7; ++c) shipped[p][c] = defaults::Bindings[p][c];
    }
    Use(shipped);
    StopWaiting("Shipped controls back");
  } else {
    StopWaiting("");
    s.Waiting = 1;
  }
  // The confirm's own press is not the new binding.
  FlushInput();
  return false;
}

void ControlsScreenWaitStep() {
  ControlsScreenState& s = ControlsScreen;
  plat::AnyPress press = plat::TakeLatestPress();
  // The hot keys go on doing what they do.
  bool hot = press.vk >= plat::VK_F1 && press.vk <= plat::VK_F5;
  // A press with vk 0 and a negative port means nothing was pressed this frame.
  if ((press.vk == 0 && press.port < 0) || hot) return;
  FlushInput();
  std::string binding = BindingOf(press);
  if (press.vk == plat::VK_ESCAPE || IsBackOf(s.Player, binding)) {
    StopWaiting("Not changed");
    return;
  }
  std::string bindings[2][7];
  Copy(bindings);
  int holder = -1;
  // The 14 cells are flattened: i / 7 is the player, i % 7 the control (i = 11 is "P2 Flap"); the
  // cell being set is skipped and the first match wins.
  for (int i = 0; i < 14 && holder < 0; ++i) {
    bool self = i / 7 == s.Player && i % 7 == s.Row;
    if (!self && bindings[i / 7][i % 7] == binding) holder = i;
  }
  std::string name = Cell(binding);
  // Any other press in between replaces the offer, so the swap needs the same press twice running.
  if (holder >= 0 && binding != s.Offer) {
    // Held elsewhere: taken only when pressed once more, and then the two
    // controls swap.
    s.Offer = binding;
    s.Note = name + " is " + ControlName(holder / 7, holder % 7);
    return;
  }
  std::string note;
  if (holder >= 0) {
    // The holder takes the old binding of the cell being set, so no binding is lost.
    bindings[holder / 7][holder % 7] = bindings[s.Player][s.Row];
    note = "Swapped with " + ControlName(holder / 7, holder % 7);
  }
  bindings[s.Player][s.Row] = binding;
  Use(bindings);
  StopWaiting(note);
}
