// Keyboard in Windows virtual-key numbering and two joystick ports.
#pragma once

#include <string>

namespace plat {

// Key codes 1..255. Shift, control and alt come only as their left and right
// keys (160..165).
enum Vk {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_PAUSE = 19,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_F1 = 112,
  VK_F2 = 113,
  VK_F3 = 114,
  VK_F4 = 115,
  VK_F5 = 116,
  VK_LSHIFT = 160,
  VK_RSHIFT = 161,
  VK_LCONTROL = 162,
  VK_RCONTROL = 163,
  VK_LMENU = 164,
  VK_RMENU = 165
};

// Down state of a key; codes outside 1..255 are never down.
bool KeyDown(int vk);
// Presses (up-to-down transitions, no auto-repeat) since the last read of
// this key; reading clears the count.
int KeyHit(int vk);
// Clears every key's down state and press count, and the latest press.
void FlushKeys();

// The latest key or joystick button to go down, whatever it is bound to.
struct AnyPress {
  int vk = 0;     // a key, or 0
  int port = -1;  // a button of this joystick port, or -1
  int button = -1;
};
// The latest press since the last call or FlushKeys; reading clears it.
AnyPress TakeLatestPress();
// A key's name by its place on the keyboard ("Space", "Left Shift"); "Key
// <n>" for a code no key sends.
std::string KeyName(int vk);

// Starts the joysticks, which cost a start-up in a window a few
// milliseconds before its first picture: headless runs have them from the
// start, a window once this is called. Nothing when they have started.
void StartPads();

// Joystick ports 0 and 1, filled in connection order. Axes are -1..+1 with the
// ends exactly -1 and +1; an empty port reads 0 and no buttons.
float JoyX(int port);
float JoyY(int port);
bool JoyDown(int button, int port);  // buttons 0..15
int JoyHit(int button, int port);    // read and cleared like KeyHit
// The game asks for joystick flushes; by design they clear nothing (press
// counts persist until read).
void FlushJoy();

// Reads pending window and device events (Flip and Delay do it too).
void PumpEvents();
// True once the window's close button was pressed.
bool CloseRequested();
// True once any key, button, stick move or close request has come, played
// back or scripted ones too: until then nothing can have asked the game to
// leave the screen it started on.
bool InputArrived();
// True when Alt+Enter was pressed since the last look (which clears it): the
// player asks to switch between a window and the full screen.
bool DisplaySwitchAsked();

// ---- Scripted input (headless tests; also usable in real runs) ----------------
// Acts exactly like the device event: a down on a key that is up counts a press.
void SimKey(int vk, bool down);
// A virtual joystick in `port` (created on first use).
void SimJoyAxis(int port, int axis, float value);  // axis 0 = x, 1 = y
void SimJoyButton(int port, int button, bool down);
void SimCloseRequest();
// A key change applied by the event pump once the millisecond counter reaches
// `atMs`: scripts input for code that waits, such as the pause loop.
void ScheduleKey(int atMs, int vk, bool down);

}  // namespace plat
