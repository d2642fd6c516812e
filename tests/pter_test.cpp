// The pterodactyl: felled only face to face at the height of its head,
// deadly otherwise; the gold one's reward; leaving the arena.
#include "actors/pter.h"

#include <gtest/gtest.h>

#include "actors/kinds.h"
#include "platform/platform.h"
#include "present/present.h"
#include "support/arena_fixture.h"
#include "world/game.h"
#include "world/object.h"

namespace {

// Meet puts player 1 twenty columns to the side of this point (left for dir 0, right otherwise)
// and four rows plus the case's offset below it, so a level case stands at y 64.
constexpr float kPterX = 300, kPterY = 60;  // open sky

}  // namespace

class PterTest : public ArenaFixture {
 protected:
  PterTest() { plat::SkipDrawing(true); }

  // A pterodactyl flying left (or right) with player 1 in its way.
  static Obj* Meet(int dir, int gold, float rows, int frame) {
    ClearObjects();
    Obj* o = Obj::Create(kPterX, kPterY, dir, Obj::kPter, 0, 0);
    // HC2 carries the gold argument: with 1 a felling pays 2500, with 0 it pays 1000.
    o->HC2 = gold;
    Objects.ObjList.Append(o);
    Spawn.RespawnState[0] = 0;
    Spawn.PterPresent = 1;
    Rider.X[0] = kPterX + (dir == 0 ? -20 : 20);
    Rider.Y[0] = kPterY + 4 + rows;
    // The frame gives the player's pose: in the cases, 6 and 14 face a left-flyer, 12 faces a
    // right-flyer, 1 looks away and 17 is a pad's frame.
    Rider.F[0] = frame;
    return o;
  }
};

// One UpdateObject plus PlayEvents settles each case: a felled pterodactyl keeps A at 1 and pays
// 1000 with no life lost; otherwise it is gone, a life is lost and the flag clears.
TEST_F(PterTest, OnlyAPlayerFacingItAtItsHeadFellsIt) {
  struct Case {
    const char* what;
    int dir, frame;
    float rows;  // the player's row less four, against the pterodactyl's
    bool felled;
  };
  // The head's window is two rows either way: offsets -2 to 2 fell it, ±3 do not, and facing away
  // or a pad's frame fails even when level.
  const Case cases[] = {
      {"face to face, level", 0, 6, 0, true},      {"two rows higher", 0, 6, -2, true},
      {"two rows lower", 0, 14, 2, true},          {"three rows lower", 0, 6, 3, false},
      {"three rows higher", 0, 6, -3, false},      {"from behind", 0, 1, 0, false},
      {"flying right, facing it", 1, 12, 0, true}, {"on a pad's frame", 1, 17, 0, false},
  };
  for (const Case& c : cases) {
    Obj* pter = Meet(c.dir, 0, c.rows, c.frame);
    Game.Lives[0] = 3;
    Game.Scores[0] = 0;
    UpdateObject(*pter, 0);
    PlayEvents();
    if (c.felled) {
      EXPECT_EQ(pter->A, 1) << c.what;
      EXPECT_EQ(Game.Scores[0], 1000) << c.what;
      EXPECT_EQ(Game.Lives[0], 3) << c.what;
    } else {
      EXPECT_EQ(CountObjects(Obj::kPter), 0) << c.what << ": it leaves";
      EXPECT_EQ(Game.Lives[0], 2) << c.what << ": the player dies";
      EXPECT_EQ(Spawn.PterPresent, 0) << c.what;
    }
  }
}

// From 3 lives at 0 points the gold one adds a life; from 8 at 19000 it adds two and from 9 one,
// both ending at 10.
TEST_F(PterTest, TheGoldOnePaysMoreAndALifeBeyondTheReserve) {
  struct Case {
    int lives, score, livesAfter;
  };
  for (const Case& c : {Case{9, 19000, 10}, Case{8, 19000, 10}, Case{3, 0, 4}}) {
    Obj* pter = Meet(0, 1, 0, 6);
    Game.Lives[0] = c.lives;
    Game.Scores[0] = c.score;
    UpdateObject(*pter, 0);
    PlayEvents();
    EXPECT_EQ(Game.Scores[0], c.score + 2500);
    EXPECT_EQ(Game.Lives[0], c.livesAfter) << "from " << c.lives;
  }
}

// Frames are counted until no pterodactyl is left, about 67, with the flag 1 on each; the 200 cap
// ends a loop that never would.
TEST_F(PterTest, ItDiesAwayAndOnlyThenMayAnotherCome) {
  Obj* pter = Meet(0, 0, 0, 6);
  UpdateObject(*pter, 0);
  PlayEvents();
  ASSERT_EQ(pter->A, 1);
  int frames = 0;
  while (CountObjects(Obj::kPter) > 0 && frames++ < 200) {
    EXPECT_EQ(Spawn.PterPresent, 1);
    Frames(1);
  }
  EXPECT_NEAR(frames, 67, 2) << "it fades for about 67 frames";
  EXPECT_EQ(Spawn.PterPresent, 0);
}

// Heading right from x 567, one update wraps it below 0 when EnemiesLeft is 1 and removes it when
// 0; the flag stays 1 both times.
TEST_F(PterTest, ItWrapsWhileEnemiesAreLeftAndOtherwiseLeavesWithoutClearingTheFlag) {
  for (int left : {1, 0}) {
    ClearObjects();
    ParkRider(0);
    Obj* pter = Obj::Create(567, kPterY, 1, Obj::kPter, 0, 0);
    Objects.ObjList.Append(pter);
    Spawn.PterPresent = 1;
    Waves.EnemiesLeft = left;
    UpdateObject(*pter, 0);
    PlayEvents();
    EXPECT_EQ(CountObjects(Obj::kPter), left) << "enemies left " << left;
    if (left) {
      EXPECT_LT(pter->X, 0) << "round to the other side";
    }
    EXPECT_EQ(Spawn.PterPresent, 1);
  }
}

// Respawn state 3 with frame 16 puts player 1 on the pad inside it: the pterodactyl goes, lives
// and respawn state stay.
TEST_F(PterTest, APlayerOnThePadIsUnharmedAndThePterodactylGoes) {
  Obj* pter = Meet(0, 0, 10, 16);
  Rider.X[0] = kPterX;  // right in it
  Spawn.RespawnState[0] = 3;
  Game.Lives[0] = 3;
  UpdateObject(*pter, 0);
  PlayEvents();
  EXPECT_EQ(CountObjects(Obj::kPter), 0);
  EXPECT_EQ(Game.Lives[0], 3);
  EXPECT_EQ(Spawn.RespawnState[0], 3);
}

// Hunting a player who is out (far off the screen) it still flies about,
// and once the last enemy is gone it leaves the arena and the wave can end.
TEST_F(PterTest, OneHuntingAPlayerWhoIsOutStillLeaves) {
  ParkRider(0);
  Game.PlayerOut[0] = 1;
  Obj* pter = Obj::Create(kPterX, kPterY, 1, Obj::kPter, 0, 0);
  Objects.ObjList.Append(pter);
  Spawn.PterPresent = 1;
  int frames = 0;
  while (CountObjects(Obj::kPter) > 0 && frames++ < 600) Frames(1);
  EXPECT_EQ(CountObjects(Obj::kPter), 0) << "gone after " << frames << " frames";
}
