// Controls bound to keys, joystick buttons and stick directions.
#include "persist/bindings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "common/defaults.h"
#include "platform/platform.h"
#include "support/game_folder.h"
#include "world/controls.h"
#include "world/game.h"

class BindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Options options;
    options.headless = true;
    ASSERT_TRUE(plat::Init(options));
    Controls = ControlTable{};
    Input = ControlState{};
  }
  void TearDown() override { plat::Shutdown(); }

  void Bind(int player, int control, const std::string& text) {
    Controls.Bindings[player][control] = text;
  }

  // The control as the game reads it once it has taken the devices' news.
  static bool Active(int player, int control, int mode) {
    TakeControls(ReadControls());
    return ControlActive(player, control, mode);
  }

  ScratchGameFolder folder_;
};

TEST_F(BindingsTest, KeyPressIsNewOnceThenHeld) {
  Bind(0, CtlLeft, "K37");
  Bind(0, CtlFlap, "K32");
  plat::SimKey(37, true);
  EXPECT_TRUE(Active(0, CtlLeft, 0));
  EXPECT_FALSE(Active(0, CtlLeft, 0));  // the press was read
  EXPECT_TRUE(Active(0, CtlLeft, 1));
  EXPECT_FALSE(Active(0, CtlFlap, 1));
  EXPECT_FALSE(Active(0, CtlLeft, 2));  // unknown mode
  plat::SimKey(37, false);
  EXPECT_FALSE(Active(0, CtlLeft, 1));
}

TEST_F(BindingsTest, TwoPressesBetweenQueriesReadAsNone) {
  Bind(1, CtlFlap, "K70");
  for (int i = 0; i < 2; ++i) {
    plat::SimKey(70, true);
    plat::SimKey(70, false);
  }
  EXPECT_FALSE(Active(1, CtlFlap, 0));
  plat::SimKey(70, true);
  EXPECT_TRUE(Active(1, CtlFlap, 0));  // the double press was cleared
}

TEST_F(BindingsTest, JoystickButtonsAndStickDirections) {
  Bind(0, CtlFlap, "J03");
  Bind(1, CtlFlap, "J13");
  Bind(0, CtlRight, "J0R");
  Bind(1, CtlUp, "J1U");
  EXPECT_FALSE(Active(0, CtlRight, 1));  // no joystick attached
  plat::SimJoyButton(1, 3, true);
  EXPECT_FALSE(Active(0, CtlFlap, 0));  // port 0's button 3 is not port 1's
  EXPECT_TRUE(Active(1, CtlFlap, 0));
  EXPECT_FALSE(Active(1, CtlFlap, 0));
  EXPECT_TRUE(Active(1, CtlFlap, 1));
  plat::SimJoyAxis(0, 0, 0.99f);
  EXPECT_FALSE(Active(0, CtlRight, 1));  // only full deflection counts
  plat::SimJoyAxis(0, 0, 1.0f);
  EXPECT_TRUE(Active(0, CtlRight, 0));  // sticks answer held, in any mode
  EXPECT_TRUE(Active(0, CtlRight, 0));
  plat::SimJoyAxis(1, 1, -1.0f);
  EXPECT_TRUE(Active(1, CtlUp, 1));
}

// A pad plugged in plays with the shipped bindings, no line of input.cfg
// changed: the pad in port 0 for player 1, in port 1 for player 2, with the
// numbers a pad's buttons have (the platform's tests show a pad's buttons
// and d-pad arriving as these).
TEST_F(BindingsTest, PadsPlayTheShippedBindings) {
  LoadBindings();
  const struct { int control, button; } presses[] = {{CtlFlap, 0}, {CtlBack, 1}, {CtlStart, 7}};
  for (int p = 0; p < 2; ++p) {
    for (const auto& press : presses) {
      plat::SimJoyButton(p, press.button, true);
      EXPECT_TRUE(Active(p, press.control, 0)) << p << " " << press.control;
      EXPECT_FALSE(Active(p, press.control, 0)) << "the press was read";
      EXPECT_TRUE(Active(p, press.control, 1)) << p << " " << press.control;
      EXPECT_FALSE(Active(1 - p, press.control, 1)) << p << " " << press.control;
      plat::SimJoyButton(p, press.button, false);
      EXPECT_FALSE(Active(p, press.control, 1)) << p << " " << press.control;
    }
    plat::SimJoyAxis(p, 0, -1);
    plat::SimJoyAxis(p, 1, 1);
    EXPECT_TRUE(Active(p, CtlLeft, 1) && Active(p, CtlDown, 1)) << p;
    EXPECT_FALSE(Active(p, CtlRight, 1) || Active(p, CtlUp, 1)) << p;
    plat::SimJoyAxis(p, 0, 0);
    plat::SimJoyAxis(p, 1, 0);
  }
  // The keys still play, and a key and a pad pressed together are one press.
  plat::SimKey(plat::VK_SPACE, true);
  plat::SimJoyButton(0, 0, true);
  EXPECT_TRUE(Active(0, CtlFlap, 0));
  EXPECT_FALSE(Active(0, CtlFlap, 0));

  // A control bound to the joystick itself takes nothing more.
  Bind(1, CtlFlap, "J13");
  plat::SimJoyButton(1, 0, true);
  EXPECT_FALSE(Active(1, CtlFlap, 1));
}

