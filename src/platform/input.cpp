// Keyboard in Windows virtual-key numbering, two joystick ports, window events.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "internal.h"
#include "platform.h"

namespace plat {

namespace {

constexpr int kKeys = 256;
constexpr int kPorts = 2;
constexpr int kButtons = 16;

// ---- Scancode -> virtual-key table ------------------------------------------------
// By key position (scancodes), so the controls sit in the same place whatever
// the keyboard layout.
struct KeyTable {
  std::array<uint8_t, SDL_NUM_SCANCODES> vk{};

  KeyTable() {
    for (int i = 0; i < 26; ++i) vk[SDL_SCANCODE_A + i] = static_cast<uint8_t>(65 + i);
    for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(49 + i);
    vk[SDL_SCANCODE_0] = 48;
    for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(112 + i);
    for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(124 + i);
    for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(97 + i);
    vk[SDL_SCANCODE_KP_0] = 96;
    const struct {
      SDL_Scancode sc;
      uint8_t vk;
    } rest[] = {
        {SDL_SCANCODE_RETURN, 13},        {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_BACKSPACE, 8},      {SDL_SCANCODE_TAB, 9},
        {SDL_SCANCODE_SPACE, 32},         {SDL_SCANCODE_MINUS, 189},
        {SDL_SCANCODE_EQUALS, 187},       {SDL_SCANCODE_LEFTBRACKET, 219},
        {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_BACKSLASH, 220},
        {SDL_SCANCODE_NONUSHASH, 220},    {SDL_SCANCODE_SEMICOLON, 186},
        {SDL_SCANCODE_APOSTROPHE, 222},   {SDL_SCANCODE_GRAVE, 192},
        {SDL_SCANCODE_COMMA, 188},        {SDL_SCANCODE_PERIOD, 190},
        {SDL_SCANCODE_SLASH, 191},        {SDL_SCANCODE_NONUSBACKSLASH, 226},
        {SDL_SCANCODE_CAPSLOCK, 20},      {SDL_SCANCODE_PRINTSCREEN, 44},
        {SDL_SCANCODE_SCROLLLOCK, 145},   {SDL_SCANCODE_PAUSE, 19},
        {SDL_SCANCODE_INSERT, 45},        {SDL_SCANCODE_HOME, 36},
        {SDL_SCANCODE_PAGEUP, 33},        {SDL_SCANCODE_DELETE, 46},
        {SDL_SCANCODE_END, 35},           {SDL_SCANCODE_PAGEDOWN, 34},
        {SDL_SCANCODE_RIGHT, 39},         {SDL_SCANCODE_LEFT, 37},
        {SDL_SCANCODE_DOWN, 40},          {SDL_SCANCODE_UP, 38},
        {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_KP_MULTIPLY, 106},  {SDL_SCANCODE_KP_MINUS, 109},
        {SDL_SCANCODE_KP_PLUS, 107},      {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_KP_PERIOD, 110},    {SDL_SCANCODE_APPLICATION, 93},
        {SDL_SCANCODE_HELP, 47},          {SDL_SCANCODE_SELECT, 41},
        {SDL_SCANCODE_EXECUTE, 43},       {SDL_SCANCODE_MUTE, 173},
        {SDL_SCANCODE_VOLUMEDOWN, 174},   {SDL_SCANCODE_VOLUMEUP, 175},
        {SDL_SCANCODE_AUDIONEXT, 176},    {SDL_SCANCODE_AUDIOPREV, 177},
        {SDL_SCANCODE_AUDIOSTOP, 178},    {SDL_SCANCODE_AUDIOPLAY, 179},
        {SDL_SCANCODE_SLEEP, 95},         {SDL_SCANCODE_LCTRL, 162},
        {SDL_SCANCODE_LSHIFT, 160},       {SDL_SCANCODE_LALT, 164},
        {SDL_SCANCODE_LGUI, 91},          {SDL_SCANCODE_RCTRL, 163},
        {SDL_SCANCODE_RSHIFT, 161},       {SDL_SCANCODE_RALT, 165},
        {SDL_SCANCODE_RGUI, 92},
    };
    for (const auto& r : rest) vk[r.sc] = r.vk;
  }
};

const KeyTable& Keys() {
  static const KeyTable table;
  return table;
}

// ---- State ---------------------------------------------------------------------------
struct Buttons {
  bool down[kButtons] = {};
  int hits[kButtons] = {};

