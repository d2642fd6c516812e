// Riders meeting: the higher lance wins, level lances parry, and a player's
// death takes a life, or the last one, and with it maybe the game.
#include "actors/clash.h"

#include <gtest/gtest.h>

#include "common/units.h"
#include "platform/audio.h"
#include "present/particles.h"
#include "present/present.h"
#include "shell/headless.h"
#include "support/arena_fixture.h"
#include "world/game.h"
#include "world/object.h"

namespace {

// An enemy flying right with its top-left at (300, 200). A player standing
// (frame 6) at x 330 touches its right edge and no more.
constexpr int kEnemyX = 300, kEnemyY = 200;
// Placing a rider at this x with y at the enemy's row plus an offset sets which lance is higher;
// every parry and unseat case below starts from here.
constexpr float kBesideX = 330;

}  // namespace

// Tests run against a single enemy at a fixed spot, with each rider set up by hand through Place.
class ClashTest : public ArenaFixture {
 protected:
  // Both riders go through ParkRider before any test body runs; each test then places only the
  // riders it needs.
  ClashTest() {
    ParkRider(0);
    ParkRider(1);
  }

  // The enemy is appended to the object list so that CountObjects, CurrentObject and the list
  // walks below can see it and what it leaves behind; dir + 1 is passed through as a creation
  // argument, so the default dir 1 passes 2.
  Obj* Enemy(int rank = 0, int dir = 1) {
    Obj* o = Obj::Create(kEnemyX, kEnemyY, rank, Obj::kEnemyRider, dir + 1, 0);
    Objects.ObjList.Append(o);
    return o;
  }

  // Frame 6 is the standing frame the enemy's edges are measured against; RespawnState 0 puts the
  // rider in play, while the pad test sets 1 to 3 afterwards to take it out.
  static void Place(int p, float x, float y, float speed = 0) {
    Rider.X[p] = x;
    Rider.Y[p] = y;
    Rider.F[p] = 6;
    Rider.I[p] = speed;
    Rider.YI[p] = 0;
    Spawn.RespawnState[p] = 0;
  }

  // Resolves the enemy's meeting as its update does; counts the sounds.
  Clash Meet(Obj* enemy, int* sounds = nullptr) {
    // Sounds are counted as the change in allocated channels, so the sound of an earlier meeting
    // never carries into this one.
    int before = plat::ChannelsAllocated();
    Clash c = ClashWithPlayers(*enemy, kEnemyX, kEnemyY);
    // killed is -1 when nobody died; otherwise the death is applied here, so lives and the egg or
    // pterodactyl checks see its effects.
    if (c.killed >= 0) KillPlayer(c.killed, 0);
    // Queued sounds only take a channel once played, so they must be played before counting.
    PlayEvents();
    if (sounds) *sounds = plat::ChannelsAllocated() - before;
    return c;
  }
};

TEST_F(ClashTest, TheHigherLanceWinsAndLevelLancesParry) {
  struct Case {
    int dy;  // player's row minus the enemy's
    const char* outcome;
  };
  // A negative dy puts the player's row above the enemy's: 3 rows above unseats, 3 rows below is
  // killed, and anything in between parries.
  const Case cases[] = {{-3, "unseat"}, {-2, "parry"}, {-1, "parry"}, {0, "parry"},
                        {1, "parry"},   {2, "parry"},  {3, "killed"}};
  for (const Case& c : cases) {
    Game.Lives[0] = 3;
    Game.Scores[0] = 0;
    Obj* enemy = Enemy();
    Place(0, kBesideX, static_cast<float>(kEnemyY + c.dy));
    int sounds = 0;
    Clash clash = Meet(enemy, &sounds);
    // unseated is tested first, and killed == 0 means player 0 died; any other result counts as a
    // parry.
    std::string outcome = clash.unseated ? "unseat" : clash.killed == 0 ? "killed" : "parry";
    EXPECT_EQ(outcome, c.outcome) << "rows apart " << c.dy;
    if (outcome == "parry") {
      EXPECT_EQ(sounds, 1) << "rows apart " << c.dy;
      // HC2 is the contact latch: it is set by a parry and holds off further parries while the
      // contact lasts.
      EXPECT_EQ(enemy->HC2, 1);
      if (c.dy == 0) {
        // Met by its right edge alone (higher or lower, its top or bottom
        // edge touches too, and those parries do not turn it).
        EXPECT_EQ(enemy->D, 0) << "it turns away from the player's lance";
        EXPECT_EQ(enemy->F, 11);
      }
    } else if (outcome == "unseat") {
      EXPECT_EQ(Game.Scores[0], 500);
      EXPECT_EQ(CountObjects(Obj::kEnemyRider), 0);
    } else {
      EXPECT_EQ(Game.Lives[0], 2);
      EXPECT_EQ(CountObjects(Obj::kEnemyRider), 1);
    }
    // The list is cleared so that the next case meets only its own new enemy.
    Objects.ObjList.Clear();
  }
}

