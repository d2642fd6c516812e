// The scores and lives of both players, and the wave and game-over banners.
#include "present/hud.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/flow.h"
#include "common/settings.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/platform.h"
#include "present/particles.h"
#include "present/text.h"
#include "rules/game.h"
#include "support/arena_fixture.h"
#include "support/drawing.h"
#include "world/clock.h"
#include "world/events.h"
#include "world/game.h"
#include "world/object.h"

class HudTest : public ArenaFixture {
 protected:
  // The same lines drawn as plain text.
  struct Line {
    std::string text;
    int x, y, r, g, b;
  };
  plat::Pixmap Lines(std::initializer_list<Line> lines) {
    return DrawnAlone([&] {
      for (const Line& l : lines) {
        plat::SetColor(l.r, l.g, l.b);
        DrawFontText(l.text, l.x, l.y);
      }
    });
  }
};

TEST_F(HudTest, ScoresShowSixDigitsAndLivesAsIconsThenACountInThePlayersColours) {
  // The score's row is logical row 193 scaled to the screen; the digits and the lives share it.
  const int row = Trunc(193 * ScaleY);
  struct Case {
    int player, score, lives, set;
    const char* digits;
    std::vector<const char*> shown;  // at 9-pixel steps, kHudLivesGap after the score
    int r, g, b;
  };
  // In these cases a score of 7 pads to "000007", while 1234567 keeps all seven digits. Four lives
  // show as four icons, and 5 lives show as one icon and "=5". 250 lives show as "=99". Player 1
  // and graphics set 1 each have their own colour.
  const Case cases[] = {
      {0, 7, 4, 0, "000007", {">", ">", ">", ">"}, 252, 252, 252},
      {0, 123456, 5, 0, "123456", {">=5"}, 252, 252, 252},
      {0, 1234567, 0, 1, "1234567", {}, 240, 188, 60},
      {1, 2500, 1, 0, "002500", {"^"}, 0, 232, 216},
      {1, 2500, 250, 0, "002500", {"^=99"}, 0, 232, 216},
  };
  for (const Case& c : cases) {
    Game.Scores[c.player] = c.score;
    Game.Lives[c.player] = c.lives;
    Settings.GfxSet = c.set;
    plat::Pixmap hud = DrawnAlone([&] { DrawScore(c.player); });
    int r, g, b;
    plat::GetColor(r, g, b);
    // DrawScore must leave the colour white so later drawing is not tinted; the sum of the three
    // channels checks this.
    EXPECT_EQ(r + g + b, 3 * 255) << "white after";
    // Player 0's score starts at logical x 31, player 1's at 131.
    int x = c.player == 0 ? 31 : 131;
    plat::Pixmap text = DrawnAlone([&] {
      plat::SetColor(c.r, c.g, c.b);
      DrawFontText(c.digits, Trunc(x * ScaleX), row);
      // Each life piece starts after the digits (8 pixels each), then kHudLivesGap, then 9 pixels
      // per earlier piece. For "000007" the second icon sits at 31 + 48 + kHudLivesGap + 9.
      for (size_t i = 0; i < c.shown.size(); ++i)
        DrawFontText(c.shown[i],
                     Trunc((x + 8 * int(strlen(c.digits)) + kHudLivesGap + 9 * int(i)) * ScaleX),
                     row);
    });
    EXPECT_TRUE(hud.pixels == text.pixels) << "player " << c.player << " lives " << c.lives;
  }
  // Put the graphics set back to 0 for the tests that follow.
  Settings.GfxSet = 0;
}

TEST_F(HudTest, ScoresAndLivesNeverTouch) {
  // The widest the HUD gets: seven-digit scores and a row of icons each.
  Game.Scores[0] = Game.Scores[1] = 9999999;
  Game.Lives[0] = Game.Lives[1] = 4;
  plat::Pixmap hud = DrawnAlone([] {
    DrawScore(0);
    DrawScore(1);
  });
  // lit[x] records whether any pixel in column x has non-zero colour, ignoring the top byte.
  std::vector<bool> lit(hud.width);
  for (int x = 0; x < hud.width; ++x)
    for (int y = 0; y < hud.height; ++y) lit[x] = lit[x] || (hud.Read(x, y) & 0xffffff) != 0;
  // Between player 1's score and lives, and between those and player 2's
  // score, a gap of at least three logical pixels stays dark.
  int p0ScoreEnd = Trunc((31 + 7 * 8) * ScaleX);
  int p0Lives = Trunc((31 + 7 * 8 + kHudLivesGap) * ScaleX);
  // Seven digits take 56 pixels, then the gap, then three 9-pixel steps to the fourth icon, which
  // is 8 pixels wide.
  int p0LivesEnd = Trunc((31 + 7 * 8 + kHudLivesGap + 3 * 9 + 8) * ScaleX);
  int p1Score = Trunc(131 * ScaleX);
  for (int x = p0ScoreEnd; x < p0Lives; ++x) EXPECT_FALSE(lit[x]) << "column " << x;
  for (int x = p0LivesEnd; x < p1Score; ++x) EXPECT_FALSE(lit[x]) << "column " << x;
  // Besides staying dark, each gap must measure at least three logical pixels once scaled.
  EXPECT_GE(p0Lives - p0ScoreEnd, Trunc(3 * ScaleX));
  EXPECT_GE(p1Score - p0LivesEnd, Trunc(3 * ScaleX));
}

