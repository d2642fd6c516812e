// A game from the title to its end: the players' entry, Start for pause and
// for the re-entry of a player who is out, the pterodactyl sent after a
// player who takes too long, and game over.
#include <gtest/gtest.h>

#include "common/flow.h"
#include "common/units.h"
#include "platform/platform.h"
#include "rules/game.h"
#include "rules/spawn.h"
#include "rules/waves.h"
#include "support/arena_fixture.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/object.h"

namespace {

// Key codes fed to plat::SimKey and plat::ScheduleKey. The tests use player 2's Start both to
// confirm the menu and to resume a pause that another key began.
constexpr int kStart1 = plat::VK_RETURN;  // player 1's Start
constexpr int kStart2 = '2';              // player 2's Start
constexpr int kFlap2 = 'F';               // player 2's flap

}  // namespace

// Adds to the arena fixture a way to press keys for exactly one frame.
class GameFlowTest : public ArenaFixture {
 protected:
  // Keys held down for one frame.
  int Press(std::initializer_list<int> keys) {
    for (int k : keys) plat::SimKey(k, true);
    // The keys are released only after the frame has run, so exactly one frame of input sees them.
    // The value returned is the one from Frames(1), which the tests compare as the frame's sound
    // count.
    int sounds = Frames(1);
    for (int k : keys) plat::SimKey(k, false);
    return sounds;
  }
};

TEST_F(GameFlowTest, TheTitlesMenuStartsAOneOrTwoPlayerGameForEitherPlayersConfirm) {
  // Each case sets TwoPlayers to the opposite of the cursor item first. A confirm that left it
  // alone would then fail: item 0 must give a one-player game and item 1 a two-player game.
  struct Case {
    int key, item;
  };
  for (const Case& c :
       {Case{plat::VK_SPACE, 0}, Case{kStart1, 1}, Case{kFlap2, 0}, Case{kStart2, 1}}) {
    // The previous case's confirm cleared InMenu, so the title menu is set up again on every pass.
    Flow.InMenu = 1;
    Flow.MenuScreen = 0;
    Flow.MenuCursor = c.item;
    Game.TwoPlayers = 1 - c.item;
    Press({c.key});
    EXPECT_EQ(Flow.InMenu, 0) << "key " << c.key;
    EXPECT_EQ(Game.TwoPlayers, c.item) << "key " << c.key;
    EXPECT_EQ(Waves.Wave, 1);
    EXPECT_EQ(Game.PlayersEntered, 0);
  }
}

TEST_F(GameFlowTest, TheRidersComeInOneSecondIntoTheFirstWaveEachSpendingALife) {
  NewGame(1);
  // Every frame whose clock is at most 999 ms after the start must play no sound and bring no one
  // in. Right is held throughout to show the controls do nothing before entry.
  int started = GameClock();
  while (NextFrameClock() <= started + 999) {
    EXPECT_EQ(Frames(1), 0);
    ASSERT_EQ(Game.PlayersEntered, 0);
    // Not in play yet: the controls move nothing.
    plat::SimKey(plat::VK_RIGHT, true);
  }
  // The rider must still be at its entry x, 80 * ScaleX, after a second of holding right.
  plat::SimKey(plat::VK_RIGHT, false);
  EXPECT_FLOAT_EQ(Rider.X[0], 80 * ScaleX);
  EXPECT_EQ(Game.Lives[0], 5);
  // The first frame at the one-second mark plays one sound. Both life counters then drop from 5 to
  // 4.
  EXPECT_EQ(Frames(1), 1) << "the spawn sound";
  EXPECT_EQ(Game.PlayersEntered, 1);
  EXPECT_EQ(Game.Lives[0], 4);
  EXPECT_EQ(Game.Lives[1], 4);
}

TEST_F(GameFlowTest, StartPausesThePlayButNotTheGameOverBanner) {
  int before = Clock.PausedTotal;
  // Scheduled for 500 ms and 600 ms from now, these events are a second Start. It ends the pause
  // begun by Press, so PausedTotal grows by at least 500.
  plat::ScheduleKey(plat::Millisecs() + 500, kStart1, true);
  plat::ScheduleKey(plat::Millisecs() + 600, kStart1, false);
  Press({kStart1});
  EXPECT_GE(Clock.PausedTotal - before, 500) << "paused until Start again";
  EXPECT_EQ(Clock.Paused, 0);

  // Wave 999 with its start time set to now puts the game on its game-over banner. Start must then
  // neither pause nor return to the title.
  Waves.Wave = 999;
  Waves.WaveStartTime = GameClock();
  before = Clock.PausedTotal;
  Press({kStart1});
  EXPECT_EQ(Clock.PausedTotal, before) << "no pause during the banner";
  EXPECT_EQ(Flow.InMenu, 0);
}

