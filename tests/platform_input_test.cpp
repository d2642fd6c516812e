// Keyboard press counts, joystick ports and window events of the platform layer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {

// Each test brings the platform up headless in SetUp and shuts it down in TearDown. The
// CloseRequests test shows that a Shutdown/Init cycle clears a pending close request.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Options o;
    o.headless = true;
    ASSERT_TRUE(plat::Init(o));
  }
  void TearDown() override { plat::Shutdown(); }

  // PushKey only queues a raw SDL keyboard event. The platform sees nothing until PumpEvents, or
  // another call that pumps, drains the queue. If the ASSERT fails inside this void helper, only
  // the helper returns and the calling test keeps running.
  static void PushKey(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A nonzero repeat marks the auto-repeat events SDL sends while a key stays held. The tests
    // expect the platform to ignore them as presses.
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
};

// SimKey writes straight into the platform's key state without going through SDL's queue, so this
// test needs no pump. KeyHit counts up-to-down transitions since the last read, and reading resets
// the count to zero.
TEST_F(Input, KeyPressCountsRiseOnlyFromUpToDown) {
  plat::SimKey(plat::VK_SPACE, true);
  plat::SimKey(plat::VK_SPACE, true);  // still held: not a new press
  EXPECT_TRUE(plat::KeyDown(plat::VK_SPACE));
  EXPECT_EQ(plat::KeyHit(plat::VK_SPACE), 1);
  EXPECT_EQ(plat::KeyHit(plat::VK_SPACE), 0);  // reading cleared it

  // Two presses between two reads read as 2 (which the game takes as not pressed).
  plat::SimKey(plat::VK_SPACE, false);
  // After the release on the line above, each SimKey(true) is a fresh transition. Up, down, up,
  // down therefore leaves a count of 2.
  plat::SimKey(plat::VK_SPACE, true);
  plat::SimKey(plat::VK_SPACE, false);
  plat::SimKey(plat::VK_SPACE, true);
  EXPECT_EQ(plat::KeyHit(plat::VK_SPACE), 2);

  plat::SimKey(plat::VK_LEFT, true);
  // FlushKeys releases every held key and also drops hit counts not yet read. LEFT was pressed but
  // never read, and it comes back with 0 hits.
  plat::FlushKeys();
  EXPECT_FALSE(plat::KeyDown(plat::VK_SPACE));
  EXPECT_FALSE(plat::KeyDown(plat::VK_LEFT));
  EXPECT_EQ(plat::KeyHit(plat::VK_LEFT), 0);

  // Codes 0, -1, 256 and 1000 are each expected to be ignored by SimKey and to read back as up
  // with no hits.
  for (int vk : {0, -1, 256, 1000}) {
    plat::SimKey(vk, true);
    EXPECT_FALSE(plat::KeyDown(vk));
    EXPECT_EQ(plat::KeyHit(vk), 0);
  }
}

