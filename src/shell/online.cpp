#include "shell/online.h"

#include <cstdio>
#include <memory>
#include <random>

#include "common/flow.h"
#include "common/settings.h"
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

online::Hello ThisMachine(bool host) {
  online::Hello hello;
  hello.host = host;
  hello.version = VEXLAN_VERSION;
  hello.rules = RulesDigest();
  hello.pictures = CollisionPicturesDigest();
  hello.graphicsSet = static_cast<uint8_t>(Settings.GfxSet == 1 ? 1 : 0);
  return hello;
}

void DrawLines(const std::string (&lines)[3]) {
  BeginFrame();
  plat::DrawImage(TitleImage.get(), 0, 0, 0);
  plat::SetColor(252, 252, 252);
  for (int i = 0; i < 3; ++i) DrawFontText(lines[i], -1, Trunc(ScaleY * (89 + 20 * i)));
  plat::SetColor(122, 213, 241);
  DrawFontText("Esc: back to the title", -1, Trunc(ScaleY * 169));
  plat::SetColor(255, 255, 255);
}

// A line may be longer than the screen is wide: it is split at a space.
void SplitLine(const std::string& line, std::string& first, std::string& second) {
  constexpr size_t kWidth = 34;
  first = line;
  second.clear();
  if (line.size() <= kWidth) return;
  size_t at = line.rfind(' ', kWidth);
  if (at == std::string::npos) at = kWidth;
  first = line.substr(0, at);
  second = line.substr(line[at] == ' ' ? at + 1 : at);
}

// The line stays up until a key, a button or a while; false when the
// window was closed.
bool ShowNotice(const std::string& line) {
  std::fprintf(stderr, "vexlan: online: %s\n", line.c_str());
  FlushInput();
  std::string lines[3] = {"The online game is over"};
  SplitLine(line, lines[1], lines[2]);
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
  std::string waiting[3];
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
      std::fprintf(stderr, "vexlan: online: playing as player %d, input delay %d frames\n",
                   session.LocalPlayer() + 1, session.InputDelay());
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
