// The front end as players drive it: the main menu, the options and rider
// colours, the score tables, name entry, the practice arena and the hidden
// mode, through the same keys and sticks a player uses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "common/defaults.h"
#include "common/flow.h"
#include "common/settings.h"
#include "persist/bindings.h"
#include "persist/hiscore.h"
#include "persist/netboard.h"
#include "platform/platform.h"
#include "present/message.h"
#include "rules/waves.h"
#include "shell/controls_screen.h"
#include "shell/headless.h"
#include "shell/ingame.h"
#include "shell/screens.h"
#include "support/board_server.h"
#include "support/game_folder.h"
#include "world/game.h"

namespace {

// The shipped bindings: player 1 on the arrows, Space, Backspace and Return;
// player 2 on W A S D, F, Q and 2.
struct Keys {
  int up, down, left, right, flap, back, start;
};
constexpr Keys kP1{plat::VK_UP,    plat::VK_DOWN, plat::VK_LEFT,  plat::VK_RIGHT,
                   plat::VK_SPACE, plat::VK_BACK, plat::VK_RETURN};
constexpr Keys kP2{'W', 'S', 'A', 'D', 'F', 'Q', '2'};

int KeyFor(const Keys& k, char input) {
  switch (input) {
    case 'U':
      return k.up;
    case 'D':
      return k.down;
    case 'L':
      return k.left;
    case 'R':
      return k.right;
    case 'A':
      return k.back;
    default:
      return k.flap;  // 'C': confirm
  }
}

}  // namespace

class FrontEndTest : public ::testing::Test {
 protected:
  FrontEndTest() { Flow.CrtLevel = 0; }

  // Keys held down for one frame; false once the program has ended.
  bool Press(std::initializer_list<int> keys) {
    for (int k : keys) plat::SimKey(k, true);
    bool going = game_.RunFrames(1);
    for (int k : keys) plat::SimKey(k, false);
    return going;
  }
  // One press per letter: U D L R moves, A back, C confirm.
  void Type(const Keys& k, const std::string& inputs) {
    for (char c : inputs) Press({KeyFor(k, c)});
  }
  void Frames(int n) { EXPECT_TRUE(game_.RunFrames(n)); }
  void OnScreen(int screen, int cursor = 0) {
    Flow.InMenu = 1;
    Flow.MenuScreen = screen;
    Flow.MenuCursor = cursor;
  }
  void OnNameEntry(int player, int rank) {
    OnScreen(5);
    Flow.MenuPlayer = player;
    Flow.SelX = 94;
    Flow.SelY = 119;
    Flow.EntryName.clear();
    Flow.EntryRank = Flow.HiMarkA = rank;
  }
  // Runs frames until no effect sounds any more (the song plays on).
  void UntilQuiet() {
    for (int i = 0; i < 600 && plat::ChannelsSounding() > 1; ++i) Frames(1);
    ASSERT_EQ(plat::ChannelsSounding(), 1);
  }

  ScratchGameFolder folder_;
  HeadlessGame game_;
};

TEST_F(FrontEndTest, EachMainMenuItemLeadsWhereItSays) {
  struct Case {
    int cursor, inMenu, screen;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 7}, Case{3, 1, 6}, Case{4, 1, 4}, Case{5, 1, 2}}) {
    OnScreen(0, c.cursor);
    Press({kP1.flap});
    SCOPED_TRACE("item " + std::to_string(c.cursor));
    EXPECT_EQ(Flow.InMenu, c.inMenu);
    if (c.inMenu == 0) {
      EXPECT_EQ(Game.TwoPlayers, c.cursor);
    } else {
      EXPECT_EQ(Flow.MenuScreen, c.screen);
      EXPECT_EQ(Flow.MenuCursor, 0);
    }
  }
  // "End Game" saves the settings and ends the program.
  std::remove("vexlan.cfg");
  OnScreen(0, 6);
  EXPECT_FALSE(Press({kP1.start}));
  EXPECT_EQ(ReadBytes("vexlan.cfg").size(), 48u);
}

TEST_F(FrontEndTest, TheCursorStopsAtTheFirstAndLastItems) {
  struct Case {
    int screen, from;
    char move;
    int to;
  };
  for (const Case& c :
       {Case{0, 0, 'U', 0}, Case{0, 6, 'D', 6}, Case{0, 2, 'D', 3}, Case{2, 0, 'U', 0},
        Case{2, 9, 'D', 9}, Case{6, 4, 'D', 4}, Case{6, 1, 'U', 0}}) {
    OnScreen(c.screen, c.from);
    Type(kP1, std::string(1, c.move));
    EXPECT_EQ(Flow.MenuCursor, c.to) << "screen " << c.screen << " from " << c.from;
  }
}