TEST_F(Input, DeviceKeysArriveInVirtualKeyNumberingWithoutRepeats) {
  // Pairs an SDL scancode with the virtual key number that KeyDown and KeyHit must answer to after
  // a pump.
  struct Case {
    SDL_Scancode sc;
    int vk;
  } cases[] = {
      {SDL_SCANCODE_A, 65},
      {SDL_SCANCODE_Z, 90},
      {SDL_SCANCODE_0, 48},
      {SDL_SCANCODE_9, 57},
      {SDL_SCANCODE_F1, 112},
      {SDL_SCANCODE_F12, 123},
      {SDL_SCANCODE_F24, 135},
      {SDL_SCANCODE_LEFT, 37},
      {SDL_SCANCODE_DOWN, 40},
      {SDL_SCANCODE_RETURN, 13},
      {SDL_SCANCODE_ESCAPE, 27},
      {SDL_SCANCODE_BACKSPACE, 8},
      {SDL_SCANCODE_PAGEUP, 33},
      {SDL_SCANCODE_KP_0, 96},
      {SDL_SCANCODE_KP_9, 105},
      {SDL_SCANCODE_KP_DIVIDE, 111},
      {SDL_SCANCODE_LSHIFT, 160},
      {SDL_SCANCODE_RSHIFT, 161},
      {SDL_SCANCODE_LCTRL, 162},
      {SDL_SCANCODE_RALT, 165},
      {SDL_SCANCODE_SEMICOLON, 186},
      {SDL_SCANCODE_GRAVE, 192},
      {SDL_SCANCODE_LEFTBRACKET, 219},
      {SDL_SCANCODE_APOSTROPHE, 222},
  };
  // Each key gets one real press and then two repeat-flagged presses, all drained by one pump. A
  // hit count of exactly 1 shows the repeats added nothing. The release and second pump then check
  // that the key reads up again.
  for (const Case& c : cases) {
    PushKey(c.sc, true);
    PushKey(c.sc, true, true);  // auto-repeat
    PushKey(c.sc, true, true);
    plat::PumpEvents();
    EXPECT_TRUE(plat::KeyDown(c.vk)) << c.vk;
    EXPECT_EQ(plat::KeyHit(c.vk), 1) << c.vk;
    PushKey(c.sc, false);
    plat::PumpEvents();
    EXPECT_FALSE(plat::KeyDown(c.vk)) << c.vk;
  }
  // Shift, control and alt never show as their combined codes.
  PushKey(SDL_SCANCODE_LSHIFT, true);
  plat::PumpEvents();
  // In the table above, left shift is expected as 160, so 16 must stay unset.
  EXPECT_FALSE(plat::KeyDown(16));
}

// A close request can come from a queued SDL_QUIT event or from SimCloseRequest, and restarting
// the platform clears it.
TEST_F(Input, CloseRequests) {
  EXPECT_FALSE(plat::CloseRequested());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  plat::Delay(1);  // waiting pumps events too
  EXPECT_TRUE(plat::CloseRequested());

  // The platform is restarted inside the test. TearDown's Shutdown then closes this second
  // instance.
  plat::Shutdown();
  plat::Options o;
  o.headless = true;
  ASSERT_TRUE(plat::Init(o));
  EXPECT_FALSE(plat::CloseRequested());
  plat::SimCloseRequest();
  EXPECT_TRUE(plat::CloseRequested());
}

// No joystick is attached in this fixture. Every port, including a negative one, must read zero
// axes, no button held and no hits.
TEST_F(Input, EmptyPortsReadNothing) {
  for (int port : {0, 1, 2, -1}) {
    EXPECT_EQ(plat::JoyX(port), 0.0f);
    EXPECT_EQ(plat::JoyY(port), 0.0f);
    EXPECT_FALSE(plat::JoyDown(0, port));
    EXPECT_EQ(plat::JoyHit(0, port), 0);
  }
}

// SDL's virtual joysticks stand in for pads: they go through the same device
// events as a real one.
class Joystick : public Input {
 protected:
  // Creates an SDL virtual joystick with 2 axes, 16 buttons and 0 hats, then pumps so the platform
  // handles the device-added event and gives it a port. EXPECT is used rather than ASSERT, so a
  // failed attach returns -1 and the test carries on.
  int Attach() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 16, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    plat::PumpEvents();
    return index;
  }
  // SDL_JoystickFromInstanceID finds only joysticks that are already open. A non-null result
  // therefore depends on the platform having opened the device during the pump in Attach.
  static SDL_Joystick* Device(int index) { return SDL_JoystickFromInstanceID(Id(index)); }
  // Device indices shift when an earlier device detaches, but instance IDs stay fixed. That is why
  // tests that hot-plug keep IDs rather than indices.
  static SDL_JoystickID Id(int index) { return SDL_JoystickGetDeviceInstanceID(index); }
  // Scans the current device indices for the given instance ID and returns -1 if none matches.
  // SDL_JoystickDetachVirtual wants an index, and that index may have moved since the device was
  // attached.
  static int IndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (Id(i) == id) return i;
    }
    return -1;
  }
};