TEST_F(ClashTest, TheCentreOfTheRiderKillsWhateverTheHeights) {
  for (int dy : {-10, -3, 0, 3, 10}) {
    Game.Lives[0] = 3;
    Obj* enemy = Enemy();
    // At the enemy's own x, the rider overlaps its centre, and that kills whatever dy is, from 10
    // rows above to 10 below.
    Place(0, kEnemyX, static_cast<float>(kEnemyY + dy));
    EXPECT_EQ(Meet(enemy).killed, 0) << "rows apart " << dy;
    EXPECT_EQ(Game.Lives[0], 2);
    RemoveObj(enemy);
  }
}

TEST_F(ClashTest, OneParryPerContactReArmedAfterAFrameApart) {
  Obj* enemy = Enemy();
  // Moving left at -1.2, the parry reverses the speed to +1.2.
  Place(0, kBesideX, kEnemyY, -1.2f);
  int sounds = 0;
  Clash first = Meet(enemy, &sounds);
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(first.thrownBack, 0);
  EXPECT_FLOAT_EQ(Rider.I[0], 1.2f) << "thrown back the way it came";
  for (int frame = 0; frame < 3; ++frame) {
    Meet(enemy, &sounds);
    EXPECT_EQ(sounds, 0) << "the contact goes on";
    EXPECT_EQ(enemy->HC2, 1);
  }
  // One frame out of contact is enough to clear the latch to 0.
  Place(0, 500, kEnemyY);  // apart for one frame
  Meet(enemy, &sounds);
  EXPECT_EQ(enemy->HC2, 0);
  Place(0, kBesideX, kEnemyY);
  Meet(enemy, &sounds);
  EXPECT_EQ(sounds, 1) << "a new contact parries again";
}

TEST_F(ClashTest, WhenBothPlayersTouchOnlyPlayerOnesContactCounts) {
  Game.TwoPlayers = 1;
  Obj* enemy = Enemy(1);
  // Both players are placed 3 rows above, where each alone would unseat; only player 0 scores, and
  // 1000 is the value of rank 1.
  for (int p : {0, 1}) Place(p, kBesideX, kEnemyY - 3);
  Clash clash = Meet(enemy);
  EXPECT_TRUE(clash.unseated);
  EXPECT_EQ(Game.Scores[0], 1000);
  EXPECT_EQ(Game.Scores[1], 0);
}

TEST_F(ClashTest, ARiderOnThePadIsNeverHitAndClearsTheLatch) {
  for (int state : {1, 2, 3}) {
    Obj* enemy = Enemy();
    // The latch is set beforehand to show that a rider on the pad clears it.
    enemy->HC2 = 1;
    Game.Lives[0] = 3;
    Place(0, kEnemyX, kEnemyY);  // right in its centre
    Spawn.RespawnState[0] = state;
    Clash clash = Meet(enemy);
    EXPECT_EQ(clash.killed, -1) << "respawn state " << state;
    EXPECT_EQ(enemy->HC2, 0);
    EXPECT_EQ(Game.Lives[0], 3);
    RemoveObj(enemy);
  }
}

