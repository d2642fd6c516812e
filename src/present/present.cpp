#include "present/present.h"

#include "actors/kinds.h"
#include "common/flow.h"
#include "common/settings.h"
#include "common/sound.h"
#include "common/units.h"
#include "platform/platform.h"
#include "present/arena.h"
#include "present/debug.h"
#include "present/hud.h"
#include "present/particles.h"
#include "present/stars.h"
#include "rules/game.h"
#include "rules/spawn.h"
#include "rules/waves.h"
#include "world/events.h"
#include "world/game.h"
#include "world/sound.h"

namespace {

struct Playing {
  int64_t presentedThrough = 0;  // the last step whose events were played
  // The mixer's channel of each of the game's channels, by its index.
  Channel game[kGameChannels] = {};
  plat::Channel mixer[kGameChannels] = {};
  int song = 0;  // the song on the music's channel (0: none yet)
};
Playing gPlaying;

void PlaySound(const Event& e) {
  int index = ChannelIndex(e.channel);
  if (index < 0) return;
  plat::Channel channel = plat::PlaySound(e.sound);
  plat::SetChannelVolume(channel, Settings.SfxVolume * 0.1f);
  gPlaying.game[index] = e.channel;
  gPlaying.mixer[index] = channel;
}

void StopSound(const Event& e) {
  int index = ChannelIndex(e.channel);
  if (index < 0 || gPlaying.game[index] != e.channel) return;
  plat::StopChannel(gPlaying.mixer[index]);
}

void Play(const Event& e) {
  switch (e.kind) {
    case Event::kSound:
      PlaySound(e);
      break;
    case Event::kStopSound:
      StopSound(e);
      break;
    case Event::kParticle:
      MakeParticle(e.x, e.y, e.variant, e.part, e.option);
      break;
    case Event::kClearParticles:
      ClearParticles();
      break;
    case Event::kSeedStars:
      SeedStars();
      break;
    case Event::kFadeStars:
      FadeStars();
      break;
    case Event::kMeltSnow:
      for (Part& p : Particles.PartList.Each()) {
        if (p.ID == Part::kSnowflake) p.A = 1;
      }
      break;
    case Event::kFlushKeys:  // the frame loop's
      break;
  }
}

void PlayDrawingState() {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
}

void DrawObjects(int pass) {
  for (Obj& o : Objects.ObjList.Each()) DrawObject(o, pass);
}

}  // namespace

void ResetPresentation() {
  gPlaying = Playing{};
}

void PlayEvents() {
  for (const Event& e : Events.list) {
    if (e.step == 0 || e.step > gPlaying.presentedThrough) Play(e);
  }
  if (TheGame.Step > gPlaying.presentedThrough) gPlaying.presentedThrough = TheGame.Step;
  Events.list.clear();
}

void DiscardEvents() {
  Events.list.clear();
}

void FollowMusic() {
  int song = Waves.CurrentSong;
  if (song != gPlaying.song) {
    plat::StopChannel(MusicChannel);
    MusicChannel = plat::PlaySound(Song(song).get(), MusicChannel);
    gPlaying.song = song;
  }
  float full = Settings.MusicVolume * 0.1f;
  float volume = full;
  // The fade runs at the rules' volume; it is heard at the player's.
  int rulesVolume = MusicVolumeOfRules();
  if (rulesVolume > 0) {
    switch (Waves.MusicFadeState) {
      case 0:
      case 2:
        volume = Waves.MusicFadeVol * (static_cast<float>(Settings.MusicVolume) / rulesVolume);
        break;
      case 1:
        volume = 0;
        break;
      default:
        break;
    }
  }
  plat::SetChannelVolume(MusicChannel, volume);
  if (Clock.Paused == 1) {
    plat::PauseChannel(MusicChannel);
  } else {
    plat::ResumeChannel(MusicChannel);
  }
}

void DrawGame() {
  PlayDrawingState();
  DrawArena();
  DrawObjects(0);
  PlayDrawingState();
  if (Game.PlayersEntered == 1 && PlayersDue()) {
    for (int p = 0; p <= Game.TwoPlayers && p < 2; ++p) {
      if (Game.PlayerOut[p] != 1) DrawRespawningRider(p);
    }
  }
  DrawObjects(1);
  DrawWaterOverlay();
  DrawParticles();
  PlayDrawingState();
  DrawScore(0);
  if (Game.TwoPlayers == 1) DrawScore(1);
  DrawWaveBanner();
  if (Flow.DebugMode == 1) DrawDebugOverlay();
  PlayDrawingState();
}

void AdvanceLooks() {
  if (StarsShow()) AdvanceStars();
  UpdateParticles();
}