TEST_F(FrontEndTest, AHeldStickMovesTheCursorOneRowUntilItIsCentred) {
  std::string bindings[2][7];
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) bindings[p][c] = Controls.Bindings[p][c];
  }
  bindings[0][CtlDown] = "J0D";
  UseBindings(bindings);
  OnScreen(0);
  plat::SimJoyAxis(0, 1, 1.0f);
  Frames(20);
  EXPECT_EQ(Flow.MenuCursor, 1);
  plat::SimJoyAxis(0, 1, 0.6f);  // still more than half way: the move stays blocked
  Frames(5);
  plat::SimJoyAxis(0, 1, 1.0f);
  Frames(5);
  EXPECT_EQ(Flow.MenuCursor, 1);
  plat::SimJoyAxis(0, 1, 0.4f);
  Frames(1);
  plat::SimJoyAxis(0, 1, 1.0f);
  Frames(5);
  EXPECT_EQ(Flow.MenuCursor, 2);
  plat::SimJoyAxis(0, 1, 0.0f);
}

TEST_F(FrontEndTest, AConfirmByBothPlayersInOneFrameIsPlayer2s) {
  OnScreen(2, 8);
  Press({kP1.flap, kP2.start});
  EXPECT_EQ(Flow.MenuScreen, 3);
  EXPECT_EQ(Flow.MenuPlayer, 1) << "player 2 edits the colours";
}

TEST_F(FrontEndTest, SoundVolumeStepsRoundAndItsConfirmIsSilentAtZero) {
  Settings.SfxVolume = 0;
  OnScreen(2, 0);
  for (int expected : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}) {
    UntilQuiet();
    Press({kP1.flap});
    EXPECT_EQ(Settings.SfxVolume, expected);
    EXPECT_EQ(plat::ChannelsSounding(), expected == 0 ? 1 : 2) << "at volume " << expected;
  }
}

TEST_F(FrontEndTest, TheOptionsTakeEffectAtOnce) {
  // The music's loudness, and the CRT overlay gone in the very frame that
  // steps it from 100% to 0%.
  Settings.MusicVolume = 3;
  OnScreen(2, 1);
  Press({kP1.flap});
  EXPECT_EQ(Settings.MusicVolume, 4);

  Settings.CrtSetting = Flow.CrtLevel = 4;
  OnScreen(2, 4);
  Frames(1);
  plat::Pixmap withOverlay = game_.Frame();
  Press({kP1.flap});
  plat::Pixmap stepped = game_.Frame();
  Frames(1);
  EXPECT_EQ(Settings.CrtSetting, 0);
  // Above the CRT line, whose value is redrawn on the next frame.
  auto top = [](const plat::Pixmap& p) {
    return std::vector<uint32_t>(p.pixels.begin(), p.pixels.begin() + 300 * p.width);
  };
  EXPECT_TRUE(top(stepped) != top(withOverlay));
  EXPECT_TRUE(top(stepped) == top(game_.Frame())) << "the overlay stayed a frame";

  // Window or full screen: the next frame is the full screen's, play area
  // in its border, and back.
  ASSERT_EQ(Flow.Windowed, 1);
  OnScreen(2, 5);
  Press({kP1.flap});
  EXPECT_EQ(Settings.FullScreenSetting, 1);
  EXPECT_EQ(Flow.Windowed, 0);
  EXPECT_EQ(game_.Frame().width * 1000 + game_.Frame().height, 640 * 1000 + 480);
  EXPECT_EQ(game_.Frame().Read(10, 10), 0xFF000000u);
  Press({kP1.flap});
  EXPECT_EQ(Settings.FullScreenSetting, 0);
  EXPECT_EQ(game_.Frame().width * 1000 + game_.Frame().height, 588 * 1000 + 448);
}

