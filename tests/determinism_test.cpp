// A headless game with a seed and an input script repeats frame for frame;
// the looks' generator never steers it; and a new start-up forgets every
// value a previous game left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/flow.h"
#include "platform/platform.h"
#include "present/decor.h"
#include "shell/digest.h"
#include "shell/headless.h"
#include "support/game_folder.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/object.h"

namespace {

constexpr int kFrames = 1500;

// Take off from the title, walk right across the wrap, skid, then fly about
// flapping and steering while the enemy riders come in.
std::vector<ScriptedKey> PlayingScript() {
  std::vector<ScriptedKey> s = {{2, plat::VK_SPACE, true},  {3, plat::VK_SPACE, false},
                                {10, plat::VK_RIGHT, true}, {150, plat::VK_RIGHT, false},
                                {150, plat::VK_LEFT, true}, {175, plat::VK_LEFT, false}};
  for (int f = 200; f < kFrames; f += 23) {
    s.push_back({f, plat::VK_SPACE, true});
    s.push_back({f + 2, plat::VK_SPACE, false});
  }
  for (int f = 200; f < kFrames; f += 160) {
    s.push_back({f, plat::VK_LEFT, true});
    s.push_back({f + 70, plat::VK_LEFT, false});
    s.push_back({f + 80, plat::VK_RIGHT, true});
    s.push_back({f + 150, plat::VK_RIGHT, false});
  }
  return s;
}

// What a run went through, to be sure it really played.
struct Seen {
  bool walked = false, skidded = false, wrapped = false, flew = false, jousted = false;
};

struct Playthrough {
  std::vector<uint64_t> game, full;
  Seen seen;
};

Playthrough Play(uint32_t seed, uint32_t cosmeticSeed = 0) {
  HeadlessGame game(seed, 1000, cosmeticSeed);
  plat::SkipDrawing(true);  // no rule reads the screen
  std::vector<ScriptedKey> script = PlayingScript();
  Playthrough run;
  for (int f = 0; f < kFrames; ++f) {
    float x = Rider.X[0];
    EXPECT_TRUE(game.RunScript(script, 1));
    run.game.push_back(GameDigest());
    run.full.push_back(FullDigest());
    Seen& s = run.seen;
    s.walked |= Rider.Flap[0] == 0 && Rider.I[0] != 0;
    s.skidded |= Rider.Skid[0] == 1;
    s.wrapped |= (x > 500 && Rider.X[0] < 0) || (x < 0 && Rider.X[0] > 500);
    s.flew |= Rider.Flap[0] == 1;
    s.jousted |= Game.Scores[0] > 0 || Game.Lives[0] < 4;
  }
  return run;
}

// The first frame where two runs part, or -1.
int FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return static_cast<int>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

}  // namespace

class Determinism : public ::testing::Test {
 protected:
  ScratchGameFolder folder_;
};

TEST_F(Determinism, TheSameSeedAndScriptGiveTheSameGameOnEveryFrame) {
  Playthrough first = Play(11);
  const Seen& s = first.seen;
  ASSERT_TRUE(s.walked && s.skidded && s.wrapped && s.flew && s.jousted)
      << "walked " << s.walked << " skidded " << s.skidded << " wrapped " << s.wrapped << " flew "
      << s.flew << " jousted " << s.jousted;
  Playthrough second = Play(11);
  EXPECT_EQ(FirstDifference(first.full, second.full), -1);
  // And another seed is another game.
  EXPECT_NE(FirstDifference(first.game, Play(12).game), -1);
}

TEST_F(Determinism, TheLooksGeneratorNeverSteersTheGame) {
  Playthrough plain = Play(11, 1);
  Playthrough otherLooks = Play(11, 2);
  EXPECT_EQ(FirstDifference(plain.game, otherLooks.game), -1);
  EXPECT_NE(FirstDifference(plain.full, otherLooks.full), -1) << "the looks did change";
}

TEST_F(Determinism, AFreshStartUpAfterADirtyGameRunsLikeACleanOne) {
  Playthrough clean = Play(11);
  {
    // Another game, left in a state nothing of which may reach the next one.
    HeadlessGame dirty(99);
    std::vector<ScriptedKey> keys = {{1, plat::VK_RETURN, true}, {2, plat::VK_RETURN, false}};
    dirty.RunScript(keys, 400);
    Game.TwoPlayers = 1;
    Game.Scores[1] = 12345;
    Flow.DebugMode = 1;
    Flow.CrtLevel = 4;
    Decor.ChampFrame = 5;
    Decor.BorderPhase = 6;
    Arena.WorldFrame = 9;
    Arena.ShakeCount = 3;
    Waves.Wave = 17;
    Spawn.RespawnState[1] = 2;
    Rider.F[1] = 12;
    Objects.RiderSeq = 77;
    Objects.ObjList.Append(Obj::Create(100, 100, 2, Obj::kEnemyRider, 1, 0));
  }
  Playthrough again = Play(11);
  EXPECT_EQ(FirstDifference(clean.full, again.full), -1);
}