// SDL axes run from -32768 to 32767, and both ends must land exactly on -1 and +1. For example,
// 32767/32768 is about 0.99997, which this test would reject.
TEST_F(Joystick, AxesReachExactlyMinusOneAndOneAndButtonsCountPresses) {
  SDL_Joystick* pad = Device(Attach());
  ASSERT_NE(pad, nullptr);

  struct Case {
    Sint16 raw;
    float lo, hi;
  } cases[] = {{-32768, -1, -1}, {32767, 1, 1}, {0, 0, 1e-4f}, {-16384, -0.51f, -0.49f}};
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualAxis(pad, 0, c.raw);
    SDL_JoystickSetVirtualAxis(pad, 1, c.raw);
    plat::PumpEvents();
    EXPECT_GE(plat::JoyX(0), c.lo) << c.raw;
    EXPECT_LE(plat::JoyX(0), c.hi) << c.raw;
    EXPECT_GE(plat::JoyY(0), c.lo) << c.raw;
    EXPECT_LE(plat::JoyY(0), c.hi) << c.raw;
  }
  // Only port 0 is occupied, so port 1 must stay at 0.
  EXPECT_EQ(plat::JoyX(1), 0.0f);

  // The test pumps after every change so that each press and each release is seen. Two
  // press/release cycles leave button 3 with 2 hits and not held.
  for (int i = 0; i < 2; ++i) {
    SDL_JoystickSetVirtualButton(pad, 3, SDL_PRESSED);
    plat::PumpEvents();
    SDL_JoystickSetVirtualButton(pad, 3, SDL_RELEASED);
    plat::PumpEvents();
  }
  SDL_JoystickSetVirtualButton(pad, 15, SDL_PRESSED);
  plat::PumpEvents();
  plat::FlushJoy();  // clears nothing
  EXPECT_EQ(plat::JoyHit(3, 0), 2);
  EXPECT_EQ(plat::JoyHit(3, 0), 0);
  EXPECT_FALSE(plat::JoyDown(3, 0));
  EXPECT_TRUE(plat::JoyDown(15, 0));
  EXPECT_EQ(plat::JoyHit(15, 0), 1);
  // The device was made with buttons 0 to 15, so 16 is past its end.
  EXPECT_FALSE(plat::JoyDown(16, 0));
}

// a takes port 0 and b takes port 1. c gets no port while both are held, takes port 0 when a
// detaches, and leaves port 0 empty when it detaches itself. d then takes port 0 again.
TEST_F(Joystick, PortsFillInConnectionOrderAcrossHotPlug) {
  SDL_JoystickID a = Id(Attach());
  SDL_JoystickID b = Id(Attach());
  SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(a), 0, -32768);
  SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(b), 0, 32767);
  plat::PumpEvents();
  EXPECT_EQ(plat::JoyX(0), -1.0f);
  EXPECT_EQ(plat::JoyX(1), 1.0f);

  // A third waits for a free port; unplugging the first hands it port 0.
  SDL_JoystickID c = Id(Attach());
  SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(c), 1, 32767);
  // IndexOf looks up a's current index, because detach goes by index.
  SDL_JoystickDetachVirtual(IndexOf(a));
  plat::PumpEvents();
  // c's X axis was never set. Its Y axis was set to the top before it had a port, and the test
  // expects it to read 1 once c holds port 0.
  EXPECT_NEAR(plat::JoyX(0), 0.0f, 1e-4);
  EXPECT_EQ(plat::JoyY(0), 1.0f);
  EXPECT_EQ(plat::JoyX(1), 1.0f);

  SDL_JoystickDetachVirtual(IndexOf(c));
  plat::PumpEvents();
  EXPECT_EQ(plat::JoyY(0), 0.0f);  // empty again
  SDL_JoystickID d = Id(Attach());
  SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(d), 0, -32768);
  plat::PumpEvents();
  EXPECT_EQ(plat::JoyX(0), -1.0f);
}

