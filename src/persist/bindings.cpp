#include "persist/bindings.h"

#include <vector>

#include "common/defaults.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "platform/system.h"
#include "present/message.h"

namespace {

const char* const kBindingsFile = "input.cfg";
// Fourteen lines of up to 255 characters (as a recording keeps them).
constexpr size_t kBindingsCap = 4096;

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

// What one binding did: "K" and a key, "J0"/"J1" and a button, or a stick
// direction "J0U" ... "J1R". Each key and button is asked once a frame, so
// two controls bound alike both see its presses.
class Devices {
 public:
  Devices() {
    for (int& h : keyHits_) h = -1;
    for (auto& port : buttonHits_) {
      for (int& h : port) h = -1;
    }
  }

  SourceInput Read(const std::string& b) {
    SourceInput in;
    if (!b.empty() && b[0] == 'K') {
      int vk = DecimalValue(WithoutAll(b, "K"));
      in.key = true;
      if (vk < 1 || vk > 255) return in;
      if (keyHits_[vk] < 0) keyHits_[vk] = plat::KeyHit(vk);
      in.presses = Presses(keyHits_[vk]);
      in.held = plat::KeyDown(vk);
      return in;
    }
    if (b.size() < 2 || b[0] != 'J' || (b[1] != '0' && b[1] != '1')) return in;
    int port = b[1] - '0';
    if (b.size() == 3) {
      in.level = true;
      switch (b[2]) {
        case 'U':
          in.held = plat::JoyY(port) == -1.0f;
          return in;
        case 'D':
          in.held = plat::JoyY(port) == 1.0f;
          return in;
        case 'L':
          in.held = plat::JoyX(port) == -1.0f;
          return in;
        case 'R':
          in.held = plat::JoyX(port) == 1.0f;
          return in;
        default:
          in.level = false;
          break;
      }
    }
    int button = DecimalValue(WithoutAll(b, b.substr(0, 2)));
    if (button < 0 || button > 15) return in;
    int& hits = buttonHits_[port][button];
    if (hits < 0) hits = plat::JoyHit(button, port);
    in.presses = Presses(hits);
    in.held = plat::JoyDown(button, port);
    return in;
  }

 private:
  static uint8_t Presses(int hits) { return static_cast<uint8_t>(hits > 255 ? 255 : hits); }
  int keyHits_[256];  // -1 until asked this frame
  int buttonHits_[2][16];
};

// A pad in a player's port plays the controls bound to keys without a line
// of input.cfg: stick and d-pad, A to flap, B back, Start.
const std::string kPadControls[2][7] = {{"J0U", "J0D", "J0L", "J0R", "J00", "J01", "J07"},
                                        {"J1U", "J1D", "J1L", "J1R", "J10", "J11", "J17"}};

}  // namespace

void LoadBindings() {
  // A save killed half-way leaves its temporary file; the file itself is whole.
  plat::RemoveUnfinishedWrites(kBindingsFile);
  std::string bytes;
  ReadOwnFile(kBindingsFile, bytes, kBindingsCap);
  std::vector<std::string> lines = plat::SplitLines(bytes);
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

bool SaveBindings() {
  std::string text;
  for (const auto& player : Controls.Bindings) {
    for (const std::string& binding : player) text += binding + "\r\n";
  }
  if (plat::WriteFileAtomic(kBindingsFile, text)) return true;
  ReportSaveFailure(kBindingsFile, "controls");
  return false;
}

std::string BindingName(const std::string& b) {
  if (b.empty()) return "-";
  if (b[0] == 'K') return plat::KeyName(DecimalValue(WithoutAll(b, "K")));
  if (b.size() < 3 || b[0] != 'J' || (b[1] != '0' && b[1] != '1')) return b;
  std::string pad = std::string("Pad ") + static_cast<char>(b[1] + 1);
  if (b.size() == 3) {
    static const char kDirections[] = "UDLR";
    static const char* const kWords[] = {"up", "down", "left", "right"};
    for (int d = 0; d < 4; ++d) {
      if (b[2] == kDirections[d]) return pad + " " + kWords[d];
    }
  }
  return pad + " btn " + std::to_string(DecimalValue(b.substr(2)));
}

std::string BindingOf(const plat::AnyPress& press) {
  if (press.vk > 0) return "K" + std::to_string(press.vk);
  if (press.port < 0 || press.button < 0) return "";
  return "J" + std::to_string(press.port) + std::to_string(press.button);
}

ControlInput ReadControls() {
  ControlInput input;
  Devices devices;
  for (int p = 0; p < 2; ++p) {
    int port = p == 0 ? Controls.JoyPort1 : Controls.JoyPort2;
    for (int c = 0; c < 7; ++c) {
      const std::string& bound = Controls.Bindings[p][c];
      input.source[p][c][0] = devices.Read(bound);
      if (!bound.empty() && bound[0] == 'K') {
        input.source[p][c][1] = devices.Read(kPadControls[port][c]);
      }
    }
  }
  return input;
}
