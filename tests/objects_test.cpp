// The object record: what each kind starts with, the two render passes, the
// warp flash, and the count of live objects.
#include <gtest/gtest.h>

#include "actors/kinds.h"
#include "common/units.h"
#include "platform/audio.h"
#include "present/particles.h"
#include "present/present.h"
#include "support/arena_fixture.h"
#include "world/game.h"
#include "world/object.h"
#include "world/sound.h"

class ObjectTest : public ArenaFixture {
 protected:
  // Same compares only the fields listed here, so a pass that changes any other member, such as SC
  // or Targ, counts as unchanged in the pass test below.
  static bool Same(const Obj& a, const Obj& b) {
    return a.X == b.X && a.Y == b.Y && a.A == b.A && a.R == b.R && a.S == b.S && a.Alp == b.Alp &&
           a.D == b.D && a.HC == b.HC && a.HC2 == b.HC2 && a.C2 == b.C2 && a.S2 == b.S2 &&
           a.T == b.T && a.F == b.F && a.YI == b.YI && a.XI == b.XI;
  }
};

TEST_F(ObjectTest, EnemyRidersStartMaterialisingOrActiveWithTheirOwnIdentity) {
  struct Case {
    int d;
    int a, dir, frame;
    float r;
  };
  // Each case maps a value of d to the starting state. A d of 0 gives A 0, D 0 and F 0. A d of 1
  // gives A 1. A d of 2 gives A 1, D 1 and F 5. R is 1 every time.
  const Case cases[] = {{0, 0, 0, 0, 1}, {1, 1, 0, 0, 1}, {2, 1, 1, 5, 1}};
  for (const Case& c : cases) {
    // RiderSeq is read before Create because Create hands that value to the rider as S and then
    // raises it by one.
    int seq = Objects.RiderSeq;
    Obj* o = Obj::Create(100, 200, 1, Obj::kEnemyRider, c.d, 0);
    EXPECT_EQ(o->A, c.a) << "d " << c.d;
    EXPECT_EQ(o->D, c.dir) << "d " << c.d;
    EXPECT_EQ(o->F, c.frame) << "d " << c.d;
    EXPECT_EQ(o->R, c.r);
    EXPECT_EQ(o->C2, 1);
    EXPECT_EQ(o->S, seq) << "identity";
    EXPECT_EQ(Objects.RiderSeq, seq + 1);
    EXPECT_NE(o->SC, NoChannel) << "its own silent channel";
    EXPECT_FALSE(ChannelPlaying(o->SC));
    // Create also leaves the new object as the current one.
    EXPECT_EQ(CurrentObject(), o);
  }
}

TEST_F(ObjectTest, HuntersAndShadowsChaseEitherPlayerOnlyInATwoPlayerGame) {
  for (int two : {0, 1}) {
    Game.TwoPlayers = two;
    bool chased[2] = {false, false};
    // Forty rounds let the random choice of target reach each player. Ranks 1 and 2 may chase
    // index 1 only when TwoPlayers is set, and rank 0 always gets Targ 0.
    for (int i = 0; i < 40; ++i) {
      for (int rank : {1, 2}) chased[Obj::Create(0, 0, rank, Obj::kEnemyRider, 0, 0)->Targ] = true;
      EXPECT_EQ(Obj::Create(0, 0, 0, Obj::kEnemyRider, 0, 0)->Targ, 0) << "bounders chase nobody";
    }
    EXPECT_TRUE(chased[0]);
    EXPECT_EQ(chased[1], two == 1);
  }
}

TEST_F(ObjectTest, RiderlessMountsEnterFromTheSideTheyAreSentFrom) {
  struct Case {
    int side;
    float x;
    int frame;
  };
  // Side 0 puts X at 588 with frame 9, and side 1 puts it at -(16 * ScaleX) with frame 11. Any
  // other side, like 5, keeps X at 300 with frame 0.
  const Case cases[] = {{0, 588, 9}, {1, -(16 * ScaleX), 11}, {5, 300, 0}};
  for (const Case& c : cases) {
    Obj* o = Obj::Create(300, 250.7f, c.side, Obj::kMount, 4, 2);
    EXPECT_FLOAT_EQ(o->X, c.x) << "side " << c.side;
    EXPECT_EQ(o->F, c.frame) << "side " << c.side;
    // Y is taken whole, then 24 is removed: 250.7 becomes 250, then 226. S2 keeps the exact 250.7.
    EXPECT_EQ(o->Y, 250 - 24);
    EXPECT_EQ(o->S, 300) << "it heads for the hatchling";
    EXPECT_FLOAT_EQ(o->S2, 250.7f);
    EXPECT_EQ(o->HC, 4);
    EXPECT_EQ(o->HC2, 2);
  }
}