TEST_F(ClashTest, AnUnseatedRiderLeavesAnEggThatHatchesOneRankHigher) {
  struct Case {
    int rank, points, eggRank;
  };
  // The points rise by 500 for each rank, and the egg's rank is one higher but stops at 2, so
  // ranks 1 and 2 both leave a rank 2 egg.
  for (const Case& c : {Case{0, 500, 1}, Case{1, 1000, 2}, Case{2, 1500, 2}}) {
    Game.Scores[0] = 0;
    Obj* enemy = Enemy(c.rank, 0);
    // The enemy's S, cast to int, is expected to come back as the egg's HC.
    int identity = static_cast<int>(enemy->S);
    Place(0, kBesideX, kEnemyY - 10);
    Rider.YI[0] = 1.5f;
    int parts = Particles.PartCount;
    ASSERT_TRUE(Meet(enemy).unseated);
    EXPECT_EQ(Game.Scores[0], c.points);
    EXPECT_EQ(Particles.PartCount, parts + 11) << "a burst and ten sparks";
    Obj* egg = CurrentObject();
    ASSERT_EQ(egg->ID, Obj::kEgg);
    EXPECT_EQ(egg->HC2, c.eggRank) << "rank " << c.rank;
    EXPECT_EQ(egg->HC, identity);
    EXPECT_EQ(egg->D, 0) << "rolling on the rider's way";
    // The egg sits at the enemy's top-left plus 4 and 8, each scaled and truncated.
    EXPECT_FLOAT_EQ(egg->X, kEnemyX + Trunc(4 * ScaleX));
    EXPECT_FLOAT_EQ(egg->Y, kEnemyY + Trunc(8 * ScaleY));
    RemoveObj(egg);
  }
  // Coming down on an enemy's head bounces the winner up.
  Obj* enemy = Enemy();
  // At the enemy's own x and 40 rows above while falling at 1.5, the winner is bounced up with its
  // fall speed negated to -1.5.
  Place(0, kEnemyX, kEnemyY - 40);
  Rider.YI[0] = 1.5f;
  ASSERT_TRUE(Meet(enemy).unseated);
  EXPECT_FLOAT_EQ(Rider.YI[0], -1.5f);
}

TEST_F(ClashTest, DeathTakesALifeOrThePlayerAndMaybeTheGame) {
  struct Case {
    int two, lives, partnerOut;
    bool out, over;
  };
  const Case cases[] = {
      {0, 2, 0, false, false},
      {0, 0, 0, true, true},   // the last life of a one-player game
      {1, 0, 0, true, false},  // the partner plays on
      {1, 0, 1, true, true},   // both out
  };
  for (const Case& c : cases) {
    StartQuietGame();
    Game.TwoPlayers = c.two;
    Game.Lives[0] = c.lives;
    Game.PlayerOut[1] = c.partnerOut;
    Place(0, 200, 200);
    // A pterodactyl and a fire spark are in the list so the checks below can see the death remove
    // the one and put out the other.
    Objects.ObjList.Append(Obj::Create(0, 50, 0, Obj::kPter, 0, 0));
    Obj* spark = Obj::Create(0, 80, 0, Obj::kFireSpark, 0, 0);
    Objects.ObjList.Append(spark);
    // The spark's sound is played before counting, so only the death sound is counted.
    PlayEvents();  // the spark's own sound
    int parts = Particles.PartCount;
    int sounds = plat::ChannelsAllocated();
    KillPlayer(0, 0);
    PlayEvents();
    EXPECT_EQ(plat::ChannelsAllocated() - sounds, 1) << "the death sound";
    EXPECT_EQ(Particles.PartCount, parts + 11) << "a burst and ten sparks";
    EXPECT_EQ(Game.Lives[0], c.out ? 0 : c.lives - 1);
    EXPECT_EQ(Game.PlayerOut[0], c.out ? 1 : 0);
    // A case with over set expects Waves.Wave to reach 999; in every other case it must not.
    EXPECT_EQ(Waves.Wave == 999, c.over) << "lives " << c.lives << ", two players " << c.two;
    EXPECT_EQ(Spawn.RespawnState[0], c.out ? 0 : 1);
    EXPECT_EQ(Rider.X[0], -1000);
    EXPECT_EQ(Rider.F[0], 19);
    for (Obj& o : Objects.ObjList.Each()) EXPECT_NE(o.ID, Obj::kPter) << "the pterodactyl leaves";
    EXPECT_EQ(spark->A, 2) << "fire sparks die out";
    // Dead already: a second death does nothing.
    if (!c.out) {
      int lives = Game.Lives[0];
      KillPlayer(0, 0);
      EXPECT_EQ(Game.Lives[0], lives);
    }
  }
}
