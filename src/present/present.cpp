#include "present/present.h"

#include <algorithm>
#include <vector>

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

// An event of a recent step as it was played.
struct Played {
  Event event;
  Part* part = nullptr;  // the particle it made, told by its serial
  uint32_t serial = 0;
  bool again = false;  // made again by the step made afresh
};
constexpr int kRecentSteps = 32;

struct Playing {
  int64_t presentedThrough = 0;  // the last step whose events were played
  // The mixer's channel of each of the game's channels, by its index.
  Channel game[kGameChannels] = {};
  plat::Channel mixer[kGameChannels] = {};
  int song = 0;  // the song on the music's channel (0: none yet)
  // What each of the recent steps played, by step number modulo
  // kRecentSteps.
  struct Step {
    int64_t step = 0;
    std::vector<Played> played;
  } recent[kRecentSteps];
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

// Plays an event; the particle it made, if any.
Part* Play(const Event& e) {
  switch (e.kind) {
    case Event::kSound:
      PlaySound(e);
      break;
    case Event::kStopSound:
      StopSound(e);
      break;
    case Event::kParticle:
      return MakeParticle(e.x, e.y, e.variant, e.part, e.option);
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
  return nullptr;
}

// Whether a step made again made the event it made the first time.
bool Same(const Event& a, const Event& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Event::kSound:
      return a.sound == b.sound && a.channel == b.channel;
    case Event::kStopSound:
      return a.channel == b.channel;
    case Event::kParticle:
      return a.x == b.x && a.y == b.y && a.variant == b.variant && a.part == b.part &&
             a.option == b.option;
    default:
      return true;
  }
}

// Undoes what a step made the first time and no longer makes: its sound
// stops, its particle goes. A stop or a flush cannot be taken back.
void TakeBack(const Played& p) {
  if (p.event.kind == Event::kSound) {
    StopSound(p.event);
  } else if (p.part && p.part->Serial == p.serial) {
    RemovePart(p.part);
  }
}

Playing::Step& Recent(int64_t step) {
  return gPlaying.recent[step % kRecentSteps];
}

void PlayFirst(const Event& e) {
  Playing::Step& recent = Recent(e.step);
  if (recent.step != e.step) {
    recent.step = e.step;
    recent.played.clear();
    // Room for a busy step at once, so that play allocates nothing once warm.
    recent.played.reserve(64);
  }
  Part* part = Play(e);
  recent.played.push_back({e, part, part ? part->Serial : 0, false});
}

// An event of a step made again: played only when the step did not make it
// the first time (or that is too long ago to tell).
void PlayAgain(const Event& e) {
  Playing::Step& recent = Recent(e.step);
  if (recent.step != e.step) return;
  for (Played& p : recent.played) {
    if (!p.again && Same(p.event, e)) {
      p.again = true;
      return;
    }
  }
  Part* part = Play(e);
  recent.played.push_back({e, part, part ? part->Serial : 0, true});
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

void RestartPlayedSteps() {
  gPlaying.presentedThrough = 0;
  for (Playing::Step& recent : gPlaying.recent) recent.step = 0;
}

void PlayEvents() {
  // The steps played before and made again since the last frame; a step
  // the game went back from and has not made again yet keeps what it played.
  int64_t through = gPlaying.presentedThrough;
  int64_t again = Events.madeFrom == 0 ? through + 1 : Events.madeFrom;
  again = std::max(again, through - kRecentSteps + 1);
  int64_t last = std::min(through, TheGame.Step);
  for (int64_t s = again; s <= last; ++s) {
    for (Played& p : Recent(s).played) p.again = false;
  }
  for (const Event& e : Events.list) {
    if (e.step == 0) {
      Play(e);
    } else if (e.step > through) {
      PlayFirst(e);
    } else {
      PlayAgain(e);
    }
  }
  for (int64_t s = again; s <= last; ++s) {
    Playing::Step& recent = Recent(s);
    if (recent.step != s) continue;
    for (const Played& p : recent.played) {
      if (!p.again) TakeBack(p);
    }
    auto kept = std::remove_if(recent.played.begin(), recent.played.end(),
                               [](const Played& p) { return !p.again; });
    recent.played.erase(kept, recent.played.end());
  }
  gPlaying.presentedThrough = std::max(through, TheGame.Step);
  Events.list.clear();
  Events.madeFrom = 0;
}

void DiscardEvents() {
  Events.list.clear();
  Events.madeFrom = 0;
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