// What the options screen changed is written when the player leaves it, so a
// crash later loses nothing; leaving it with nothing changed writes nothing.
TEST_F(FrontEndTest, LeavingTheOptionsSavesWhatTheyChanged) {
  auto fileId = [] {
    struct stat st {};
    return stat("vexlan.cfg", &st) == 0 ? st.st_ino : 0;
  };
  const std::string before = ReadBytes("vexlan.cfg");
  Settings.MusicVolume = 3;
  OnScreen(2, 1);
  Type(kP1, "R");
  EXPECT_EQ(ReadBytes("vexlan.cfg"), before) << "saved while the screen is up";
  OnScreen(2, 9);  // Back
  Type(kP1, "C");
  EXPECT_EQ(Flow.MenuScreen, 0);
  EXPECT_EQ(plat::GetInt32LE(ReadBytes("vexlan.cfg"), 4), 4);
  auto written = fileId();
  OnScreen(2, 9);
  Type(kP1, "C");
  EXPECT_EQ(fileId(), written) << "written again with nothing changed";
}

// Left and Right step the highlighted value either way: volumes and the CRT
// stop at their ends, two-state values turn over; confirm keeps wrapping.
TEST_F(FrontEndTest, LeftAndRightStepTheHighlightedValue) {
  struct Case {
    int item;
    int* value;
    int from;
    char key;
    int to;
  } cases[] = {
      {0, &Settings.SfxVolume, 5, 'R', 6},     {0, &Settings.SfxVolume, 10, 'R', 10},
      {0, &Settings.SfxVolume, 0, 'L', 0},     {1, &Settings.MusicVolume, 3, 'L', 2},
      {1, &Settings.MusicVolume, 0, 'L', 0},   {2, &Settings.GfxSet, 0, 'L', 1},
      {3, &Settings.FilterSetting, 1, 'R', 0}, {4, &Settings.CrtSetting, 4, 'R', 4},
      {4, &Settings.CrtSetting, 2, 'L', 1},    {6, &Settings.WholeScaling, 0, 'R', 1},
      {6, &Settings.WholeScaling, 1, 'R', 0},  {1, &Settings.MusicVolume, 10, 'C', 0},
  };
  for (const Case& c : cases) {
    *c.value = c.from;
    OnScreen(2, c.item);
    Type(kP1, std::string(1, c.key));
    EXPECT_EQ(*c.value, c.to) << "item " << c.item << " from " << c.from << " " << c.key;
    EXPECT_EQ(Flow.MenuCursor, c.item);
  }
  OnScreen(2, 5);
  Type(kP1, "R");
  EXPECT_EQ(Flow.Windowed, 0);
  Type(kP1, "L");
  EXPECT_EQ(Flow.Windowed, 1);
  EXPECT_EQ(Settings.FullScreenSetting, 0);
}

TEST_F(FrontEndTest, OnlyTheServedPlayerActsOnTheColourScreen) {
  OnScreen(2, 8);
  Press({kP2.flap});
  ASSERT_EQ(Flow.MenuScreen, 3);
  int x = Flow.SelX;
  Type(kP1, "R");
  EXPECT_EQ(Flow.SelX, x) << "player 1 moved player 2's cursor";
  Type(kP2, "R");
  EXPECT_EQ(Flow.SelX, x + 23);
  Type(kP1, "C");
  Press({kP2.flap, kP1.back});  // player 1's back spoils player 2's confirm
  EXPECT_EQ(Flow.ColorSlot, 0);
  uint32_t picked = Flow.PickedColor;  // under the cursor as shown
  Type(kP2, "C");
  EXPECT_EQ(Flow.ColorSlot, 1);
  EXPECT_EQ(Settings.RiderColor1[1], picked);
}

TEST_F(FrontEndTest, BackAfterResetRestoresTheColoursTheScreenOpenedWith) {
  Settings.RiderColor1[0] = 0xFF112233;
  Settings.RiderColor2[0] = 0xFF445566;
  Settings.RiderColor3[0] = 0xFF778899;
  OnScreen(2, 8);
  Type(kP1, "C");  // opens player 1's colours
  Type(kP1, "C");  // takes a colour from the palette into the first slot
  EXPECT_NE(Settings.RiderColor1[0], 0xFF112233u);
  Type(kP1, "DDDC");  // down the palette and past Save onto Reset
  EXPECT_EQ(Flow.MenuCursor, 2);
  EXPECT_EQ(Settings.RiderColor2[0], defaults::RiderColor2[0]);
  Type(kP1, "DC");  // Back
  EXPECT_EQ(Flow.MenuScreen, 0);
  EXPECT_EQ(Settings.RiderColor1[0], 0xFF112233u);
  EXPECT_EQ(Settings.RiderColor2[0], 0xFF445566u);
  EXPECT_EQ(Settings.RiderColor3[0], 0xFF778899u);
}