  void Set(int button, bool isDown) {
    if (button < 0 || button >= kButtons) return;
    if (isDown && !down[button]) ++hits[button];
    down[button] = isDown;
  }
};

// A joystick, opened as a game controller when SDL knows its layout.
struct Device {
  SDL_Joystick* joystick = nullptr;
  SDL_GameController* pad = nullptr;  // null: a raw joystick
};

// A game controller's buttons as joystick button numbers, the same on every
// pad (input.cfg binds these numbers).
constexpr struct {
  SDL_GameControllerButton button;
  int number;
} kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, 0},
    {SDL_CONTROLLER_BUTTON_B, 1},
    {SDL_CONTROLLER_BUTTON_X, 2},
    {SDL_CONTROLLER_BUTTON_Y, 3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
    {SDL_CONTROLLER_BUTTON_BACK, 6},
    {SDL_CONTROLLER_BUTTON_START, 7},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 8},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 9},
};

int PadButtonNumber(int button) {
  for (const auto& b : kPadButtons) {
    if (b.button == button) return b.number;
  }
  return -1;
}

struct Port {
  Device device;
  SDL_JoystickID id = -1;
  // A scripted joystick takes the port over from any device in it.
  bool sim = false;
  float simAxis[2] = {0, 0};
  // The stick as the game reads it: sampled once a tick, in steps of 1/32767.
  float axis[2] = {0, 0};
  Buttons buttons;

  bool Empty() const { return !device.joystick && !sim; }
};

struct InputState {
  bool down[kKeys] = {};
  int hits[kKeys] = {};
  bool closeRequested = false;
  bool arrived = false;             // any key, button, stick or close since start
  bool displaySwitchAsked = false;  // Alt+Enter pressed, not yet taken
  AnyPress latest;                  // for a screen that waits for whatever is pressed next
  Port ports[kPorts];
  // Joysticks connected while both ports were taken, in connection order.
  std::vector<Device> waiting;
  bool joystickSubsystem = false;
};
InputState in;

void SetKey(int vk, bool isDown) {
  if (vk < 1 || vk >= kKeys) return;
  in.arrived = true;
  if (isDown && !in.down[vk]) {
    ++in.hits[vk];
    in.latest = AnyPress{vk, -1, -1};
  }
  in.down[vk] = isDown;
}

void SetButton(int port, int button, bool isDown) {
  if (port < 0 || port >= kPorts || button < 0 || button >= kButtons) return;
  in.arrived = true;
  if (isDown && !in.ports[port].buttons.down[button]) in.latest = AnyPress{0, port, button};
  in.ports[port].buttons.Set(button, isDown);
}

