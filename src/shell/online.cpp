#include "shell/online.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "common/flow.h"
#include "common/settings.h"
#include "common/sound.h"
#include "common/units.h"
#include "online/session.h"
#include "persist/bindings.h"
#include "persist/hotkeys.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "present/message.h"
#include "present/present.h"
#include "present/text.h"
#include "shell/ingame.h"
#include "shell/pause.h"
#include "shell/replay.h"
#include "shell/screens.h"
#include "shell/selfcheck.h"
#include "shell/shell.h"
#include "world/events.h"
#include "world/game.h"
#include "world/graphics.h"

namespace {

// After the game is over, the longest the partner is waited for to see the
// end too.
constexpr int kLingerMs = 2000;
// How long a line saying why the session ended stays up unless a key goes.
constexpr int kNoticeMs = 8000;

// Where the game's input delay came from, for the player's terminal.
std::string DelayOrigin(int named, const online::Session& session) {
  int partner = session.PartnerDelay();
  if (named >= 0 && partner >= 0) {
    return "you named " + std::to_string(named) + ", the partner " + std::to_string(partner) +
           ": the larger counts";
  }
  if (partner >= 0) return "named by the partner";
  if (named >= 0) return "as you named it";
  return "chosen from the round trip";
}

// Lines on the title picture, one under another, each within the screen's
// width (a longer one is wrapped at its spaces), at most four.
void DrawLines(const std::vector<std::string>& lines) {
  // 32 glyphs of trunc(8 x ScaleX) pixels fit the 588 of the screen.
  constexpr size_t kWidth = 32;
  constexpr size_t kMostRows = 4;
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    // A line may carry a host's name or a partner's version.
    std::string rest = Drawable(line);
    do {
      size_t at = rest.size() <= kWidth ? rest.size() : rest.rfind(' ', kWidth);
      if (at == std::string::npos || at == 0) at = kWidth;
      rows.push_back(rest.substr(0, at));
      rest = rest.substr(std::min(rest.size(), at + (at < rest.size() && rest[at] == ' ')));
    } while (!rest.empty() && rows.size() < kMostRows);
  }
  BeginFrame();
  plat::DrawImage(TitleImage.get(), 0, 0, 0);
  plat::SetColor(252, 252, 252);
  for (size_t i = 0; i < rows.size() && i < kMostRows; ++i) {
    DrawFontText(rows[i], -1, Trunc(ScaleY * (89 + 20 * static_cast<int>(i))));
  }
  plat::SetColor(122, 213, 241);
  DrawFontText("Esc: back to the title", -1, Trunc(ScaleY * 169));
  plat::SetColor(255, 255, 255);
}

// The line stays up until a key, a button or a while; false when the
// window was closed.
bool ShowNotice(const std::string& line) {
  std::fprintf(stderr, "vexlan: online: %s\n", line.c_str());
  FlushInput();
  const std::vector<std::string> lines = {"The online game is over", line};
  int until = plat::Millisecs() + kNoticeMs;
  while (plat::Millisecs() < until) {
    TakeControls(ReadControls());
    HandleHotKeys();
    bool any = EscapePressed() || ControlActive(0, CtlFlap, 0) || ControlActive(0, CtlStart, 0) ||
               ControlActive(0, CtlBack, 0);
    if (plat::CloseRequested()) return false;
    if (any) break;
    DrawLines(lines);
    ShowFrame();
    plat::Cls();
  }
  return true;
}

// Each machine keeps its recording of a session whose games came apart.
std::string SaveRecording(const online::Session& session) {
  SessionStart start = StartedWith();
  start.seed = session.Seed();
  start.settings = EncodeSettings();
  std::string path = "online-p" + std::to_string(session.LocalPlayer() + 1) + ".vxr";
  std::string bytes = EncodeOnlineReplay(start, session.LocalPlayer(), session.ConfirmedControls(0),
                                         session.ConfirmedControls(1), session.ConfirmedDigests());
  if (!plat::WriteFileAtomic(path, bytes)) {
    ReportSaveFailure(path, "recording");
    return "; its recording could not be written";
  }
  return "; recorded in " + path;
}

// The game is over as both machines see it: the local player's score goes
// to the table (as player 1's, entered with this machine's player 1 keys).
void HandOffScore(int localPlayer) {
  int score = Game.Scores[localPlayer];
  Game.Scores[0] = score;
  Game.Scores[1] = 0;
  Game.TwoPlayers = 0;
  GameOverHandOff();
}