TEST_F(FrontEndTest, TheHiddenModeOpensOnlyToPlayer1sUnblockedInputsAcrossScreens) {
  struct Case {
    const Keys* keys;
    bool stickHeld;  // a stick pushed sideways keeps blocking sideways moves
    bool opens;
  };
  for (const Case& c :
       {Case{&kP1, false, true}, Case{&kP2, false, false}, Case{&kP1, true, false}}) {
    Flow.CheatOn = 0;
    Flow.CheatInput.clear();
    plat::SimJoyAxis(0, 0, c.stickHeld ? 1.0f : 0.0f);
    // Four moves on the options, the colour screen opened, two backs there.
    OnScreen(2, 8);
    Type(*c.keys, "RLRLDUDUCAA");
    EXPECT_EQ(Flow.CheatOn, c.opens ? 1 : 0)
        << (c.keys == &kP1 ? "player 1" : "player 2") << (c.stickHeld ? ", stick held" : "");
  }
  plat::SimJoyAxis(0, 0, 0.0f);
  // However long a session, the letters kept stay few.
  OnScreen(4);
  Type(kP1, std::string(40, 'L'));
  EXPECT_LE(Flow.CheatInput.size(), 10u);
}

TEST_F(FrontEndTest, TheScoreTableTogglesTheBoardWhichPagesByTenLines) {
  OnScreen(0, 4);
  Type(kP1, "C");
  ASSERT_EQ(Flow.MenuScreen, 4);
  Type(kP1, "D");
  EXPECT_EQ(Flow.NetScroll, 0) << "the local table does not page";
  // As shipped there is no board: the local table stays.
  Type(kP1, "A");
  EXPECT_EQ(Flow.ShowNetBoard, 0);
  BoardServer server(BoardReply(kNetBoardMarker, {"100 ABCDEF"}));
  WriteBoardSettings(server.Host(), "");
  Type(kP1, "A");
  ASSERT_EQ(Flow.ShowNetBoard, 1);
  EXPECT_EQ(NetBoard.NetScoreLines[0], "100 ABCDEF");
  Type(kP1, std::string(12, 'D'));
  EXPECT_EQ(Flow.NetScroll, 90);
  Type(kP1, "U");
  EXPECT_EQ(Flow.NetScroll, 80);
  Type(kP1, "A");
  EXPECT_EQ(Flow.ShowNetBoard, 0);
  Type(kP1, "C");
  EXPECT_EQ(Flow.MenuScreen, 0);
}

// The board is anyone's file: a score of any length stays in its column,
// clear of the badge and the frame.
TEST_F(FrontEndTest, ABoardScoreOfAnyLengthStaysInItsColumn) {
  auto shown = [&](const std::string& score) {
    BoardServer server(BoardReply(kNetBoardMarker, {score + " ABCDEF"}));
    WriteBoardSettings(server.Host(), "");
    OnScreen(4);
    Flow.ShowNetBoard = 0;
    Press({kP1.back});
    EXPECT_EQ(Flow.ShowNetBoard, 1) << score.size();
    Frames(1);
    return game_.Frame();
  };
  const plat::Pixmap short_ = shown("1"), huge = shown(std::string(60000, '9'));
  // Right of the column's last letter (the 23rd from x 105), row 1.
  for (int y = 53; y < 53 + 16; ++y) {
    for (int x = 105 + 23 * 18; x < short_.width; ++x) {
      ASSERT_EQ(huge.Read(x, y), short_.Read(x, y)) << x << "," << y;
    }
  }
  EXPECT_NE(huge.pixels, short_.pixels) << "the long score is drawn, shortened";
}

// A silent server is waited for with the window going: frames are drawn with
// a line saying so, and Escape ends the wait and the program at once.
TEST_F(FrontEndTest, TheWindowKeepsDrawingWhileTheBoardIsWaitedFor) {
  BoardServer server("", BoardServer::Manner::Silent);
  WriteBoardSettings(server.Host(), "");
  NetBoard.FetchDeadlineMs = 600;
  OnScreen(4);
  int before = plat::Millisecs();
  Press({kP1.back});
  EXPECT_EQ(Flow.ShowNetBoard, 0);
  // Each frame drawn moves the virtual clock a sixtieth of a second on. The
  // wait is real time, so a loaded machine draws fewer: ask only for several.
  EXPECT_GE(plat::Millisecs() - before, 3 * 1000 / 60) << "frames drawn while waiting";

  NetBoard.FetchDeadlineMs = 60000;
  plat::ScheduleKey(plat::Millisecs() + 200, plat::VK_ESCAPE, true);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Press({kP1.back})) << "Escape ends the program";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(Message.Text, "Waiting for the board");
}

