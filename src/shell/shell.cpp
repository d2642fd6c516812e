#include "shell/shell.h"

#include <cstdint>

#include "actors/player.h"
#include "arena/arena.h"
#include "arena/graphics.h"
#include "arena/waves.h"
#include "persist/bindings.h"
#include "persist/hiscore.h"
#include "persist/hotkeys.h"
#include "persist/settings.h"
#include "present/stars.h"
#include "present/text.h"
#include "shell/frontend.h"
#include "shell/ingame.h"

int InMenu = 1;
int MenuScreen = 0;
int MenuCursor = 0;
int Windowed = 1;
int FilterInUse = 0;
int CrtLevel = 0;
int Paused = 0;
int PauseStart = 0;
int PausedTotal = 0;
int ClockLastTick = 0, ClockAccum = 0;
int FpsTimer = 0, FpsCount = 0, FpsShown = 0;
float StarSpeed = 1.25f;

plat::SoundPtr SndSpawn, SndStep1, SndStep2, SndSkid, SndFlap, SndBump, SndEgg2, SndPad, SndParry,
    SndDie, SndPause, SndRespawn, SndEgg, SndKill, SndPter, SndPdie, Snd1Up, SndBounce, SndComet,
    SndCrash, SndIce, SndSpark;
plat::SoundPtr Song1, Song2, Song3, Song4;
plat::Channel MusicChannel, PterChannel, CometWarnChannel, IceChannel, UploadChannel;