int16_t AxisSteps(float value) {
  return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

void SetAxis(int port, int axis, int16_t steps) {
  if (port < 0 || port >= kPorts || axis < 0 || axis > 1) return;
  in.arrived = true;
  in.ports[port].axis[axis] = steps / 32767.0f;
}

// Input that arrives at a tick: applied, and noted for a recording.
void Arrive(InputEvent::Kind kind, int port, int code, bool down = false, int16_t axis = 0) {
  InputEvent e;
  e.kind = kind;
  e.port = static_cast<uint8_t>(port);
  e.code = static_cast<uint8_t>(code);
  e.down = down;
  e.axis = axis;
  detail::ApplyInput(e);
  detail::NoteInput(e);
}

int PortOf(SDL_JoystickID id) {
  for (int p = 0; p < kPorts; ++p) {
    if (in.ports[p].device.joystick && in.ports[p].id == id) return p;
  }
  return -1;
}

bool Known(SDL_JoystickID id) {
  if (PortOf(id) >= 0) return true;
  for (const Device& d : in.waiting) {
    if (SDL_JoystickInstanceID(d.joystick) == id) return true;
  }
  return false;
}

void Close(const Device& d) {
  if (d.pad) {
    SDL_GameControllerClose(d.pad);
  } else if (d.joystick) {
    SDL_JoystickClose(d.joystick);
  }
}

void Seat(const Device& d) {
  for (Port& port : in.ports) {
    if (port.Empty()) {
      port.device = d;
      port.id = SDL_JoystickInstanceID(d.joystick);
      port.buttons = Buttons{};
      return;
    }
  }
  in.waiting.push_back(d);
}

// A joystick the game can use only in part is still used, and said so.
void ReportShortcomings(SDL_Joystick* joystick) {
  int axes = SDL_JoystickNumAxes(joystick), buttons = SDL_JoystickNumButtons(joystick);
  if (axes >= 2 && buttons <= kButtons) return;
  const char* name = SDL_JoystickName(joystick);
  std::fprintf(stderr,
               "vexlan: joystick '%s' has %d axes and %d buttons: the game reads 2 axes and "
               "buttons 0 to %d\n",
               name ? Escaped(name).c_str() : "?", axes, buttons, kButtons - 1);
}

void JoystickAdded(int deviceIndex) {
  // Headless runs take only SDL's virtual joysticks: a test must not see
  // whatever pad the machine has plugged in.
  if (!in.joystickSubsystem || (IsHeadless() && !SDL_JoystickIsVirtual(deviceIndex))) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || Known(id)) return;
  Device d;
  if (SDL_IsGameController(deviceIndex)) {
    d.pad = SDL_GameControllerOpen(deviceIndex);
    d.joystick = d.pad ? SDL_GameControllerGetJoystick(d.pad) : nullptr;
  }
  if (!d.joystick) {
    d.pad = nullptr;
    d.joystick = SDL_JoystickOpen(deviceIndex);
    if (!d.joystick) return;
    ReportShortcomings(d.joystick);
  }
  Seat(d);
}

// Input that arrives at a tick for a port's button.
void ArriveButton(int port, int button, bool isDown) {
  if (button >= 0 && button < kButtons) Arrive(InputEvent::kButton, port, button, isDown);
}

void JoystickRemoved(SDL_JoystickID id) {
  int p = PortOf(id);
  if (p >= 0) {
    Port& port = in.ports[p];
    Close(port.device);
    port.device = Device{};
    port.id = -1;
    // What it held is let go, as input a recording keeps.
    if (!port.sim) {
      for (int b = 0; b < kButtons; ++b) {
        if (port.buttons.down[b]) ArriveButton(p, b, false);
      }
    }
    // The longest-waiting joystick moves into the freed port.
    if (port.Empty() && !in.waiting.empty()) {
      Device next = in.waiting.front();
      in.waiting.erase(in.waiting.begin());
      Seat(next);
    }
    return;
  }
  for (size_t i = 0; i < in.waiting.size(); ++i) {
    if (SDL_JoystickInstanceID(in.waiting[i].joystick) == id) {
      Close(in.waiting[i]);
      in.waiting.erase(in.waiting.begin() + static_cast<long>(i));
      return;
    }
  }
}

// A button of a raw joystick, or of a game controller (`pad`): each port
// hears its device one way only.
void JoystickButton(SDL_JoystickID id, int button, bool isDown, bool pad) {
  int p = PortOf(id);
  if (p < 0 || in.ports[p].sim || (in.ports[p].device.pad != nullptr) != pad) return;
  ArriveButton(p, pad ? PadButtonNumber(button) : button, isDown);
}

const Port* PortAt(int port) {
  if (port < 0 || port >= kPorts || in.ports[port].Empty()) return nullptr;
  return &in.ports[port];
}

