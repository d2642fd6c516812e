// Name entry: six letters picked on a grid, then "END" files the score and
// "UPLOAD" also sends it to the score board.
#include <string>

#include "common/flow.h"
#include "common/settings.h"
#include "common/sound.h"
#include "common/units.h"
#include "persist/hiscore.h"
#include "persist/netboard.h"
#include "platform/platform.h"
#include "present/axis.h"
#include "present/decor.h"
#include "present/text.h"
#include "shell/screens.h"
#include "world/game.h"
#include "world/sound.h"

namespace {

// The grid: seven letters a row from x 94, 64 pixels apart; four rows from
// y 119. "END" takes the sixth cell of the last row and "UPLOAD" sits below it.
constexpr int kLeft = 94, kRight = 478, kTop = 119, kPitch = 64;
constexpr int kEndX = 414, kEndY = 311, kUploadY = 343;
constexpr size_t kNameLength = 6;

bool OnEnd() {
  return Flow.SelX == kEndX && Flow.SelY == kEndY;
}

bool OnUpload() {
  return Flow.SelX == kEndX && Flow.SelY == kUploadY;
}

void ToEnd() {
  Flow.SelX = kEndX;
  Flow.SelY = kEndY;
}

void StartEntry(int player) {
  Flow.MenuPlayer = player;
  Flow.SelX = kLeft;
  Flow.SelY = kTop;
  Flow.EntryName.clear();
}

void Upload(int player, const std::string& name) {
  if (Settings.SfxVolume > 0) {
    UploadChannel = plat::PlaySound(SndRespawn.get(), UploadChannel);
    plat::SetChannelVolume(UploadChannel, Settings.SfxVolume * 0.1f);
  }
  std::string six = name.substr(0, kNameLength);
  six.resize(kNameLength, ' ');
  // A recording played back sends nothing anywhere.
  if (Flow.Playback == 0)
    SubmitNetScore(std::to_string(Game.Scores[player]) + " " + six, KeepWaiting);
  plat::StopChannel(UploadChannel);
}

// Files the name of the player being served; player 2 follows player 1 when
// the table, with player 1's row in it, still has room for player 2's score.
void FileName(const std::string& name) {
  int p = Flow.MenuPlayer;
  bool upload = OnUpload();
  if (p == 0) {
    // A score the files refused marks no row: another player's is there.
    if (!InsertHiScore(name, Game.Scores[0], 0)) Flow.HiMarkA = -1;
    LoadHiScores();
    int rank = 0;
    if (Game.TwoPlayers == 1 && Game.Scores[1] > HiTable.HiScores[9]) {
      rank = Flow.HiMarkB = Flow.EntryRank = HiRankOf(Game.Scores[1]);
    }
    if (rank != 0) {
      StartEntry(1);
      // Player 2's row goes in above player 1's, pushing it down.
      if (Flow.HiMarkB <= Flow.HiMarkA) Flow.HiMarkA += 1;
    } else {
      Flow.HiMarkB = -1;
      Flow.MenuScreen = 4;
    }
  } else {
    Flow.EntryRank = HiRankOf(Game.Scores[1]);
    Flow.HiMarkB = Flow.EntryRank != 0 ? Flow.EntryRank : -1;
    if (!InsertHiScore(name, Game.Scores[1], 1)) {
      // Player 1's row stays where it was.
      if (Flow.HiMarkB > 0 && Flow.HiMarkB < Flow.HiMarkA) Flow.HiMarkA -= 1;
      Flow.HiMarkB = -1;
    }
    LoadHiScores();
    Flow.MenuScreen = 4;
  }
  if (upload) Upload(p, name);
}

}  // namespace

void DrawNameEntry() {
  DrawChampionFrame();
  plat::SetColor(252, 252, 252);
  DrawFontText(
      std::string("Enter thy name, ") + (Flow.MenuPlayer == 1 ? "Player 2" : "Player 1") + "!", -1,
      68);
  OnEnd() ? plat::SetColor(251, 252, 134) : plat::SetColor(252, 252, 252);
  DrawFontText("END", kEndX, kEndY);
  OnUpload() ? plat::SetColor(251, 252, 134) : plat::SetColor(252, 252, 252);
  DrawFontText("UPLOAD", kEndX, kUploadY);

  plat::SetColor(252, 252, 252);
  DrawFontText(Flow.EntryName, -1, 361);
  int score = Game.Scores[Flow.MenuPlayer == 1 ? 1 : 0];
  DrawFontText("#" + std::to_string(Flow.EntryRank) + " Score: " + ScoreText(score), -1, 393);

  for (int i = 0; i < 26; ++i) {
    int x = kLeft + kPitch * (i % 7), y = kTop + kPitch * (i / 7);
    bool chosen = x == Flow.SelX && y == Flow.SelY;
    if (chosen) Flow.EntryLetter = 'A' + i;
    chosen ? plat::SetColor(251, 255, 134) : plat::SetColor(252, 252, 252);
    DrawFontText(std::string(1, static_cast<char>('A' + i)), x, y);
  }

  if (!OnEnd() && !OnUpload()) {
    static const TAxis kAxis;
    plat::SetScale(ScaleX * 0.5f, ScaleY * 0.5f);
    // A ring tipped back 45 degrees, spinning about its own centre.
    plat::Matrix4 turn = plat::Matrix4::Translate(0, 0, -6) * plat::Matrix4::Rotate(45, 1, 0, 0) *
                         plat::Matrix4::Rotate(1.2 * Flow.AxisAngle, 0, 0, 1);
    kAxis.Draw(turn, 9.25f, Flow.SelX + 6, Flow.SelY + 7);
    plat::SetScale(ScaleX, ScaleY);
    plat::SetColor(255, 255, 255);
    Flow.AxisAngle += 1;
  }
  plat::SetColor(255, 255, 255);
}

void NameEntryMove(Move move, int player) {
  if (player != Flow.MenuPlayer) return;
  switch (move) {
    case Move::Up:
      if (Flow.SelY > kTop) Flow.SelY = Flow.SelY == kUploadY ? kEndY : Flow.SelY - kPitch;
      break;
    case Move::Down:
      if (Flow.SelX == kRight && Flow.SelY == kEndY - kPitch) {
        ToEnd();
      } else if (OnEnd()) {
        Flow.SelY = kUploadY;
      } else if (Flow.SelY < kEndY) {
        Flow.SelY += kPitch;
      }
      break;
    case Move::Left:
      if (!OnUpload() && Flow.SelX > kLeft) Flow.SelX -= kPitch;
      break;
    case Move::Right:
      if (!OnEnd() && !OnUpload() && Flow.SelX < kRight) Flow.SelX += kPitch;
      break;
    default:
      break;
  }
}

void NameEntryBack() {
  if (!Flow.EntryName.empty()) {
    Flow.EntryName.pop_back();
    PlaySfx(SndBump);
  }
  FlushInput();
}

void NameEntryConfirm(int player) {
  if (player != Flow.MenuPlayer) return;
  if (!OnEnd() && !OnUpload()) {
    if (Flow.EntryName.size() < kNameLength) {
      Flow.EntryName += static_cast<char>(Flow.EntryLetter);
    }
    if (Flow.EntryName.size() >= kNameLength) ToEnd();
    FlushInput();
    PlaySfx(SndEgg2);
    return;
  }
  std::string name = Flow.EntryName.empty() ? "VEXLAN" : Flow.EntryName;
  FlushInput();
  FileName(name);
  FlushInput();
  PlaySfx(SndEgg2);
}