TEST_F(FrontEndTest, ScoresShowGroupedWhateverTheirSize) {
  struct Case {
    int score;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "0"}, Case{1234, "1,234"}, Case{999999, "999,999"}, Case{1000000, "1000000"},
        Case{-123, "-123"}, Case{-45678, "-45,678"}, Case{INT_MIN, "-2147483648"}}) {
    EXPECT_EQ(ScoreText(c.score), c.text);
  }
}

TEST_F(FrontEndTest, TheNameEntryCursorKeepsToTheGrid) {
  struct Case {
    int x, y;
    char move;
    int toX, toY;
  };
  for (const Case& c :
       {Case{478, 247, 'D', 414, 311}, Case{414, 311, 'D', 414, 343}, Case{414, 343, 'D', 414, 343},
        Case{414, 343, 'U', 414, 311}, Case{414, 343, 'L', 414, 343}, Case{414, 343, 'R', 414, 343},
        Case{414, 311, 'R', 414, 311}, Case{350, 311, 'R', 414, 311}, Case{414, 311, 'L', 350, 311},
        Case{94, 119, 'U', 94, 119}, Case{94, 119, 'L', 94, 119}, Case{478, 119, 'R', 478, 119},
        Case{94, 311, 'D', 94, 311}, Case{222, 183, 'U', 222, 119}}) {
    OnNameEntry(0, 1);
    Flow.SelX = c.x;
    Flow.SelY = c.y;
    Type(kP1, std::string(1, c.move));
    EXPECT_EQ(Flow.SelX, c.toX) << c.x << "," << c.y << " " << c.move;
    EXPECT_EQ(Flow.SelY, c.toY) << c.x << "," << c.y << " " << c.move;
  }
}

TEST_F(FrontEndTest, ASixthLetterGoesToEndAndNoMoreLettersFollow) {
  Game.Scores[0] = 60000;
  OnNameEntry(0, 1);
  Type(kP1, "CRCRCRCRCRC");  // A B C D E F
  EXPECT_EQ(Flow.EntryName, "ABCDEF");
  EXPECT_EQ(Flow.SelX, 414);
  EXPECT_EQ(Flow.SelY, 311);
  Type(kP1, "UC");
  EXPECT_EQ(Flow.EntryName, "ABCDEF");
  EXPECT_EQ(Flow.SelY, 311) << "back on END";
  Type(kP1, "A");
  EXPECT_EQ(Flow.EntryName, "ABCDE");
  Type(kP2, "A");
  EXPECT_EQ(Flow.EntryName, "ABCDE") << "player 2 deleted player 1's letter";
}

TEST_F(FrontEndTest, UploadFilesTheNameAndSendsItPaddedToSixLetters) {
  BoardServer server(BoardReply(kNetBoardMarker, {"90000 TOPDOG"}));
  WriteBoardSettings(server.Host(), "cp netscore.dat uploaded.dat");
  Game.TwoPlayers = 0;
  Game.Scores[0] = 60000;
  OnNameEntry(0, 1);
  Type(kP1, "CRCRC");  // A B C
  Flow.SelX = 414;
  Flow.SelY = 343;  // UPLOAD
  Type(kP1, "C");
  EXPECT_EQ(Flow.MenuScreen, 4);
  EXPECT_EQ(HiTable.HiNames[0], "ABC   ");
  const std::string top = std::string(kNetBoardMarker) + "\r\n90000 TOPDOG\r\n60000 ABC   \r\n";
  EXPECT_EQ(ReadBytes("uploaded.dat").substr(0, top.size()), top);
  EXPECT_EQ(ReadBytes("netscore.dat"), "");
  Frames(2);  // and the game goes on
}