// Where a port's stick is now.
float DeviceAxis(int port, int axis) {
  const Port* p = PortAt(port);
  if (!p) return 0;
  if (p->sim) return p->simAxis[axis];
  double v = 0;
  if (SDL_GameController* pad = p->device.pad) {
    // The d-pad, when pressed, over the left stick.
    auto held = [pad](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(pad, b) != 0;
    };
    bool less = held(axis == 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_UP);
    bool more =
        held(axis == 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    if (less != more) return less ? -1.0f : 1.0f;
    v = SDL_GameControllerGetAxis(
        pad, axis == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY);
  } else {
    if (axis >= SDL_JoystickNumAxes(p->device.joystick)) return 0;
    v = SDL_JoystickGetAxis(p->device.joystick, axis);
  }
  // -32768..32767 onto -1..+1 with both ends exact.
  return static_cast<float>((v + 32768.0) * 2.0 / 65535.0 - 1.0);
}

void SampleAxes() {
  for (int port = 0; port < kPorts; ++port) {
    for (int axis = 0; axis < 2; ++axis) {
      int16_t steps = AxisSteps(DeviceAxis(port, axis));
      if (in.ports[port].axis[axis] != steps / 32767.0f)
        Arrive(InputEvent::kAxis, port, axis, false, steps);
    }
  }
}

void CloseJoysticks() {
  for (Port& port : in.ports) {
    Close(port.device);
    port = Port{};
  }
  for (const Device& d : in.waiting) Close(d);
  in.waiting.clear();
}

// The layouts of pads SDL does not know, from "gamecontrollerdb.txt" beside
// the game: one mapping a line, '#' comments, lines for other systems passed
// over. A line SDL refuses is named on stderr; the rest still count.
void AddPadLayouts(const char* file) {
  std::string bytes;
  if (!ReadFile(file, bytes, 4 << 20)) return;
  int number = 0;
  for (const std::string& line : SplitLines(bytes)) {
    ++number;
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    size_t platform = line.find("platform:");
    if (platform != std::string::npos && line.compare(platform + 9, 5, "Linux") != 0) continue;
    if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
      // SDL's reason quotes the line: its bytes reach the terminal escaped.
      std::fprintf(stderr, "vexlan: %s line %d is not a pad layout: %s\n", file, number,
                   Escaped(SDL_GetError()).c_str());
    }
  }
}

}  // namespace

bool detail::InputInit() {
  CloseJoysticks();
  FlushKeys();
  detail::ClearScheduledKeys();
  in.closeRequested = in.arrived = false;
  in.displaySwitchAsked = false;
  in.waiting.reserve(8);
  // Headless runs have no window focus to lose; joystick state must follow
  // the script all the same.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, IsHeadless() ? "1" : "0");
  // A window's pads start once its first picture is up (StartPads).
  if (IsHeadless()) StartPads();
  return true;
}

void StartPads() {
  // Without joysticks the keyboard still works, so this never fails the start.
  // SDL reads SDL_GAMECONTROLLERCONFIG itself as the pads start.
  if (!in.joystickSubsystem) {
    in.joystickSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (in.joystickSubsystem) AddPadLayouts("gamecontrollerdb.txt");
  }
  // Joysticks present at start arrive as device-added events on the next pump.
}

void detail::InputShutdown() {
  CloseJoysticks();
  FlushKeys();
  detail::ClearScheduledKeys();
  if (in.joystickSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  in.joystickSubsystem = false;
}

bool KeyDown(int vk) {
  return vk >= 1 && vk < kKeys && in.down[vk];
}

int KeyHit(int vk) {
  if (vk < 1 || vk >= kKeys) return 0;
  int n = in.hits[vk];
  in.hits[vk] = 0;
  return n;
}

void FlushKeys() {
  std::fill(std::begin(in.down), std::end(in.down), false);
  std::fill(std::begin(in.hits), std::end(in.hits), 0);
  in.latest = AnyPress{};
}

AnyPress TakeLatestPress() {
  AnyPress press = in.latest;
  in.latest = AnyPress{};
  return press;
}

std::string KeyName(int vk) {
  const KeyTable& keys = Keys();
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    if (vk > 0 && keys.vk[sc] == vk) {
      const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
      if (name && *name) return name;
    }
  }
  return "Key " + std::to_string(vk);
}

