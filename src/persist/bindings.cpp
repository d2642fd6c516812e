#include "persist/bindings.h"

#include <vector>

#include "common/defaults.h"
#include "platform/input.h"
#include "platform/system.h"

namespace {

// The decimal value of a text, read the lenient way the bindings were always
// read: leading digits only, anything else ends the number, no digits give 0.
int DecimalValue(const std::string& text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 1000000) break;  // no key or button is this large
  }
  return value;
}

std::string WithoutAll(std::string text, const std::string& piece) {
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
    text.erase(at, piece.size());
  }
  return text;
}

// A binding's state: "K" and a key, "J0"/"J1" and a button, or a stick
// direction "J0U" ... "J1R".
bool BindingActive(const std::string& b, int mode) {
  if (!b.empty() && b[0] == 'K') {
    int vk = DecimalValue(WithoutAll(b, "K"));
    // Exactly one press counts: two presses between queries read as none.
    if (mode == 0) return plat::KeyHit(vk) == 1;
    return mode == 1 && plat::KeyDown(vk);
  }
  if (b.size() < 2 || b[0] != 'J' || (b[1] != '0' && b[1] != '1')) return false;
  int port = b[1] - '0';
  if (b.size() == 3) {
    switch (b[2]) {
      case 'U':
        return plat::JoyY(port) == -1.0f;
      case 'D':
        return plat::JoyY(port) == 1.0f;
      case 'L':
        return plat::JoyX(port) == -1.0f;
      case 'R':
        return plat::JoyX(port) == 1.0f;
      default:
        break;
    }
  }
  int button = DecimalValue(WithoutAll(b, b.substr(0, 2)));
  if (mode == 0) return plat::JoyHit(button, port) == 1;
  return mode == 1 && plat::JoyDown(button, port);
}

// A pad in a player's port plays the controls bound to keys without a line
// of input.cfg: stick and d-pad, A to flap, B back, Start.
const std::string kPadControls[2][7] = {{"J0U", "J0D", "J0L", "J0R", "J00", "J01", "J07"},
                                        {"J1U", "J1D", "J1L", "J1R", "J10", "J11", "J17"}};

}  // namespace

void LoadBindings() {
  std::vector<std::string> lines;
  plat::ReadLines("input.cfg", lines);
  std::string bindings[2][7];
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) {
      size_t line = static_cast<size_t>(p * 7 + c);
      bindings[p][c] = line < lines.size() ? lines[line] : defaults::Bindings[p][c];
    }
  }
  UseBindings(bindings);
}

void UseBindings(const std::string (&bindings)[2][7]) {
  Controls = ControlTable{};
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) Controls.Bindings[p][c] = bindings[p][c];
  }
  if (Controls.Bindings[0][0].compare(0, 2, "J1") == 0) Controls.JoyPort1 = 1;
  if (Controls.Bindings[1][0].compare(0, 2, "J0") == 0) Controls.JoyPort2 = 0;
}

bool ControlActive(int player, int control, int mode) {
  if (player < 0 || player > 1 || control < 0 || control > 6) return false;
  const std::string& bound = Controls.Bindings[player][control];
  bool active = BindingActive(bound, mode);
  if (!bound.empty() && bound[0] == 'K') {
    int port = player == 0 ? Controls.JoyPort1 : Controls.JoyPort2;
    // Both are read, so neither keeps a press for a later query.
    bool pad = BindingActive(kPadControls[port][control], mode);
    active = active || pad;
  }
  return active;
}
