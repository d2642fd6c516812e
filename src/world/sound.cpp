/*
 * Tracks the game's effect channels in Sounds.voices against the mixer clock that TickSounds sets.
 * Each handle packs a generation above the index plus one. A handle resolves only while its voice
 * keeps that generation, so once a channel is handed out again, its old handles resolve to
 * nothing. Playing and stopping record events for the presentation rather than driving the mixer.
 */
#include "world/sound.h"

#include "common/settings.h"
#include "world/events.h"
#include "world/game.h"

namespace {

constexpr int kIndexBits = 8;
static_assert(kGameChannels < (1 << kIndexBits), "a channel's index fits its bits");

Channel HandleOf(int index) {
  // For example, index 2 with generation 5 gives (5 << 8) | 3 = 1283. The +1 means a low byte of 0
  // makes ChannelIndex give -1.
  return (Sounds.voices[index].gen << kIndexBits) | static_cast<Channel>(index + 1);
}

SoundState::Voice* Resolve(Channel channel) {
  int index = ChannelIndex(channel);
  if (index < 0) return nullptr;
  SoundState::Voice& v = Sounds.voices[index];
  return v.gen != 0 && v.gen == (channel >> kIndexBits) ? &v : nullptr;
}

bool Sounding(const SoundState::Voice& v) {
  // A voice sounds until length mixer frames have passed since start, so it falls quiet without
  // any stop event.
  return v.playing && Sounds.now - v.start < v.length;
}

// A channel never handed out, else the one that went quiet longest ago;
// -1 when every channel is sounding.
int Allocate() {
  int best = -1;
  int64_t quietSince = 0;
  for (int i = 0; i < kGameChannels; ++i) {
    const SoundState::Voice& v = Sounds.voices[i];
    if (v.gen == 0) {
      best = i;
      break;
    }
    if (Sounding(v)) continue;
    // A stopped voice went quiet at start, which StopChannel resets, and one that ran out went
    // quiet at start plus length.
    int64_t since = v.playing ? v.start + v.length : v.start;
    if (best < 0 || since < quietSince) {
      best = i;
      quietSince = since;
    }
  }
  if (best < 0) return -1;
  SoundState::Voice& v = Sounds.voices[best];
  // Generations skip 0, which marks a channel never handed out.
  Sounds.generation = (Sounds.generation + 1) & ((1u << (32 - kIndexBits)) - 1);
  if (Sounds.generation == 0) Sounds.generation = 1;
  v = SoundState::Voice{};
  v.gen = Sounds.generation;
  v.start = Sounds.now;
  return best;
}

}  // namespace

int EffectsVolume() {
  // A rules volume of 0 or more overrides the player's setting, and a negative one defers to it.
  return Rules.SfxVolume >= 0 ? Rules.SfxVolume : Settings.SfxVolume;
}

void TickSounds(int64_t frames) {
  Sounds.now = frames;
}

Channel AllocChannel() {
  int index = Allocate();
  return index < 0 ? NoChannel : HandleOf(index);
}

Channel PlaySfx(const plat::SoundPtr& sound) {
  // Silent, the effect still takes its channel.
  if (EffectsVolume() == 0 || !sound) return AllocChannel();
  int index = Allocate();
  if (index < 0) return NoChannel;
  SoundState::Voice& v = Sounds.voices[index];
  v.playing = true;
  int64_t frames = plat::SoundFrames(sound.get());
  // With a length of at least 1, a voice played this frame counts as sounding, since now minus
  // start is 0.
  v.length = frames > 0 ? frames : 1;
  Channel channel = HandleOf(index);
  Event e;
  e.kind = Event::kSound;
  e.channel = channel;
  e.sound = sound.get();
  RecordEvent(e);
  return channel;
}

void StopChannel(Channel channel) {
  SoundState::Voice* v = Resolve(channel);
  if (!v || !Sounding(*v)) return;
  v->playing = false;
  v->start = Sounds.now;  // quiet from now
  Event e;
  e.kind = Event::kStopSound;
  e.channel = channel;
  RecordEvent(e);
}

int ChannelIndex(Channel channel) {
  int index = static_cast<int>(channel & ((1u << kIndexBits) - 1)) - 1;
  // Indexes at or above kGameChannels read as -1, as does a low byte of 0.
  return index < kGameChannels ? index : -1;
}

bool ChannelPlaying(Channel channel) {
  SoundState::Voice* v = Resolve(channel);
  return v && Sounding(*v);
}