void BackToTitle() {
  Clock.Paused = 0;  // the title's music plays on
  Flow.InMenu = 1;
  Flow.MenuScreen = 0;
  Flow.MenuCursor = 2;
  Flow.ReturnGuard = 1;
}

}  // namespace

online::Hello ThisMachine(bool host) {
  online::Hello hello;
  hello.host = host;
  hello.version = VEXLAN_VERSION;
  hello.rules = RulesDigest();
  hello.pictures = CollisionPicturesDigest();
  hello.graphicsSet = static_cast<uint8_t>(Settings.GfxSet == 1 ? 1 : 0);
  hello.sounds = SfxLengths();
  return hello;
}

bool PlayAskedOnline() {
  if (Flow.OnlineAsk == 0) return true;
  OnlineChoice choice;
  choice.host = Flow.OnlineAsk == 1;
  Flow.OnlineAsk = 0;
  if (!choice.host) plat::SplitHostPort(Flow.OnlineAddress, choice.address, choice.port);
  if (choice.host && ThisRun.hostPort > 0) choice.port = ThisRun.hostPort;
  choice.inputDelay = ThisRun.inputDelay;
  if (PlayOnline(choice)) return true;
  SaveSettings();
  return false;
}

bool PlayOnline(const OnlineChoice& choice) {
  // Asked for on the command line, it may come straight after the title's
  // first frame; both machines must agree on every picture.
  FinishStartup();
  std::string error;
  std::unique_ptr<plat::Link> link =
      choice.host ? plat::Listen(choice.port, error) : plat::Join(choice.address, choice.port);
  if (!link) {
    bool open = ShowNotice(error);
    BackToTitle();
    FlushInput();
    return open;
  }
  std::random_device entropy;
  uint32_t seed = entropy() ^ static_cast<uint32_t>(plat::Millisecs());
  online::Session session(std::move(link), ThisMachine(choice.host), choice.inputDelay, seed,
                          [] { return static_cast<double>(plat::Millisecs()); });
  std::vector<std::string> waiting(3);
  if (choice.host) {
    waiting[0] = "Hosting on port " + std::to_string(choice.port);
    waiting[1] = "Waiting for a partner";
  } else {
    waiting[0] = "Joining";
    waiting[1] = choice.address + ":" + std::to_string(choice.port);
  }

  // The pictures stay the set the hellos spoke of.
  Flow.OnlineGame = 1;
  bool open = true, started = false;
  int overAt = 0;
  std::string notice;
  for (;;) {
    FrameInput input = ReadFrameInput();
    if (plat::CloseRequested()) {
      session.Leave();
      open = false;
      break;
    }
    if (EscapePressed()) {
      session.Leave();
      break;
    }
    BeginFrame();
    int made = session.Frame(input.controls);
    online::Session::Phase phase = session.State();
    if (phase == online::Session::Phase::kEnded) {
      notice = session.Why();
      if (session.DifferedAt() != 0) notice += SaveRecording(session);
      break;
    }
    bool playing =
        phase == online::Session::Phase::kPlaying || phase == online::Session::Phase::kOver;
    if (playing && !started) {
      started = true;
      std::fprintf(stderr, "vexlan: online: playing as player %d, input delay %d frames (%s)\n",
                   session.LocalPlayer() + 1, session.InputDelay(),
                   DelayOrigin(choice.inputDelay, session).c_str());
    }
    if (playing) {
      if (EventsHold(Event::kFlushKeys)) {
        plat::FlushKeys();
        plat::FlushJoy();
      }
      PlayEvents();
      FollowMusic();
      if (!plat::DrawingSkipped()) {
        DrawGame();
        // The pause is the session's, so that both machines keep in step:
        // it is shown but has no menu here.
        if (Clock.Paused == 1) DrawPaused(-1);
      }
      for (int i = 0; i < made; ++i) AdvanceLooks();
    } else {
      waiting[2] = phase == online::Session::Phase::kGreeting ? "Partner found: getting ready" : "";
      DrawLines(waiting);
    }
    if (phase == online::Session::Phase::kOver) {
      if (overAt == 0) overAt = plat::Millisecs();
      if (session.PartnerHasAll() || plat::Millisecs() - overAt > kLingerMs) {
        HandOffScore(session.LocalPlayer());
        ShowFrame();
        plat::Cls();
        Flow.OnlineGame = 0;
        FlushInput();
        return true;
      }
    }
    ShowFrame();
    plat::Cls();
  }
  Flow.OnlineGame = 0;
  DiscardEvents();
  if (open && !notice.empty()) open = ShowNotice(notice);
  BackToTitle();
  FlushInput();
  return open;
}