TEST_F(ObjectTest, LaidEggsGetAHatchDelayDroppedOnesDoNot) {
  for (int i = 0; i < 20; ++i) {
    // A side of -1 marks a laid egg, which gets a C2 from 13000 to 15000 and a D of -1. Side 1
    // gives a dropped egg with C2 0, linked through HC.
    Obj* laid = Obj::Create(10, 10, -1, Obj::kEgg, 3, 1);
    EXPECT_GE(laid->C2, 13000);
    EXPECT_LE(laid->C2, 15000);
    EXPECT_EQ(laid->D, -1);
    Obj* dropped = Obj::Create(10, 10, 1, Obj::kEgg, 12, 2);
    EXPECT_EQ(dropped->C2, 0);
    EXPECT_EQ(dropped->HC, 12) << "linked to the rider that dropped it";
    EXPECT_FLOAT_EQ(dropped->S2, -0.75f) << "still in its first flight";
  }
}

TEST_F(ObjectTest, EachPassMovesOnlyItsOwnKinds) {
  // Pass 0 is for riders, eggs and the pterodactyl; pass 1 for the rest.
  for (int kind = 1; kind <= 11; ++kind) {
    for (int mode : {0, 1}) {
      // own holds for kinds 2, 4 and 7 in pass 0 and for every other kind in pass 1. Only objects
      // not in their own pass are checked, and they must stay unchanged.
      bool own = (kind == 2 || kind == 4 || kind == 7) == (mode == 0);
      Obj* o = Obj::Create(200, 100, 0, kind, 0, 0);
      Objects.ObjList.Append(o);
      Obj before = *o;
      // The particle and object counts also catch effects outside the object itself.
      int parts = Particles.PartCount, objs = Objects.ObjCount;
      UpdateObject(*o, mode);
      PlayEvents();
      bool changed = !Same(before, *o) || Particles.PartCount != parts || Objects.ObjCount != objs;
      if (!own) {
        EXPECT_FALSE(changed) << "kind " << kind << " in pass " << mode;
      }
      RemoveObj(o);
    }
  }
  // And the two that act at once in their own pass.
  Obj* rider = Obj::Create(200, 100, 0, Obj::kEnemyRider, 0, 0);
  Objects.ObjList.Append(rider);
  // Moving T back by 100 lets the first pass-0 update act at once, so R goes from 1 to 2.
  rider->T -= 100;
  UpdateObject(*rider, 0);
  PlayEvents();
  EXPECT_EQ(rider->R, 2) << "materialising";
  Obj* flash = Obj::Create(200, 100, 0, Obj::kWarpFlash, 0, 0);
  Objects.ObjList.Append(flash);
  UpdateObject(*flash, 1);
  PlayEvents();
  EXPECT_FLOAT_EQ(flash->Alp, 0.02f);
}

TEST_F(ObjectTest, AWarpFlashBrightensSheddingDotsThenFadesAway) {
  struct Case {
    float alp;
    int brightening;  // frames with a dot before it fades
  };
  // From 0 the flash sheds 26 dots and then fades over 0.5/0.02 = 25 frames, about 51 in all. From
  // 0.9 it sheds 1 dot and fades over 45 frames.
  for (const Case& c : {Case{0, 26}, Case{0.5f, 1}, Case{0.9f, 1}}) {
    Obj* flash = Obj::Create(200, 100, 0, Obj::kWarpFlash, 0, 0);
    flash->Alp = c.alp;
    Objects.ObjList.Append(flash);
    int dots = 0, frames = 0;
    // The 200-frame cap ends the loop even if the flash never removes itself.
    while (Objects.ObjList.Length() > 0 && frames < 200) {
      int before = Particles.PartCount;
      for (Obj& o : Objects.ObjList.Each()) {
        UpdateObject(o, 1);
        PlayEvents();
      }
      dots += Particles.PartCount - before;
      ++frames;
    }
    EXPECT_EQ(dots, c.brightening) << "from alpha " << c.alp;
    // Then it fades from its brightest by 0.02 a frame.
    float brightest = c.alp > 0.5f ? c.alp : 0.5f;
    EXPECT_NEAR(frames, c.brightening + brightest / 0.02f, 2) << "from alpha " << c.alp;
    // Particles removed as the flash fades must leave PartCount equal to the list's length.
    EXPECT_EQ(Particles.PartCount, Particles.PartList.Length());
  }
}

TEST_F(ObjectTest, TheCountFollowsEveryObjectMadeAndRemoved) {
  EXPECT_EQ(Objects.ObjCount, 0);
  Obj* a = Obj::Create(0, 0, 0, Obj::kEgg, 0, 1);
  Obj* b = Obj::Create(0, 0, 0, Obj::kRock, 0, 0);
  Objects.ObjList.Append(a);
  Objects.ObjList.Append(b);
  EXPECT_EQ(Objects.ObjCount, 2);
  for (Obj& o : Objects.ObjList.Each()) {
    RemoveObj(&o);
    // The count must end at 0 with b removed ahead of the walk and possibly again. So a repeated
    // removal may not lower the count twice.
    RemoveObj(b);  // one ahead, and then twice
  }
  EXPECT_EQ(Objects.ObjCount, 0);
  EXPECT_EQ(Objects.ObjList.Length(), 0);
}