TEST_F(FrontEndTest, EndWithNoLettersFilesTheGamesName) {
  Game.TwoPlayers = 0;
  Game.Scores[0] = 60000;
  OnNameEntry(0, 1);
  Flow.SelX = 414;
  Flow.SelY = 311;
  Type(kP1, "C");
  EXPECT_EQ(Flow.MenuScreen, 4);
  EXPECT_EQ(HiTable.HiNames[0], "VEXLAN");
  EXPECT_EQ(HiTable.HiScores[0], 60000);
  EXPECT_EQ(Flow.HiMarkA, 1);
  EXPECT_EQ(Flow.HiMarkB, -1);
}

TEST_F(FrontEndTest, TwoPlayersEnterInTurnAndPlayer1sRowMovesDownUnderPlayer2s) {
  Game.TwoPlayers = 1;
  Game.Scores[0] = 80000;
  Game.Scores[1] = 90000;
  Waves.Wave = 999;
  GameOverHandOff();
  ASSERT_EQ(Flow.MenuScreen, 5);
  EXPECT_EQ(Flow.MenuPlayer, 0);
  Frames(1);
  Type(kP1, "CDDDRRRRRC");  // "A", then END
  EXPECT_EQ(Flow.MenuScreen, 5);
  EXPECT_EQ(Flow.MenuPlayer, 1);
  EXPECT_EQ(Flow.EntryName, "");
  EXPECT_EQ(Flow.HiMarkA, 2);
  EXPECT_EQ(Flow.HiMarkB, 1);
  Type(kP1, "C");
  EXPECT_EQ(Flow.EntryName, "") << "player 1 typed for player 2";
  Type(kP2, "RCDDDRRRRC");  // "B", then END
  EXPECT_EQ(Flow.MenuScreen, 4);
  EXPECT_EQ(HiTable.HiNames[0], "B     ");
  EXPECT_EQ(HiTable.HiNames[1], "A     ");
  EXPECT_EQ(Flow.HiMarkA, 2);
  EXPECT_EQ(Flow.HiMarkB, 1);
  Type(kP2, "C");
  EXPECT_EQ(Flow.MenuScreen, 0);
}

TEST_F(FrontEndTest, ALetterTypedByAFlapHeldFromTheGameIsDropped) {
  OnNameEntry(0, 1);
  Flow.EntryName = "a";
  Flow.ReturnGuard = 1;
  Frames(1);
  EXPECT_EQ(Flow.EntryName, "");
  EXPECT_EQ(Flow.ReturnGuard, 0);
}

TEST_F(FrontEndTest, TheArenaStartsAPracticeGameOnTheFirstWaveOfEachSet) {
  struct Case {
    int cursor, wave, song;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{1, 6, 2}, Case{2, 11, 3}, Case{3, 16, 4}}) {
    OnScreen(6, c.cursor);
    Press({kP1.flap});
    EXPECT_EQ(Flow.InMenu, 0) << "set " << c.cursor;
    EXPECT_EQ(Game.TwoPlayers, 0);
    EXPECT_EQ(Waves.Wave, c.wave);
    EXPECT_EQ(Waves.WaveCycle, 0);
    EXPECT_EQ(Waves.CurrentSong, c.song);
    EXPECT_EQ(Flow.PracticeOn, 1);
  }
  // A practice game files no score, however good.
  std::string table = ReadBytes("hiscore.dat");
  Game.Scores[0] = 999999;
  Waves.Wave = 999;
  GameOverHandOff();
  EXPECT_EQ(Flow.MenuScreen, 6) << "back to the choice of sets";
  EXPECT_EQ(Flow.PracticeOn, 0);
  EXPECT_EQ(ReadBytes("hiscore.dat"), table);

  // Its last item and the back control both return to the menu's "Arena".
  for (const char* inputs : {"DDDDC", "A"}) {
    OnScreen(6, 0);
    Type(kP1, inputs);
    EXPECT_EQ(Flow.MenuScreen, 0) << inputs;
    EXPECT_EQ(Flow.MenuCursor, 3) << inputs;
  }
}