// A pad with a layout SDL knows: its buttons come as the fixed numbers, its
// d-pad and left stick as the port's directions.
TEST_F(Joystick, APadReadsAsAPortWithFixedButtonsAndDirections) {
  // Describes the virtual device as a game controller with every standard axis and button. SDL
  // then treats it as a controller, which the ASSERT two lines down checks.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));
  plat::PumpEvents();
  SDL_Joystick* pad = Device(index);

  // Maps each SDL controller button to the fixed button number the game reads on the port.
  const struct {
    SDL_GameControllerButton button;
    int number;
  } buttons[] = {{SDL_CONTROLLER_BUTTON_A, 0},
                 {SDL_CONTROLLER_BUTTON_B, 1},
                 {SDL_CONTROLLER_BUTTON_X, 2},
                 {SDL_CONTROLLER_BUTTON_Y, 3},
                 {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
                 {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
                 {SDL_CONTROLLER_BUTTON_BACK, 6},
                 {SDL_CONTROLLER_BUTTON_START, 7}};
  for (const auto& b : buttons) {
    // The raw button index passed here is the controller enum value. The test relies on the layout
    // SDL gives this virtual pad following that enum order.
    SDL_JoystickSetVirtualButton(pad, b.button, SDL_PRESSED);
    plat::PumpEvents();
    EXPECT_TRUE(plat::JoyDown(b.number, 0)) << b.number;
    EXPECT_EQ(plat::JoyHit(b.number, 0), 1) << b.number;
    SDL_JoystickSetVirtualButton(pad, b.button, SDL_RELEASED);
    plat::PumpEvents();
    EXPECT_FALSE(plat::JoyDown(b.number, 0)) << b.number;
  }

  // The stick's ends are exactly -1 and +1; the d-pad wins over the stick.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  plat::PumpEvents();
  EXPECT_EQ(plat::JoyX(0), -1.0f);
  EXPECT_EQ(plat::JoyY(0), 1.0f);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
  // Up reads as Y = -1, the opposite sign from the stick held down at +1. The d-pad therefore
  // overrides the stick on both axes.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
  plat::PumpEvents();
  EXPECT_EQ(plat::JoyX(0), 1.0f);
  EXPECT_EQ(plat::JoyY(0), -1.0f);
  for (int b = 0; b < 16; ++b) EXPECT_FALSE(plat::JoyDown(b, 0)) << "the d-pad is no button";

  // Unplugged mid-press: what it held is let go.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  plat::PumpEvents();
  ASSERT_TRUE(plat::JoyDown(0, 0));
  // Detaching by this index works because no other device is attached in this test.
  SDL_JoystickDetachVirtual(index);
  plat::PumpEvents();
  EXPECT_FALSE(plat::JoyDown(0, 0));
  // The axes go back to 0 even though the stick and d-pad were still set when the pad was
  // unplugged.
  EXPECT_EQ(plat::JoyX(0), 0.0f);
  EXPECT_EQ(plat::JoyY(0), 0.0f);
}

// A layout from "gamecontrollerdb.txt" beside the game makes a joystick a
// pad; a line SDL cannot read is named on stderr (its control bytes
// escaped) and the rest still count.
TEST_F(Joystick, PadLayoutsComeFromTheFileBesideTheGame) {
  // Learns the GUID SDL gives this kind of virtual joystick and checks that SDL knows no layout
  // for it yet. The platform is then shut down so the later Init starts fresh in the folder that
  // holds the layout file.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 16, 0);
  ASSERT_GE(index, 0);
  char guid[64];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
  std::fill(guid + 4, guid + 8, '0');  // the name's checksum, left out as layout files do
  ASSERT_FALSE(SDL_IsGameController(index));
  SDL_JoystickDetachVirtual(index);
  plat::Shutdown();

  std::string folder = testing::TempDir() + "vexlan-pads-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  // The test saves the working directory so it can restore it. It writes the layout file into the
  // working directory and expects Init to find it there.
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  FILE* db = fopen("gamecontrollerdb.txt", "w");
  ASSERT_NE(db, nullptr);
  // Writes a comment line, a line SDL cannot read, a Linux layout for this GUID that maps start to
  // raw button 9, and a layout for another platform.
  fprintf(db,
          "# pads\n"
          "not a layout\x1b[2J at all\a,\n"
          "%s,Stand-in pad,a:b5,b:b6,start:b9,leftx:a0,lefty:a1,platform:Linux,\n"
          "%s,Another system's pad,a:b1,platform:Windows,\n",
          guid, guid);
  fclose(db);
  // Only Init runs while stderr is captured, so only messages from loading the layout file are
  // checked.
  testing::internal::CaptureStderr();
  plat::Options o;
  o.headless = true;
  bool started = plat::Init(o);
  std::string said = testing::internal::GetCapturedStderr();
  // Cleanup runs before the assertions, because a failing ASSERT returns at once and would
  // otherwise leave later tests in the temporary folder.
  remove("gamecontrollerdb.txt");
  EXPECT_EQ(chdir(before), 0);
  rmdir(folder.c_str());
  ASSERT_TRUE(started);
  EXPECT_NE(said.find("gamecontrollerdb.txt line 2"), std::string::npos) << said;
  // Apart from line feeds, every byte below a space in the bad line must appear escaped in the
  // message.
  EXPECT_TRUE(std::none_of(said.begin(), said.end(), [](char c) { return c != '\n' && c < ' '; }))
      << said;
  // The layout for another platform must be skipped without any message.
  EXPECT_EQ(said.find("line 4"), std::string::npos) << said;

  // The same kind of virtual joystick gets the same GUID, so SDL now treats it as a controller
  // through the loaded layout.
  index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 16, 0);
  ASSERT_TRUE(SDL_IsGameController(index));
  plat::PumpEvents();
  SDL_JoystickSetVirtualButton(Device(index), 9, SDL_PRESSED);  // start, in this layout
  plat::PumpEvents();
  // Start comes through as the fixed number 7 from the table in the previous test, and raw button
  // 9 must not show through.
  EXPECT_TRUE(plat::JoyDown(7, 0));
  EXPECT_FALSE(plat::JoyDown(9, 0));
}

// A joystick the game can use only in part is used, and said so.
TEST_F(Joystick, AJoystickWithoutAxesOrWithTooManyButtonsIsNamedAndStillUsed) {
  // Capture starts before the attach because the platform reports the device while handling its
  // device-added event during the pump.
  testing::internal::CaptureStderr();
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 0, 200, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  plat::PumpEvents();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("0 axes and 200 buttons"), std::string::npos) << said;
  SDL_Joystick* pad = Device(index);
  SDL_JoystickSetVirtualButton(pad, 15, SDL_PRESSED);
  // The test sets button 199, beyond the 16 buttons it checks elsewhere, to see that such a device
  // is still used. It then checks that button 15 reads as held and that, with no axes, both
  // directions read 0.
  SDL_JoystickSetVirtualButton(pad, 199, SDL_PRESSED);
  plat::PumpEvents();
  EXPECT_TRUE(plat::JoyDown(15, 0));
  EXPECT_EQ(plat::JoyX(0), 0.0f);
  EXPECT_EQ(plat::JoyY(0), 0.0f);
}

// The Sim calls drive port 0 without any SDL device, so no pump is needed. An axis value of 5
// reads back as 1.
TEST_F(Joystick, ScriptedJoystickOccupiesItsPort) {
  plat::SimJoyAxis(0, 0, -1);
  plat::SimJoyAxis(0, 1, 5);  // beyond the end of travel
  EXPECT_EQ(plat::JoyX(0), -1.0f);
  EXPECT_EQ(plat::JoyY(0), 1.0f);

  plat::SimJoyButton(0, 4, true);
  plat::SimJoyButton(0, 4, true);  // held, not a new press
  EXPECT_TRUE(plat::JoyDown(4, 0));
  EXPECT_EQ(plat::JoyHit(4, 0), 1);
  plat::SimJoyButton(0, 4, false);
  EXPECT_FALSE(plat::JoyDown(4, 0));

  // A pad plugged in now takes the next free port.
  SDL_Joystick* pad = Device(Attach());
  SDL_JoystickSetVirtualAxis(pad, 0, 32767);
  plat::PumpEvents();
  EXPECT_EQ(plat::JoyX(0), -1.0f);
  EXPECT_EQ(plat::JoyX(1), 1.0f);
}

}  // namespace
