#include "shell/shell.h"

#include "actors/flight.h"
#include "common/flow.h"
#include "common/looks.h"
#include "common/sound.h"
#include "common/units.h"
#include "persist/bindings.h"
#include "persist/colours.h"
#include "persist/hiscore.h"
#include "persist/hotkeys.h"
#include "persist/netboard.h"
#include "persist/settings.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "present/decor.h"
#include "present/message.h"
#include "present/particles.h"
#include "present/present.h"
#include "present/stars.h"
#include "present/text.h"
#include "rules/game.h"
#include "shell/controls_screen.h"
#include "shell/frontend.h"
#include "shell/ingame.h"
#include "shell/pause.h"
#include "shell/screens.h"
#include "world/clock.h"
#include "world/controls.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/input.h"
#include "world/random.h"
#include "world/sound.h"
#include "world/stage.h"

namespace {

SessionStart gStart;  // what this session started from
// Start-up showed the title with its own pictures and left the rest, and
// whether the title has shown since.
bool gRestPending = false, gTitleShown = false;

// Every subsystem's state, each back to its start values in one assignment:
// nothing a first game left behind reaches the next start-up.
void (*const kStateResets[])() = {
    [] { TheGame = GameValue{}; },
    [] { Flow = FlowState{}; },
    [] { Settings = SettingsState{}; },
    [] { Controls = ControlTable{}; },
    [] { HiTable = HiScoreTable{}; },
    [] { NetBoard = NetBoardState{}; },
    [] { Decor = DecorState{}; },
    [] { Particles = ParticleState{}; },
    [] { StarField = {}; },
    [] { Events = EventList{}; },
    [] { Message = MessageLine{}; },
    [] { ControlsScreen = ControlsScreenState{}; },
    ResetPresentation,
};

// Runs after the flip of the frame that paused: the held game is drawn anew
// each frame under the pause menu, never stepped, until the menu lets it go,
// Escape or the window's close. True when Escape ends the program.
bool PauseLoop() {
  PauseMenu menu;
  PauseChoice choice = PauseChoice::kStay;
  bool quit = false;
  // Only presses made while paused work the menu: presses of its keys made
  // in play and not yet read are read away (a Flap must not pick Resume at
  // once). A Start already pressed again still ends the pause, as it always
  // has.
  TakeControls(ReadControls());
  for (int p = 0; p < 2; ++p) {
    for (int c : {CtlUp, CtlDown, CtlLeft, CtlRight, CtlFlap, CtlBack}) ControlActive(p, c, 0);
  }
  for (;;) {
    TakeControls(ReadControls());
    HandleHotKeys();
    choice = PauseMenuStep(menu);
    quit = EscapePressed();
    if (!plat::DrawingSkipped()) {
      plat::Cls();
      BeginFrame();
      DrawGame();
      BeginFrame();
      DrawPauseMenu(menu);
    }
    ShowFrame();
    if (choice != PauseChoice::kStay || quit || plat::CloseRequested()) break;
  }
  TickClock(plat::Millisecs());
  EndPause();
  FlushInput();
  if (choice == PauseChoice::kTitle) AbandonGame();
  PlayEvents();
  FollowMusic();
  return quit;
}

void DrawFullScreenBorders() {
  plat::SetOrigin(0, 0);
  plat::SetScale(1, 1);
  plat::SetColor(0, 0, 0);
  plat::DrawRect(0, 0, 640, 16);
  plat::DrawRect(0, 0, 26, 480);
  plat::DrawRect(614, 0, 26, 480);
  plat::DrawRect(0, 464, 640, 16);
  plat::SetColor(255, 255, 255);
  plat::SetOrigin(26, 16);
}

}  // namespace