// Online: Host asks the frame loop to host; Join picks an address a
// character at a time, starting from the last one joined, and asks to join
// only an address that can be; back leaves each screen.
TEST_F(FrontEndTest, OnlineHostsOrJoinsAnAddressPickedACharacterAtATime) {
  OnScreen(0, 2);
  Type(kP1, "C");
  ASSERT_EQ(Flow.MenuScreen, 7);
  Type(kP1, "C");
  EXPECT_EQ(Flow.OnlineAsk, 1);
  Flow.OnlineAsk = 0;

  std::remove("online.cfg");
  OnScreen(7, 1);
  Type(kP1, "C");
  ASSERT_EQ(Flow.MenuScreen, 8);
  EXPECT_EQ(Flow.OnlineAddress, "127.0.0.1");
  struct Case {
    const char* inputs;
    const char* address;
  };
  // Up steps the character under the cursor on, down back; right past the
  // end adds one; a blank is dropped when joining.
  for (const Case& c : {Case{"U", "127.0.0.2"}, Case{"DD", "127.0.0.0"}, Case{"RU", "127.0.0.01"},
                        Case{"D", "127.0.0.00"}, Case{"D", "127.0.0.0 "}}) {
    Type(kP1, c.inputs);
    EXPECT_EQ(Flow.OnlineAddress, c.address) << c.inputs;
  }
  Type(kP1, "C");
  EXPECT_EQ(Flow.OnlineAsk, 2);
  EXPECT_EQ(Flow.OnlineAddress, "127.0.0.0");
  EXPECT_EQ(ReadBytes("online.cfg"), "127.0.0.0\n");
  Flow.OnlineAsk = 0;

  // The next visit starts from it; an address with no host is not joined.
  OnScreen(7, 1);
  Type(kP1, "C");
  EXPECT_EQ(Flow.OnlineAddress, "127.0.0.0");
  Flow.OnlineAddress = ":26261";
  Type(kP1, "C");
  EXPECT_EQ(Flow.OnlineAsk, 0);
  Type(kP1, "A");
  EXPECT_EQ(Flow.MenuScreen, 7);
  Type(kP1, "A");
  EXPECT_EQ(Flow.MenuScreen, 0);
  EXPECT_EQ(Flow.MenuCursor, 2);
}

// The controls screen: a control waits for its new key, and Escape or the
// player's Back keeps the old one (Escape does not end the program here); a
// key another control holds is taken only when pressed again, and the two
// swap; Defaults puts the shipped keys back. Every change is in input.cfg
// at once, and Back returns to the options.
TEST_F(FrontEndTest, TheControlsScreenRebindsSwapsOnASecondPressAndRestoresDefaults) {
  auto bound = [](int player, int control) { return Controls.Bindings[player][control]; };
  auto lineOfFile = [](int line) {
    std::string bytes = ReadBytes("input.cfg");
    size_t at = 0;
    for (int i = 0; i < line; ++i) at = bytes.find("\r\n", at) + 2;
    return bytes.substr(at, bytes.find("\r\n", at) - at);
  };
  OnScreen(2, kOptionsControlsItem);
  Type(kP1, "C");
  ASSERT_EQ(Flow.MenuScreen, 9);
  Type(kP1, "DDDDC");  // player 1's Flap
  ASSERT_EQ(ControlsScreen.Waiting, 1);
  EXPECT_TRUE(Press({plat::VK_ESCAPE}));
  EXPECT_EQ(ControlsScreen.Waiting, 0);
  EXPECT_EQ(bound(0, CtlFlap), "K32");

  Type(kP1, "C");
  Press({'G'});
  EXPECT_EQ(bound(0, CtlFlap), "K71");
  EXPECT_EQ(lineOfFile(4), "K71");

  // Player 2's Flap onto G, player 1's Flap: offered, then swapped.
  Type(kP1, "R");
  Press({kP1.start});
  Press({'G'});
  EXPECT_EQ(bound(1, CtlFlap), "K70") << "not taken at the first press";
  EXPECT_EQ(ControlsScreen.Note, "G is P1 Flap");
  Press({'G'});
  EXPECT_EQ(bound(1, CtlFlap), "K71");
  EXPECT_EQ(bound(0, CtlFlap), "K70");
  EXPECT_EQ(lineOfFile(4), "K70");
  EXPECT_EQ(lineOfFile(11), "K71");
  Press({kP1.start});
  Press({kP2.back});
  EXPECT_EQ(ControlsScreen.Waiting, 0) << "player 2's Back keeps the key";
  EXPECT_EQ(bound(1, CtlFlap), "K71");

  Type(kP1, "DDD");
  Press({kP1.start});  // Defaults
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) EXPECT_EQ(bound(p, c), defaults::Bindings[p][c]) << p << c;
  }
  EXPECT_EQ(lineOfFile(4), "K32");
  Type(kP1, "A");
  EXPECT_EQ(Flow.MenuScreen, 2);
  EXPECT_EQ(Flow.MenuCursor, kOptionsControlsItem);
}
