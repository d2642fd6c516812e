// A session's time and input, recorded tick by tick and played back in place
// of the clock and the devices.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// What the game would read after each tick.
std::string Observe() {
  std::string s = std::to_string(plat::Millisecs()) + ":";
  for (int vk : {int{plat::VK_SPACE}, int{plat::VK_LEFT}, int{'F'}}) {
    s += plat::KeyDown(vk) ? "D" : "u";
    s += std::to_string(plat::KeyHit(vk));
  }
  s += " j" + std::to_string(plat::JoyX(0)) + "," + std::to_string(plat::JoyY(0));
  s += plat::JoyDown(3, 0) ? "B" : "b";
  s += std::to_string(plat::JoyHit(3, 0));
  s += plat::CloseRequested() ? " closed" : "";
  return s;
}

void Start(int clockStart) {
  plat::Options o;
  o.headless = true;
  o.clockStart = clockStart;
  ASSERT_TRUE(plat::Init(o));
}

}  // namespace

TEST(Ticks, ARecordedSessionPlaysBackTickForTick) {
  Start(1000);
  std::vector<plat::Tick> recorded;
  plat::RecordTicks([&](const plat::Tick& t) { recorded.push_back(t); });
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 16, 0);
  ASSERT_GE(index, 0);
  plat::Delay(1);
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(pad, nullptr);

  // Input arriving at ticks, as a player gives it: keys, a stick, a button,
  // frames and waits of different lengths, and a close.
  std::vector<std::string> live;
  auto tick = [&](int ms) {
    plat::Delay(ms);
    live.push_back(Observe());
  };
  int now = plat::Millisecs();
  plat::ScheduleKey(now + 10, plat::VK_SPACE, true);
  tick(17);
  plat::ScheduleKey(now + 20, plat::VK_SPACE, false);
  plat::ScheduleKey(now + 20, plat::VK_LEFT, true);
  SDL_JoystickSetVirtualAxis(pad, 0, -32768);
  SDL_JoystickSetVirtualAxis(pad, 1, 8000);
  tick(16);
  SDL_JoystickSetVirtualButton(pad, 3, SDL_PRESSED);
  plat::ScheduleKey(now + 60, 'F', true);
  tick(100);
  SDL_JoystickSetVirtualButton(pad, 3, SDL_RELEASED);
  plat::ScheduleKey(now + 140, plat::VK_LEFT, false);
  SDL_JoystickSetVirtualAxis(pad, 0, 0);
  tick(33);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  tick(17);
  plat::RecordTicks(nullptr);
  plat::Shutdown();
  ASSERT_EQ(recorded.size(), 6u) << "one a wait";

  // Another machine, another clock, no joystick: the recording alone decides.
  Start(50000);
  size_t next = 0;
  plat::PlayTicks([&](plat::Tick& t) {
    if (next >= recorded.size()) return false;
    t = recorded[next++];
    return true;
  });
  plat::Delay(1);  // the tick that saw the joystick come
  std::vector<std::string> played;
  for (int i = 0; i < 5; ++i) {
    plat::Delay(1);  // how long the waits last is the recording's
    played.push_back(Observe());
  }
  EXPECT_EQ(played, live);
  EXPECT_FALSE(plat::TicksRanOut());
  int end = plat::Millisecs();
  plat::Delay(20);
  EXPECT_TRUE(plat::TicksRanOut());
  EXPECT_EQ(plat::Millisecs(), end) << "time stands still past the end";
  plat::PlayTicks(nullptr);
  plat::Shutdown();
}