TEST_F(BindingsTest, UnknownAndEmptyBindingsNeverActivate) {
  const char* texts[] = {"", "X", "J2U", "J", "k37"};
  plat::SimKey(37, true);
  plat::SimJoyAxis(0, 1, -1.0f);
  for (const char* text : texts) {
    Bind(0, CtlUp, text);
    EXPECT_FALSE(Active(0, CtlUp, 1)) << '"' << text << '"';
  }
}

TEST_F(BindingsTest, FileLinesFillBothPlayersAndPickMenuPorts) {
  WriteBytes("input.cfg", "J1U\r\nJ1D\r\nK37\r\n\r\nJ12\r\nK8\r\nK13\r\nJ0U\r\nK83\nK65\n");
  LoadBindings();
  EXPECT_EQ(Controls.Bindings[0][0], "J1U");
  EXPECT_EQ(Controls.Bindings[0][2], "K37");
  EXPECT_EQ(Controls.Bindings[0][3], "");  // an empty line binds nothing
  EXPECT_EQ(Controls.Bindings[1][0], "J0U");
  EXPECT_EQ(Controls.Bindings[1][2], "K65");
  // Lines the file lacks take the shipped bindings.
  EXPECT_EQ(Controls.Bindings[1][3], defaults::Bindings[1][3]);
  EXPECT_EQ(Controls.Bindings[1][6], defaults::Bindings[1][6]);
  EXPECT_EQ(Controls.JoyPort1, 1);
  EXPECT_EQ(Controls.JoyPort2, 0);
}

TEST_F(BindingsTest, ShippedBindingsShareNoKeyAndNeverQuit) {
  plat::DeleteFile("input.cfg");
  LoadBindings();
  std::set<std::string> seen;
  for (auto& player : Controls.Bindings) {
    for (auto& binding : player) {
      EXPECT_EQ(binding[0], 'K');
      EXPECT_TRUE(seen.insert(binding).second) << binding << " bound twice";
      EXPECT_NE(binding, "K27");  // Escape quits the game
      int code = std::atoi(binding.c_str() + 1);
      EXPECT_TRUE(code < 112 || code > 123) << binding << " is a hot key";
    }
  }
  EXPECT_EQ(Controls.JoyPort1, 0);
  EXPECT_EQ(Controls.JoyPort2, 1);
}

// What the controls screen shows for a binding, and what a press binds.
TEST_F(BindingsTest, BindingsReadInThePlayersWords) {
  const struct {
    const char* binding;
    const char* name;
  } cases[] = {{"K32", "Space"},    {"K37", "Left"},        {"K71", "G"},
               {"K13", "Return"},   {"K8", "Backspace"},    {"K160", "Left Shift"},
               {"K250", "Key 250"}, {"J03", "Pad 1 btn 3"}, {"J115", "Pad 2 btn 15"},
               {"J1U", "Pad 2 up"}, {"J0R", "Pad 1 right"}, {"", "-"}};
  for (const auto& c : cases) EXPECT_EQ(BindingName(c.binding), c.name) << c.binding;
  EXPECT_EQ(BindingOf(plat::AnyPress{70, -1, -1}), "K70");
  EXPECT_EQ(BindingOf(plat::AnyPress{0, 1, 12}), "J112");
  EXPECT_EQ(BindingOf(plat::AnyPress{}), "");
}

TEST_F(BindingsTest, SavedBindingsReadBackTheSame) {
  std::string bindings[2][7];
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) bindings[p][c] = defaults::Bindings[p][c];
  }
  bindings[0][CtlFlap] = "J012";
  bindings[1][CtlUp] = "J0U";
  bindings[1][CtlBack] = "";
  UseBindings(bindings);
  ASSERT_TRUE(SaveBindings());
  EXPECT_EQ(ReadBytes("input.cfg").substr(0, 26), "K38\r\nK40\r\nK37\r\nK39\r\nJ012\r\n");
  Controls = ControlTable{};
  LoadBindings();
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Controls.Bindings[p][c], bindings[p][c]) << p << c;
  }
  EXPECT_EQ(Controls.JoyPort2, 0) << "player 2's pad port follows the file";
}

// Whatever was pressed last, key or button, is there for the taking once.
TEST_F(BindingsTest, TheLatestPressIsTakenOnceAndFlushed) {
  plat::SimKey('G', true);
  plat::SimJoyButton(1, 4, true);
  plat::AnyPress press = plat::TakeLatestPress();
  EXPECT_EQ(press.port, 1);
  EXPECT_EQ(press.button, 4);
  EXPECT_EQ(plat::TakeLatestPress().port, -1);
  plat::SimKey('H', true);
  plat::FlushKeys();
  EXPECT_EQ(plat::TakeLatestPress().vk, 0);
}