TEST_F(HudTest, TheWaveBannerShowsInTheSecondAndThirdSecondsOfAWave) {
  struct Case {
    int wave, cycle, since;
    std::string line, eggs;
  };
  // since is the milliseconds since the wave began, so the banner shows from 1000 to 3000
  // inclusive. Wave 10 adds an "Eggs Wave" line, and cycles 1 and 2 add one "&" per cycle.
  const Case cases[] = {
      {1, 0, 999, "", ""},
      {1, 0, 1000, "Wave 1", ""},
      {1, 0, 3000, "Wave 1", ""},
      {1, 0, 3001, "", ""},
      {10, 0, 2000, "Wave 10", "Eggs Wave"},
      {7, 2, 2000, "Wave 7&&", ""},
      {3, 1, 2000, "Wave 3&", ""},
      {3, 4, 2000, "Wave 3", ""},
  };
  for (const Case& c : cases) {
    Waves.Wave = c.wave;
    Waves.WaveCycle = c.cycle;
    Spawn.PterPresent = 1;
    // Stale values that the banner step must overwrite, so that any change shows.
    Spawn.PterTime = Hazards.HazardTime = -12345;
    Waves.WaveStartTime = GameClock() - c.since;
    plat::Pixmap banner = DrawnAlone([] { DrawWaveBanner(); });
    // Empty lines draw nothing, so a hidden banner expects a blank picture.
    plat::Pixmap text = Lines({{c.line, -1, Trunc(98 * ScaleY), 255, 255, 255},
                               {c.eggs, -1, Trunc(114 * ScaleY), 255, 255, 255}});
    EXPECT_TRUE(banner.pixels == text.pixels) << "wave " << c.wave << " at " << c.since << " ms";
    // Nothing hunts the players while the banner shows.
    EXPECT_TRUE(BannerStep());
    // A shown banner removes the pter and restarts both timers at the clock; a hidden one leaves
    // all three alone.
    bool shown = !c.line.empty();
    EXPECT_EQ(Spawn.PterPresent, shown ? 0 : 1);
    EXPECT_EQ(Spawn.PterTime == GameClock(), shown);
    EXPECT_EQ(Hazards.HazardTime == GameClock(), shown);
  }
}

TEST_F(HudTest, GameOverShowsThenHandsTheGameBackToTheFrontEnd) {
  // Wave 999 selects the game-over banner instead of a wave number.
  Waves.Wave = 999;
  Waves.WaveStartTime = GameClock() - 2000;
  plat::Pixmap banner = DrawnAlone([] { DrawWaveBanner(); });
  EXPECT_TRUE(banner.pixels ==
              Lines({{"Game Over", -1, Trunc(154 * ScaleY), 255, 255, 255}}).pixels);
  // At 2000 ms the banner is still up and the game has not yet left for the menu.
  EXPECT_EQ(Flow.InMenu, 0);

  // Leftovers in every part of the game that the hand-back must clear.
  Objects.ObjList.Append(Obj::Create(100, 100, 0, Obj::kEnemyRider, 1, 0));
  MakeParticle(50, 50, 0, Part::kBurst, 0);
  Flow.CheatOn = 1;
  Waves.CurrentSong = 3;
  // Past the 3000 ms mark, the next frame ends the game.
  Waves.WaveStartTime = GameClock() - 3001;
  Frames(1);  // the banner has shown
  EXPECT_EQ(Flow.InMenu, 1);
  EXPECT_EQ(Flow.ReturnGuard, 1);
  EXPECT_EQ(Flow.CheatOn, 0);
  EXPECT_EQ(Objects.ObjCount, 0);
  EXPECT_EQ(Objects.ObjList.Length(), 0);
  EXPECT_EQ(Particles.PartCount, 0);
  EXPECT_EQ(Waves.CurrentSong, 1) << "the title's song again";
  EXPECT_TRUE(plat::ChannelPlaying(MusicChannel));
}
