// The run of waves: what each wave brings in, when a wave ends, which waves
// open with a transition, the lava's moves, the stage fades and the music.
#include "rules/waves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/settings.h"
#include "common/sound.h"
#include "platform/gfx.h"
#include "rules/game.h"
#include "support/arena_fixture.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/object.h"
#include "world/roster.h"

namespace {

// Spells the roster as one letter per entry, from index 0 through RosterLast, by indexing "BHSE"
// with each entry's value: 0 reads B, 1 H, 2 S and 3 E, so a roster of {0, 0, 1} reads "BBH".
std::string Roster() {
  std::string s;
  for (int i = 0; i <= Waves.RosterLast; ++i) s += "BHSE"[Waves.WaveRoster[i]];
  return s;
}

}  // namespace

class WavesTest : public ArenaFixture {
 protected:
  // The wave as if it had started `ms` ago with nothing left alive.
  static void Begun(int wave, int ms) {
    // Nothing is left alive, so WaveStep can end the wave on time alone unless a test adds an
    // object afterwards.
    ClearObjects();
    Waves.Wave = wave;
    // Zero is the state the tests read as a wave under way; they treat 1 as a transition still
    // running.
    Waves.WaveTransition = 0;
    // Back-dating the start makes the wave exactly `ms` old on the game clock, so Begun(4, 5000)
    // lands on the five-second boundary tested below.
    Waves.WaveStartTime = GameClock() - ms;
  }
};

// For each cycle and wave, WaveSetup builds the roster afresh; the cases fix its letters, the
// roster index reset to 0 and a -1 right after the last entry.
TEST_F(WavesTest, EachWaveOfEachCycleBringsInItsRoster) {
  struct Case {
    int cycle;
    std::vector<int> waves;
    std::string roster;
  };
  const Case cases[] = {
      {0, {1}, "BBB"},
      {0, {2}, "BBBB"},
      {0, {3, 4, 6}, "BBBBB"},
      {0, {7, 8, 9}, "BBBBBH"},
      {0, {11, 12, 13, 14}, "BBBBBHH"},
      {0, {16, 17, 18, 19}, "BBBHHHH"},
      {1, {1, 2, 3, 4}, "BBHHHHS"},
      {1, {6, 7, 8, 9}, "BHHHHHS"},
      {1, {11, 12, 13, 14}, "HHHHHHS"},
      {1, {16, 17, 18, 19}, "HHHHHSS"},
      {2, {1, 2, 3, 4}, "HHHHSSS"},
      {2, {6, 7, 8, 9}, "HHHSSSS"},
      {2, {11, 12, 13, 14}, "HHSSSSS"},
      {2, {16, 17, 18, 19}, "HSSSSSS"},
      {3, {1}, "SSS"},
      {7, {19}, std::string(21, 'S')},
  };
  for (const Case& c : cases) {
    for (int wave : c.waves) {
      Waves.WaveCycle = c.cycle;
      WaveSetup(wave);
      EXPECT_EQ(Roster(), c.roster) << "cycle " << c.cycle << " wave " << wave;
      EXPECT_EQ(Waves.RosterNext, 0);
      // The -1 just past RosterLast marks where the roster ends.
      EXPECT_EQ(Waves.WaveRoster[Waves.RosterLast + 1], -1);
    }
  }
  // Waves 5, 10, 15 and 20 bring in a lone "E" in every cycle tried here, 0 to 3 and 9.
  for (int cycle : {0, 1, 2, 3, 9}) {
    for (int wave : {5, 10, 15, 20}) {
      Waves.WaveCycle = cycle;
      WaveSetup(wave);
      EXPECT_EQ(Roster(), "E") << "cycle " << cycle << " wave " << wave << " is an egg wave";
    }
  }
}