constexpr float kCrtAlpha[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

void DrawCrtOverlay() {
  if (Flow.CrtLevel <= 0 || Flow.CrtLevel > 4) return;
  plat::SetAlpha(kCrtAlpha[Flow.CrtLevel]);
  plat::SetScale(1, 1);
  plat::SetColor(255, 255, 255);
  plat::SetBlend(plat::ALPHABLEND);
  plat::DrawOverlay(CrtImage.get(), 0, 0, 0);
  plat::SetAlpha(1.0f);
}

bool KeepWaiting() {
  HandleHotKeys();
  plat::Cls();
  BeginFrame();
  DrawFrontEnd();
  ShowMessage("Waiting for the board", 2);
  ShowFrame();
  TakeControls(ReadControls());
  if (EscapePressed()) Flow.QuitAfterWait = 1;
  bool back = ControlActive(0, CtlBack, 0) || ControlActive(1, CtlBack, 0);
  return Flow.QuitAfterWait == 0 && !back && !plat::CloseRequested();
}

void BeginFrame() {
  // Set either way: the display may have switched since the last frame.
  plat::SetOrigin(Flow.Windowed ? 0 : 26, Flow.Windowed ? 0 : 16);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
}

bool EscapePressed() {
  bool tapped = plat::KeyHit(plat::VK_ESCAPE) > 0;
  return plat::KeyDown(plat::VK_ESCAPE) || tapped;
}

void ShowFrame() {
  DrawCrtOverlay();
  // A screenshot is of the game, without the line of news over it.
  TakeAskedScreenshot();
  DrawMessage();
  if (!Flow.Windowed) DrawFullScreenBorders();

  if (GameClock() > Flow.FpsTimer + 999) {
    Flow.FpsShown = Flow.FpsCount;
    Flow.FpsCount = 0;
    Flow.FpsTimer = GameClock();
  }
  Flow.FpsCount += 1;

  plat::Flip();
}

void Startup(const SessionStart* replayed) {
  plat::SetCaption("Vexlan v1.2");
  // Headless runs take their seed from the options, whatever is asked for.
  uint32_t seed = replayed             ? replayed->seed
                  : plat::IsHeadless() ? plat::CurrentOptions().seed
                                       : static_cast<uint32_t>(plat::Millisecs());
  for (auto reset : kStateResets) reset();
  plat::Seeds seeds = plat::SeedsFor(seed);
  SeedRandom(seeds);
  SeedLooks(seeds.cosmetic);
  UploadChannel = plat::AllocChannel();

  LoadSettings();
  LoadBindings();
  // A playback leaves the player's files as they are.
  Flow.Playback = replayed != nullptr;
  if (replayed) {
    KeepHiScoresInMemory(replayed->hiscores);
    int fullScreen = Settings.FullScreenSetting;
    DecodeSettings(replayed->settings);
    Settings.FullScreenSetting = fullScreen;
    UseBindings(replayed->bindings);
  }
  int fullScreen = ThisRun.fullScreen >= 0 ? ThisRun.fullScreen : Settings.FullScreenSetting;
  Flow.Windowed = fullScreen == 0 ? 1 : 0;
  Flow.FilterInUse = Settings.FilterSetting;
  LoadHiScores();
  RemoveUnfinishedScreenshots();

  gStart.seed = seed;
  gStart.settings = EncodeSettings();
  gStart.hiscores = EncodeHiScores();
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 7; ++c) gStart.bindings[p][c] = Controls.Bindings[p][c];
  }

  if (!plat::OpenGraphics(Flow.Windowed ? 588 : 640, Flow.Windowed ? 448 : 480,
                          Flow.Windowed == 0)) {
    plat::Fatal("cannot open the game window");
  }
  if (!Flow.Windowed) plat::ShowPointer(false);
  plat::SetWholeScaling(Settings.WholeScaling != 0);

  plat::SetMaskColor(255, 0, 255);
  LoadFontImage(plat::MASKED, true);

  plat::SetScale(ScaleX, ScaleY);
  if (!Flow.Windowed) plat::SetOrigin(26, 16);
  plat::SetColor(255, 255, 255);
  DrawFontText("Loading", -1, 216);
  plat::Flip();

  TickClock(plat::Millisecs());
  TickSounds(plat::SoundClock());
  Flow.FpsTimer = GameClock();
  Flow.CrtLevel = Settings.CrtSetting;

  CreatePlayerState();
  ResetArena();
  Events.list.reserve(4096);

  // Without a window nothing is shown, so there is no title to hurry; a
  // playback takes everything at once, as it was recorded.
  bool titleFirst = !plat::IsHeadless() && !replayed;
  LoadGraphicsMended(Flow.FilterInUse, true, titleFirst);
  gRestPending = true;
  gTitleShown = false;
  if (!titleFirst) FinishStartup();

  plat::SetBlend(plat::ALPHABLEND);
  Flow.InMenu = 1;
  Flow.MenuScreen = 0;
  // A machine without sound plays silent, and says so on the title.
  if (!plat::IsHeadless() && !plat::AudioDeviceOpen()) ShowMessage("No sound device found");
}

void FinishStartup() {
  if (!gRestPending) return;
  gRestPending = false;
  plat::StartPads();
  CreateStarField();
  LoadSounds();
  FollowMusic();
  LoadRestOfGraphics();
}

FrameInput ReadFrameInput() {
  FrameInput input;
  input.ms = plat::Millisecs();
  input.soundClock = plat::SoundClock();
  input.controls = ReadControls();
  // After the controls: a function key bound to one is theirs.
  HandleHotKeys();
  return input;
}

bool RunFrame() {
  // The first title frame after start-up draws the title alone; any later
  // frame, or one with input that may leave the title, needs the rest.
  if (gRestPending && (gTitleShown || plat::InputArrived())) FinishStartup();
  FrameInput input = ReadFrameInput();
  BeginFrame();

  bool going = true;
  if (Flow.InMenu == 1) {
    TakeInput(input);
    going = FrontEndFrame();
    PlayEvents();
  } else {
    InGameFrame(input);
  }
  // The song starts with the sounds, after the title's first frame.
  if (!gRestPending) FollowMusic();
  ShowFrame();
  gTitleShown = true;
  if (Clock.Paused == 1 && PauseLoop()) going = false;
  plat::Cls();

  if (!going || EscapePressed() || plat::CloseRequested()) {
    if (Flow.Playback == 0) SaveSettings();
    return false;
  }
  return true;
}

const SessionStart& StartedWith() {
  return gStart;
}
