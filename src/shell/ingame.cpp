#include "shell/ingame.h"

#include "common/flow.h"
#include "persist/hiscore.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "present/decor.h"
#include "present/present.h"
#include "rules/game.h"
#include "world/events.h"
#include "world/game.h"
#include "world/input.h"

namespace {

// The front end from the next frame, the hidden mode and practice over.
void LeaveGame() {
  Flow.CheatInput.clear();
  Flow.CheatOn = 0;
  Flow.PracticeOn = 0;
  Flow.MenuCursor = 0;
  Flow.ReturnGuard = 1;
  Flow.InMenu = 1;
}

}  // namespace

void GameOverHandOff() {
  LoadHiScores();

  int tenth = HiTable.HiScores[9];
  int(&qualify)[2] = HiTable.HiQualify;
  qualify[0] = Game.Scores[0] > tenth ? 1 : 0;
  qualify[1] = qualify[0] == 0 && Game.TwoPlayers == 1 && Game.Scores[1] > tenth ? 1 : 0;
  Flow.MenuCursor = 0;

  // A game with the hidden mode or in practice files nothing.
  if (Flow.CheatOn == 1 || Flow.PracticeOn == 1) qualify[0] = qualify[1] = 0;
  if (qualify[0] == 0 && qualify[1] == 0) {
    Flow.HiMarkA = Flow.HiMarkB = -1;
  } else {
    int p = qualify[0] == 1 ? 0 : 1;
    // Player 2's entry would push player 1 out of the last row: player 1
    // gives up the entry.
    if (Game.TwoPlayers == 1 && HiRankOf(Game.Scores[0]) == 10 && HiRankOf(Game.Scores[1]) != 0 &&
        Game.Scores[0] < Game.Scores[1]) {
      qualify[0] = 0;
      p = 1;
    }
    Flow.MenuPlayer = p;
    int rank = HiRankOf(Game.Scores[p]);
    Flow.EntryRank = rank;
    Flow.HiMarkA = rank;
    Flow.MenuScreen = 5;
    Flow.SelX = 94;
    Flow.SelY = 119;
    Flow.EntryLetter = 'A';  // the letter there, for a confirm before the first draw
    Flow.EntryName.clear();
    RestartChampionFrame();
  }

  LeaveGame();
}

void AbandonGame() {
  EndGame();
  Flow.MenuScreen = 0;
  Flow.HiMarkA = Flow.HiMarkB = -1;
  LeaveGame();
}

void InGameFrame(const FrameInput& input) {
  bool going = StepGame(input);
  // The keyboard drops what the step dropped, the keys no control is bound
  // to among them.
  if (EventsHold(Event::kFlushKeys)) {
    plat::FlushKeys();
    plat::FlushJoy();
  }
  if (!going) GameOverHandOff();
  PlayEvents();
  if (!plat::DrawingSkipped()) DrawGame();
  AdvanceLooks();
}