// Each case starts wave `from` as five seconds old and empty, so one WaveStep must move on; the
// case then fixes whether the next wave opens with a transition and a fade.
TEST_F(WavesTest, SomeWavesOpenWithATransitionAndSomeAtOnce) {
  struct Case {
    int from;
    bool transition, fade;
  };
  const Case cases[] = {
      {1, true, false}, {2, true, false},  {3, false, false},  {4, false, false}, {5, true, true},
      {6, true, true},  {7, false, false}, {8, true, true},    {9, true, true},   {10, true, true},
      {11, true, true}, {12, true, true},  {13, false, false}, {14, true, true},  {15, true, true},
      {16, true, true}, {17, true, true},  {18, false, false}, {19, true, true},  {20, true, true}};
  for (const Case& c : cases) {
    Begun(c.from, 5000);
    // The fade is reset first, so a value above 0.9 after the step can only come from this step.
    Arena.WorldFadeOut = 0;
    Arena.LavaLevel = 434;  // no lava move that could end a transition at once
    Waves.WaveCycle = 0;
    WaveStep();
    // Wave 20 wraps round to wave 1.
    int next = c.from == 20 ? 1 : c.from + 1;
    EXPECT_EQ(Waves.Wave, next);
    EXPECT_EQ(Waves.WaveTransition, c.transition ? 1 : 0) << "into wave " << next;
    EXPECT_EQ(Arena.WorldFadeOut > 0.9f, c.fade) << "into wave " << next;
    // A wave that opens at once restarts the wave clock at the current time and starts its roster
    // from the first entry.
    if (!c.transition) {
      EXPECT_EQ(Waves.WaveStartTime, GameClock()) << "wave " << next << " starts at once";
      EXPECT_EQ(Waves.RosterNext, 0);
    }
  }
  // WaveCycle is set to 0 before every case, so its final value of 1 comes from the last case
  // alone, the step out of wave 20.
  EXPECT_EQ(Waves.WaveCycle, 1) << "after wave 20 the next cycle begins";
}

TEST_F(WavesTest, AWaveLastsAtLeastFiveSecondsAndOnlyRidersEggsAndFliersKeepItGoing) {
  // 4999 ms keeps wave 4 and 5000 ms ends it, so the five-second limit is inclusive.
  Begun(4, 4999);
  WaveStep();
  EXPECT_EQ(Waves.Wave, 4) << "not before five seconds";
  Begun(4, 5000);
  WaveStep();
  EXPECT_EQ(Waves.Wave, 5);

  struct Case {
    int kind;
    bool keeps;
  };
  // Besides riders, eggs and the kPter kind, rocks and comets also keep a wave going; the other
  // six kinds do not.
  const Case cases[] = {{Obj::kEnemyRider, true}, {Obj::kEgg, true},    {Obj::kPter, true},
                        {Obj::kRock, true},       {Obj::kComet, true},  {Obj::kFireSpark, false},
                        {Obj::kIcicle, false},    {Obj::kEmber, false}, {Obj::kLavaFlame, false},
                        {Obj::kWarpFlash, false}, {Obj::kMount, false}};
  for (const Case& c : cases) {
    // Sixty seconds old, so time cannot hold the wave and only the one object decides.
    Begun(8, 60000);
    Objects.ObjList.Append(Obj::Create(300, 100, 0, c.kind, 0, 0));
    WaveStep();
    EXPECT_EQ(Waves.Wave == 8, c.keeps) << "kind " << c.kind;
  }
}

TEST_F(WavesTest, TheLavaSinksBackBeforeTheIceFadesIn) {
  plat::SkipDrawing(true);
  Begun(5, 5000);
  // Lava at 402 must sink to 434 before the fade: 434 - 402 = 32 levels, which the 32 counted
  // steps below match.
  Arena.LavaLevel = 402;
  Frames(1);
  ASSERT_EQ(Waves.Wave, 6);
  int steps = 0, start = GameClock(), level = Arena.LavaLevel;
  while (Arena.LavaLevel < 434) {
    Frames(1);
    ASSERT_FLOAT_EQ(Arena.WorldFadeOut, 1) << "no fade while the lava sinks";
    if (Arena.LavaLevel != level) ++steps;
    level = Arena.LavaLevel;
    // A ten-second bound turns lava that never reaches 434 into a failure rather than an endless
    // loop.
    ASSERT_LT(GameClock() - start, 10000);
  }
  EXPECT_EQ(steps, 32);
  // 32 steps at no less than 150 ms each give at least 4800 ms.
  EXPECT_GE(GameClock() - start, 32 * 150);
  while (Waves.WaveTransition == 1) Frames(1);
  EXPECT_EQ(Arena.WorldFrame, 2) << "the first ice stage";
  EXPECT_EQ(Waves.CurrentSong, 2);
}