namespace {

struct ManifestEntry {
  const char* file;
  plat::SoundPtr* handle;
};

const ManifestEntry kSoundManifest[] = {
    {"sfx/spawn.wav", &SndSpawn},  {"sfx/step1.wav", &SndStep1}, {"sfx/step2.wav", &SndStep2},
    {"sfx/skid.wav", &SndSkid},    {"sfx/flap.wav", &SndFlap},   {"sfx/bump.wav", &SndBump},
    {"sfx/egg2.wav", &SndEgg2},    {"sfx/pad.wav", &SndPad},     {"sfx/parry2.wav", &SndParry},
    {"sfx/die.wav", &SndDie},      {"sfx/pause.wav", &SndPause}, {"sfx/respawn.wav", &SndRespawn},
    {"sfx/egg.wav", &SndEgg},      {"sfx/kill.wav", &SndKill},   {"sfx/pter.wav", &SndPter},
    {"sfx/pdie.wav", &SndPdie},    {"sfx/1up.wav", &Snd1Up},     {"sfx/bounce.wav", &SndBounce},
    {"sfx/comet2.wav", &SndComet}, {"sfx/crash.wav", &SndCrash}, {"sfx/ice.wav", &SndIce},
    {"sfx/spark.wav", &SndSpark},
};

const ManifestEntry kSongs[] = {
    {"ogg/song1.ogg", &Song1},
    {"ogg/song2.ogg", &Song2},
    {"ogg/song3.ogg", &Song3},
    {"ogg/song4.ogg", &Song4},
};

// The system counter may wrap or jump; the clock arithmetic wraps like the
// 32-bit counters it was written for instead of overflowing.
int WrapAdd(int a, int64_t b) {
  return static_cast<int>(static_cast<uint32_t>(a + b));
}

void LoadSounds() {
  for (const ManifestEntry& entry : kSoundManifest) {
    *entry.handle = plat::LoadSound(entry.file);
    if (!*entry.handle) plat::Fatal(std::string("cannot load ") + entry.file);
  }
  MusicChannel = plat::AllocChannel();
  PterChannel = plat::AllocChannel();
  CometWarnChannel = plat::AllocChannel();
  IceChannel = plat::AllocChannel();
  for (const ManifestEntry& entry : kSongs) {
    *entry.handle = plat::LoadSound(entry.file, plat::SOUND_LOOP);
    if (!*entry.handle) plat::Fatal(std::string("cannot load ") + entry.file);
  }
}

void ResetShellState() {
  InMenu = 1;
  MenuScreen = 0;
  MenuCursor = 0;
  Paused = 0;
  PauseStart = 0;
  PausedTotal = 0;
  ClockLastTick = 0;
  ClockAccum = 0;
  FpsTimer = FpsCount = FpsShown = 0;
  StarSpeed = 1.25f;
  ResetFrontEnd();
}

// Runs after the flip of the frame that paused; nothing is drawn, so the last
// frame stays on screen.
void PauseLoop() {
  bool quit = false;
  for (;;) {
    HandleHotKeys();
    bool p1 = ControlActive(0, CtlStart, 0);
    if (TwoPlayers == 1 && ControlActive(1, CtlStart, 0)) {
      plat::Delay(100);
      quit = plat::KeyDown(plat::VK_ESCAPE);
      break;
    }
    if (plat::KeyDown(plat::VK_ESCAPE)) {
      plat::Delay(100);
      quit = true;
      break;
    }
    plat::Delay(100);
    if (p1) break;
    if (plat::CloseRequested()) break;
  }
  PlaySfx(SndPause);
  Paused = 0;
  PausedTotal += GameClock() - PauseStart;
  plat::ResumeChannel(MusicChannel);
  plat::FlushJoy();
  // Escape stays held on a quit, so the frame loop's quit test ends the game.
  if (!quit) plat::FlushKeys();
}

const float kCrtAlpha[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

void DrawCrtOverlay() {
  if (CrtLevel <= 0 || CrtLevel > 4) return;
  plat::SetAlpha(kCrtAlpha[CrtLevel]);
  plat::SetScale(0.368f, 0.3735f);
  plat::SetColor(255, 255, 255);
  plat::SetBlend(plat::ALPHABLEND);
  plat::DrawImage(CrtImage.get(), 0, 0, 0);
  plat::SetAlpha(1.0f);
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

int GameClock() {
  if (ClockLastTick == 0) ClockLastTick = plat::Millisecs();
  if (plat::Millisecs() > ClockLastTick) {
    ClockAccum = WrapAdd(ClockAccum, int64_t{plat::Millisecs()} - ClockLastTick);
  }
  if (plat::Millisecs() < ClockLastTick) {
    ClockAccum = WrapAdd(ClockAccum, int64_t{ClockLastTick} - plat::Millisecs());
  }
  ClockLastTick = plat::Millisecs();
  return WrapAdd(ClockAccum, -int64_t{PausedTotal});
}

plat::Channel PlaySfx(const plat::SoundPtr& sound) {
  plat::Channel channel = plat::AllocChannel();
  if (SfxVolume == 0) return channel;
  channel = plat::PlaySound(sound.get(), channel);
  plat::SetChannelVolume(channel, SfxVolume * 0.1f);
  return channel;
}

void StartPause() {
  Paused = 1;
  PlaySfx(SndPause);
  plat::FlushKeys();
  plat::FlushJoy();
  PauseStart = GameClock();
  plat::PauseChannel(MusicChannel);
}

void Startup() {
  plat::SetCaption("Vexlan v1.2");
  plat::SeedRnd(static_cast<uint32_t>(plat::Millisecs()));

  ResetShellState();
  ResetSettings();
  ResetHiScores();
  UploadChannel = plat::AllocChannel();
  ResetBindings();

  LoadSettings();
  LoadBindings();
  LoadHiScores();

  Windowed = FullScreenSetting == 0 ? 1 : 0;
  FilterInUse = FilterSetting;

  if (!plat::OpenGraphics(Windowed ? 588 : 640, Windowed ? 448 : 480, Windowed == 0)) {
    plat::Fatal("cannot open the game window");
  }
  if (!Windowed) plat::ShowPointer(false);

  plat::SetMaskColor(255, 0, 255);
  LoadFontImage(plat::MASKED, true);

  plat::SetScale(ScaleX, ScaleY);
  if (!Windowed) plat::SetOrigin(26, 16);
  plat::SetColor(255, 255, 255);
  DrawFontText("Loading", -1, 216);
  plat::Flip();

  ClockLastTick = plat::Millisecs();
  FpsTimer = GameClock();
  CrtLevel = CrtSetting;

  CreatePlayerState();
  CreateArenaState();
  CreateWaveState();
  CreateStarField();
  LoadSounds();

  MusicChannel = plat::PlaySound(Song1.get(), MusicChannel);
  plat::SetChannelVolume(MusicChannel, MusicVolume * 0.1f);

  LoadGraphics(FilterInUse, true);

  plat::SetBlend(plat::ALPHABLEND);
  InMenu = 1;
  MenuScreen = 0;
}

bool RunFrame() {
  if (!Windowed) plat::SetOrigin(26, 16);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);

  if (InMenu == 1) {
    FrontEndFrame();
  } else {
    InGameFrame();
  }

  DrawCrtOverlay();
  if (!Windowed) DrawFullScreenBorders();
  HandleHotKeys();

  if (GameClock() > FpsTimer + 999) {
    FpsShown = FpsCount;
    FpsCount = 0;
    FpsTimer = GameClock();
  }
  FpsCount += 1;

  plat::Flip();
  if (Paused == 1) PauseLoop();
  plat::Cls();

  if (plat::KeyDown(plat::VK_ESCAPE) || plat::CloseRequested()) {
    SaveSettings();
    return false;
  }
  return true;
}
