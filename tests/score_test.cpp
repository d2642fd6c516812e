// Points and the extra lives they bring.
#include "actors/score.h"

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "present/present.h"
#include "support/arena_fixture.h"
#include "world/game.h"

class ScoreTest : public ArenaFixture {};

TEST_F(ScoreTest, EveryTwentyThousandPointsBringAnExtraLifeUpToAMillion) {
  struct Case {
    int score, points, lives;
    int livesAfter;
    bool jingle;
  };
  const Case cases[] = {
      {19750, 250, 3, 4, true},       // exactly 20,000
      {19999, 1, 3, 4, true},         //
      {20000, 500, 3, 3, false},      // already past it
      {39500, 1000, 3, 4, true},      // 40,000
      {39500, 21000, 3, 4, true},     // 40,000 and 60,000 at once: still one
      {999750, 250, 3, 4, true},      // the millionth point, the last life
      {1000000, 20000, 3, 3, false},  // none beyond a million
      {59000, 1500, 9, 9, true},      // a full reserve stays full, jingle and all
      {59000, 1500, 8, 9, true},      //
      {100, 250, 0, 0, false},        //
  };
  for (const Case& c : cases) {
    Game.Scores[1] = c.score;
    Game.Lives[1] = c.lives;
    int sounds = plat::ChannelsAllocated();
    AddScore(1, c.points);
    PlayEvents();
    EXPECT_EQ(Game.Scores[1], c.score + c.points);
    EXPECT_EQ(Game.Lives[1], c.livesAfter) << c.score << " + " << c.points;
    EXPECT_EQ(plat::ChannelsAllocated() - sounds, c.jingle ? 1 : 0) << c.score << " + " << c.points;
  }
  // The counter never runs past what it holds; a bad player index pays nobody.
  Game.Scores[0] = 2147483000;
  AddScore(0, 1000);
  EXPECT_EQ(Game.Scores[0], 2147483647);
  AddScore(2, 1000);
  AddScore(-1, 1000);
}