TEST_F(WavesTest, TheMusicFollowsTheStageSetAndSilentMusicSwitchesOnlyAtTheEnd) {
  plat::SkipDrawing(true);
  // The same transition runs once with music on and once with it silent; only the timing of the
  // switch to song 3 may differ.
  for (int volume : {6, 0}) {
    Settings.MusicVolume = volume;
    Waves.CurrentSong = 2;
    Arena.WorldFrame = 5;
    Begun(10, 5000);
    Frames(1);
    ASSERT_EQ(Waves.Wave, 11);
    bool switchedDuringFade = false;
    while (Waves.WaveTransition == 1) {
      // Records whether song 3 was current on any frame while the transition was still running.
      switchedDuringFade |= Waves.CurrentSong == 3;
      Frames(1);
    }
    EXPECT_EQ(switchedDuringFade, volume > 0) << "music volume " << volume;
    EXPECT_EQ(Waves.CurrentSong, 3);
    EXPECT_EQ(Waves.MusicFadeState, -1);
    EXPECT_EQ(Arena.WorldFrame, 6) << "the first water stage";
    EXPECT_TRUE(plat::ChannelPlaying(MusicChannel));
  }
}

// Waves follow each other through a whole cycle and into the next: each
// wave on its stage, the lava where it belongs, the song of its stage set.
TEST_F(WavesTest, AWholeCycleRunsThroughEveryStage) {
  plat::SkipDrawing(true);
  NewGame(0);
  ParkRider(0);
  struct Seen {
    int frame, lava, song;
  };
  // Indexed by wave number, 1 to 20; entry 0 is unused and -1 marks a wave never seen settled.
  std::vector<Seen> seen(21, Seen{-1, -1, -1});
  int frames = 0;
  // A cap of 60 x 60 x 10 = 36000 frames ends the loop if the cycle stalls, so the assertion below
  // fails instead of hanging.
  while (Waves.WaveCycle == 0 && frames++ < 60 * 60 * 10) {
    // Every enemy and hazard gone at once; the flames burning the bridges
    // stay, as they end the wave 3 change.
    for (Obj& o : Objects.ObjList.Each()) {
      if (o.ID != Obj::kLavaFlame) RemoveObj(&o);
    }
    // Lives are topped up every frame so the game cannot end before the cycle does.
    Game.Lives[0] = 5;
    Frames(1);
    // Only frames outside a transition are kept, and later frames overwrite earlier ones, so each
    // entry is the state its wave settled in.
    if (Waves.WaveTransition == 0 && Waves.Wave <= 20) {
      seen[Waves.Wave] = {Arena.WorldFrame, Arena.LavaLevel, Waves.CurrentSong};
    }
  }
  ASSERT_EQ(Waves.WaveCycle, 1);
  // Lava stands at 418 on wave 2 and 402 on waves 3 to 5, and at 434 on every other wave; the song
  // steps from 1 to 4 at waves 6, 11 and 16.
  const Seen expected[21] = {{},          {0, 434, 1},  {0, 418, 1},  {1, 402, 1},  {1, 402, 1},
                             {1, 402, 1}, {2, 434, 2},  {3, 434, 2},  {3, 434, 2},  {4, 434, 2},
                             {5, 434, 2}, {6, 434, 3},  {7, 434, 3},  {8, 434, 3},  {8, 434, 3},
                             {9, 434, 3}, {10, 434, 4}, {11, 434, 4}, {12, 434, 4}, {12, 434, 4},
                             {13, 434, 4}};
  for (int wave = 1; wave <= 20; ++wave) {
    EXPECT_EQ(seen[wave].frame, expected[wave].frame) << "wave " << wave;
    EXPECT_EQ(seen[wave].lava, expected[wave].lava) << "wave " << wave;
    EXPECT_EQ(seen[wave].song, expected[wave].song) << "wave " << wave;
  }
  while (Waves.WaveTransition != 0) Frames(1);
  EXPECT_EQ(Arena.WorldFrame, 0) << "back to the lava";
  EXPECT_EQ(Waves.CurrentSong, 1);
}