float JoyX(int port) {
  return port >= 0 && port < kPorts ? in.ports[port].axis[0] : 0;
}
float JoyY(int port) {
  return port >= 0 && port < kPorts ? in.ports[port].axis[1] : 0;
}

// A port without a joystick has no buttons down (they are cleared when the
// joystick goes); a playback presses them without one.
bool JoyDown(int button, int port) {
  return port >= 0 && port < kPorts && button >= 0 && button < kButtons &&
         in.ports[port].buttons.down[button];
}

int JoyHit(int button, int port) {
  if (port < 0 || port >= kPorts || button < 0 || button >= kButtons) return 0;
  int& hits = in.ports[port].buttons.hits[button];
  int n = hits;
  hits = 0;
  return n;
}

void FlushJoy() {}

void PumpEvents() {
  detail::BeginTick();
  detail::ApplyScheduledKeys();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // A playback brings its own input; Escape or the window's close stop it.
  bool played = detail::PlayingTicks();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (played && e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
          Arrive(InputEvent::kClose, 0, 0);
        }
        // Auto-repeat is not a press.
        if (e.key.repeat) break;
        // Alt+Enter belongs to the window, in a playback too: the game never
        // sees that Enter (it starts a game or confirms a menu).
        if (e.type == SDL_KEYDOWN && (e.key.keysym.mod & KMOD_ALT) &&
            (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
             e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
          in.displaySwitchAsked = true;
          break;
        }
        if (played) break;
        if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES) {
          int vk = Keys().vk[e.key.keysym.scancode];
          if (vk > 0) Arrive(InputEvent::kKey, 0, vk, e.type == SDL_KEYDOWN);
        }
        break;
      case SDL_JOYDEVICEADDED:
        JoystickAdded(e.jdevice.which);
        break;
      case SDL_JOYDEVICEREMOVED:
        JoystickRemoved(e.jdevice.which);
        break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        if (!played) {
          JoystickButton(e.jbutton.which, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN, false);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (!played) {
          JoystickButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN,
                         true);
        }
        break;
      case SDL_QUIT:
        Arrive(InputEvent::kClose, 0, 0);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Arrive(InputEvent::kClose, 0, 0);
        break;
      default:
        break;
    }
  }
  if (!played) SampleAxes();
  detail::EndTick();
}

void detail::ArriveKey(int vk, bool down) {
  if (vk >= 1 && vk < kKeys) Arrive(InputEvent::kKey, 0, vk, down);
}

void detail::ApplyInput(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::kKey:
      SetKey(e.code, e.down);
      break;
    case InputEvent::kButton:
      SetButton(e.port, e.code, e.down);
      break;
    case InputEvent::kAxis:
      SetAxis(e.port, e.code, e.axis);
      break;
    case InputEvent::kClose:
      in.closeRequested = in.arrived = true;
      break;
  }
}

bool CloseRequested() {
  return in.closeRequested;
}

bool InputArrived() {
  return in.arrived;
}

bool DisplaySwitchAsked() {
  bool asked = in.displaySwitchAsked;
  in.displaySwitchAsked = false;
  return asked;
}

void SimKey(int vk, bool down) {
  SetKey(vk, down);
}

namespace {
Port* SimPort(int port) {
  if (port < 0 || port >= kPorts) return nullptr;
  Port& p = in.ports[port];
  if (!p.sim) {
    p.sim = true;
    p.simAxis[0] = p.simAxis[1] = 0;
    p.buttons = Buttons{};
  }
  return &p;
}
}  // namespace

void SimJoyAxis(int port, int axis, float value) {
  Port* p = SimPort(port);
  if (!p || (axis != 0 && axis != 1)) return;
  p->simAxis[axis] = std::clamp(value, -1.0f, 1.0f);
  SetAxis(port, axis, AxisSteps(value));  // at once, like the other scripted input
}

void SimJoyButton(int port, int button, bool down) {
  if (SimPort(port)) SetButton(port, button, down);
}

void SimCloseRequest() {
  in.closeRequested = in.arrived = true;
}

}  // namespace plat