TEST_F(GameFlowTest, APlayerWhoIsOutReEntersOnlyOnALifeOfThePartners) {
  struct Case {
    const char* what;
    int out;           // the player who is out
    int partnerLives;  // lives of the other
    std::initializer_list<int> keys;
    bool reEnters;
  };
  // A re-entry spends one of the partner's lives and sets the out player respawning. For example,
  // partnerLives 2 leaves the partner with 1 and the out player at 0. With no partner lives, Start
  // pauses instead, and the scheduled player 2 press at 300 ms resumes it.
  const Case cases[] = {
      {"player 2 presses, player 1 has lives", 1, 2, {kStart2}, true},
      {"player 2 presses, player 1 has none", 1, 0, {kStart2}, false},
      {"both press, player 1 out", 0, 1, {kStart1, kStart2}, true},
      {"player 1 presses alone", 0, 3, {kStart1}, true},
      {"player 1 presses, player 2 has none", 0, 0, {kStart1}, false},
  };
  for (const Case& c : cases) {
    StartQuietGame();
    Game.TwoPlayers = 1;
    int partner = 1 - c.out;
    Game.PlayerOut[c.out] = 1;
    Game.Lives[c.out] = 0;
    Game.Lives[partner] = c.partnerLives;
    // The out player's rider is parked off the screen.
    Rider.X[c.out] = Rider.Y[c.out] = -1000;
    int paused = Clock.PausedTotal;
    // Whatever pauses is resumed by player 2's Start.
    plat::ScheduleKey(plat::Millisecs() + 300, kStart2, true);
    plat::ScheduleKey(plat::Millisecs() + 400, kStart2, false);
    Press(c.keys);
    // Waiting 500 ms takes the test past both scheduled events. When nothing paused, the resuming
    // press is still queued, and the flush keeps it out of the next case.
    plat::Delay(500);
    plat::FlushKeys();  // the resuming press, when nothing paused
    EXPECT_EQ(Game.PlayerOut[c.out], c.reEnters ? 0 : 1) << c.what;
    EXPECT_EQ(Spawn.RespawnState[c.out], c.reEnters ? 1 : 0) << c.what;
    EXPECT_EQ(Game.Lives[c.out], 0) << c.what << ": the life is spent on the respawn";
    EXPECT_EQ(Game.Lives[partner], c.reEnters ? c.partnerLives - 1 : c.partnerLives) << c.what;
    EXPECT_EQ(Clock.PausedTotal > paused, !c.reEnters) << c.what << ": else Start pauses";
  }
}

TEST_F(GameFlowTest, APterodactylHuntsAPlayerWhoTakesTooLong) {
  struct Timing {
    int wave, period;
  };
  // Each entry gives the wave and the time after PterTime at which a pterodactyl is due: 30000 ms
  // in wave 1, 25000 in wave 3, 20000 in waves 4 to 9, and 15000 from wave 10.
  for (const Timing& t : {Timing{1, 30000}, Timing{3, 25000}, Timing{4, 20000}, Timing{9, 20000},
                          Timing{10, 15000}, Timing{20, 15000}}) {
    Waves.Wave = t.wave;
    Spawn.PterPresent = 0;
    // One millisecond short of the period spawns nothing. Exactly the period spawns one, and a
    // third call with one already present adds none.
    Spawn.PterTime = GameClock() - t.period + 1;
    SpawnPter();
    EXPECT_EQ(CountObjects(Obj::kPter), 0) << "wave " << t.wave;
    Spawn.PterTime = GameClock() - t.period;
    SpawnPter();
    EXPECT_EQ(CountObjects(Obj::kPter), 1) << "wave " << t.wave;
    SpawnPter();
    EXPECT_EQ(CountObjects(Obj::kPter), 1) << "one at a time";
    ClearObjects();
  }
  struct Lane {
    float px, py;
    float x, y;
    int dir;
  };
  // Rider position maps to start x, start y and direction. x up to 275 brings it from the right
  // (588, dir 0); x from 276 brings it from the left (-55, dir 1). y from 242 gives lane 302, y
  // 130 to 241 gives lane 177, and y up to 129 gives lane 49.
  const Lane lanes[] = {{100, 300, 588, 302, 0},
                        {400, 242, -55, 302, 1},
                        {100, 241, 588, 177, 0},
                        {276, 130, -55, 177, 1},
                        {275, 129, 588, 49, 0}};
  for (const Lane& l : lanes) {
    Waves.Wave = 2;
    Rider.X[0] = l.px;
    Rider.Y[0] = l.py;
    Spawn.PterPresent = 0;
    Spawn.PterTime = GameClock() - 25000;
    SpawnPter();
    Obj* pter = CurrentObject();
    EXPECT_EQ(pter->X, l.x) << l.px << ", " << l.py;
    EXPECT_EQ(pter->Y, l.y) << l.px << ", " << l.py;
    EXPECT_EQ(pter->D, l.dir);
    EXPECT_EQ(pter->HC, 0) << "hunting player 1";
    ClearObjects();
  }
}

TEST_F(GameFlowTest, AGameLeftToItselfEndsAndReturnsToTheTitle) {
  // No player input, so the game plays itself. The loop is capped at 60 * 600 frames and stops as
  // soon as wave 999, game over, is reached.
  plat::SkipDrawing(true);
  NewGame(0);
  int frames = 0;
  while (Waves.Wave != 999 && frames++ < 60 * 600) Frames(1);
  ASSERT_EQ(Waves.Wave, 999) << "the riders win in the end";
  EXPECT_EQ(Game.PlayerOut[0], 1);
  int over = GameClock();
  while (Flow.InMenu == 0) Frames(1);
  EXPECT_GE(GameClock() - over, 3000) << "the banner shows for three seconds";
  EXPECT_EQ(Objects.ObjList.Length(), 0);
  Frames(10);
  EXPECT_EQ(Flow.InMenu, 1) << "the title waits";
}
