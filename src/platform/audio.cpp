// Sounds, songs and channels, mixed by our own mixer on SDL's audio device.
#include "audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "internal.h"
#include "mixer.h"
#include "system.h"

namespace plat {

using mixer::kRate;

// An effect recorded at the mixer's rate in 16 bits keeps the file's samples
// and is turned into floats as it is mixed; any other effect is converted
// once, at load, into the mixer's format. A song stays an open Ogg Vorbis
// stream decoded a block at a time as it plays.
struct Sound {
  bool song = false;
  bool loop = false;
  int64_t frames = 0;  // one pass, in mixer frames
  int lengthMs = 0;
  std::vector<int16_t> pcm16;  // effects at the mixer rate: the file's samples
  int channels16 = 0;          // 1 or 2 for those, else 0
  std::vector<float> pcm;      // other effects: interleaved stereo at the mixer rate

  // Songs. Only one channel at a time streams a song (it has one decoder).
  OggVorbis_File vf{};
  bool vfOpen = false;
  int rate = kRate;
  std::vector<float> buf;  // decoded stereo frames at the song's own rate
  int bufLen = 0, bufPos = 0;
  bool decoded = false;  // the decoder has moved from the start
  bool ended = false;
  double step = 1, frac = 0;  // resampling for songs not at the mixer rate
  float cur[2] = {0, 0}, next[2] = {0, 0};
  bool primed = false;
  int slot = -1;

  ~Sound();
};

namespace {

constexpr int kSongBlock = 4096;  // frames decoded per refill at most
constexpr int kSlotBits = 12;
constexpr int kMaxSlots = (1 << kSlotBits) - 1;
constexpr uint32_t kGenMask = (1u << (32 - kSlotBits)) - 1;

enum class State : uint8_t { Held, Playing, Done };

// A channel's state is the game's: it plays for as long as the game's clock
// says its sound lasts, whatever the device has mixed so far, so a game
// replays alike with a sound card, without one, or headless.
struct Slot {
  uint32_t gen = 0;
  State state = State::Held;
  Sound* sound = nullptr;
  bool paused = false;
  float volume = 1;
  int64_t heard = 0;   // mixer frames of the game's time it has played
  int64_t pos = 0;     // mixer frames into the current pass, as mixed
  bool mixed = false;  // an effect mixed to its end: nothing more to mix
  uint64_t stamp = 0;  // when it was handed out or went quiet
};

struct Mixer {
  SDL_AudioDeviceID device = 0;
  bool audioSubsystem = false;
  bool headless = false;
  std::vector<Slot> slots;
  uint64_t clock = 0;       // orders hand-outs and endings
  uint32_t generation = 0;  // of the latest hand-out, across restarts of the mixer
  int allocated = 0;
  double pendingFrames = 0;  // fractions of a frame of the game's time not yet played
  int64_t played = 0;        // mixer frames of the game's time played so far
  int bufferFrames = 0;      // of the device's buffer, as opened
  // The audio thread's own: when its last buffer was asked for, and the
  // buffers asked for too late.
  int64_t lastCallbackNs = 0;
  std::atomic<int> lateBuffers{0};
};

// Never destroyed: sounds held in statics may outlive every other global.
Mixer& M() {
  static Mixer* mixer = new Mixer;
  return *mixer;
}

// Everything the audio thread reads is changed only under the device lock.
struct Guard {
  SDL_AudioDeviceID device;
  Guard() : device(M().device) {
    if (device) SDL_LockAudioDevice(device);
  }
  ~Guard() {
    if (device) SDL_UnlockAudioDevice(device);
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
};

Channel HandleOf(int index) {
  return (M().slots[index].gen << kSlotBits) | static_cast<Channel>(index + 1);
}

Slot* Resolve(Channel channel) {
  int index = static_cast<int>(channel & kMaxSlots) - 1;
  Mixer& m = M();
  if (index < 0 || index >= static_cast<int>(m.slots.size())) return nullptr;
  Slot& slot = m.slots[index];
  return slot.gen == (channel >> kSlotBits) ? &slot : nullptr;
}

void Finish(Slot& slot) {
  if (slot.sound && slot.sound->song &&
      slot.sound->slot == static_cast<int>(&slot - M().slots.data())) {
    slot.sound->slot = -1;
  }
  slot.sound = nullptr;
  slot.paused = false;
  slot.state = State::Done;
  slot.stamp = ++M().clock;
}

// A channel that went quiet longest ago, else a new one, else one handed out
// but never played; -1 when every channel is sounding.
int Allocate() {
  Mixer& m = M();
  int best = -1;
  for (int i = 0; i < static_cast<int>(m.slots.size()); ++i) {
    const Slot& s = m.slots[i];
    if (s.state == State::Done && (best < 0 || s.stamp < m.slots[best].stamp)) best = i;
  }
  if (best < 0 && static_cast<int>(m.slots.size()) < kMaxSlots) {
    m.slots.emplace_back();
    best = static_cast<int>(m.slots.size()) - 1;
  }
  if (best < 0) {
    for (int i = 0; i < static_cast<int>(m.slots.size()); ++i) {
      const Slot& s = m.slots[i];
      if (s.state == State::Held && (best < 0 || s.stamp < m.slots[best].stamp)) best = i;
    }
  }
  if (best < 0) return -1;
  Slot& s = m.slots[best];
  m.generation = (m.generation + 1) & kGenMask;
  s.gen = m.generation;
  s.state = State::Held;
  s.sound = nullptr;
  s.paused = false;
  s.volume = 1;
  s.heard = 0;
  s.pos = 0;
  s.mixed = false;
  s.stamp = ++m.clock;
  ++m.allocated;
  return best;
}

// The game's time moves on: every sounding channel has played `frames` more,
// and those that came to their end stop.
void Advance(int64_t frames) {
  if (frames <= 0) return;
  for (Slot& s : M().slots) {
    if (s.state != State::Playing || s.paused) continue;
    s.heard += frames;
    if (s.heard >= s.sound->frames) {
      if (s.sound->loop && s.sound->frames > 0) {
        s.heard %= s.sound->frames;
      } else {
        Finish(s);
      }
    }
  }
}

// ---- Song streaming (audio thread) ---------------------------------------------
// Index of the right channel in Vorbis channel order.
int RightChannel(int channels) {
  if (channels <= 1) return 0;
  if (channels == 2 || channels == 4) return 1;
  return 2;
}

bool Refill(Sound& s) {
  // A few tries: a hole in the stream or the seek back to the start each
  // take one.
  for (int tries = 0; tries < 8; ++tries) {
    float** pcm = nullptr;
    int link = 0;
    long n = ov_read_float(&s.vf, &pcm, kSongBlock, &link);
    if (n > 0) {
      const vorbis_info* info = ov_info(&s.vf, link);
      int channels = info ? info->channels : 1;
      const float* l = pcm[0];
      const float* r = pcm[RightChannel(channels)];
      for (long i = 0; i < n; ++i) {
        s.buf[2 * i] = l[i];
        s.buf[2 * i + 1] = r[i];
      }
      s.bufLen = static_cast<int>(n);
      s.bufPos = 0;
      s.decoded = true;
      return true;
    }
    if (n == 0) {
      // Seamless loop: the first block of the next pass follows at once.
      if (!s.loop || ov_pcm_seek(&s.vf, 0) != 0) return false;
    }
  }
  return false;
}

bool SourceFrame(Sound& s, float* frame) {
  if (s.bufPos >= s.bufLen && !Refill(s)) return false;
  frame[0] = s.buf[2 * s.bufPos];
  frame[1] = s.buf[2 * s.bufPos + 1];
  ++s.bufPos;
  return true;
}

bool SongFrame(Sound& s, float* frame) {
  if (s.ended) return false;
  if (s.rate == kRate) {
    if (SourceFrame(s, frame)) return true;
    s.ended = true;
    return false;
  }
  if (!s.primed) {
    if (!SourceFrame(s, s.cur)) {
      s.ended = true;
      return false;
    }
    if (!SourceFrame(s, s.next)) std::copy(s.cur, s.cur + 2, s.next);
    s.primed = true;
    s.frac = 0;
  }
  float t = static_cast<float>(s.frac);
  frame[0] = s.cur[0] + (s.next[0] - s.cur[0]) * t;
  frame[1] = s.cur[1] + (s.next[1] - s.cur[1]) * t;
  s.frac += s.step;
  while (s.frac >= 1) {
    s.frac -= 1;
    std::copy(s.next, s.next + 2, s.cur);
    if (!SourceFrame(s, s.next)) {
      s.ended = true;
      break;
    }
  }
  return true;
}

void RestartSong(Sound& s) {
  if (s.decoded) ov_pcm_seek(&s.vf, 0);
  s.decoded = false;
  s.bufLen = s.bufPos = 0;
  s.ended = false;
  s.primed = false;
  s.frac = 0;
}

// The same floats SDL's converter makes of 16-bit samples: s / 32768, a mono
// sample on both sides.
constexpr float kFrom16 = 1.0f / 32768.0f;

void MixFrames(const Sound& s, int64_t from, int n, float volume, float* dst) {
  if (s.channels16 == 1) {
    const int16_t* src = s.pcm16.data() + from;
    for (int i = 0; i < n; ++i) {
      float v = static_cast<float>(src[i]) * kFrom16 * volume;
      dst[2 * i] += v;
      dst[2 * i + 1] += v;
    }
  } else if (s.channels16 == 2) {
    const int16_t* src = s.pcm16.data() + 2 * from;
    for (int i = 0; i < 2 * n; ++i) dst[i] += static_cast<float>(src[i]) * kFrom16 * volume;
  } else {
    const float* src = s.pcm.data() + 2 * from;
    for (int i = 0; i < 2 * n; ++i) dst[i] += src[i] * volume;
  }
}

void MixEffect(Slot& slot, float* out, int frames) {
  const Sound& s = *slot.sound;
  int done = 0;
  while (done < frames) {
    int64_t left = s.frames - slot.pos;
    int n = static_cast<int>(std::min<int64_t>(left, frames - done));
    MixFrames(s, slot.pos, n, slot.volume, out + 2 * done);
    slot.pos += n;
    done += n;
    if (slot.pos >= s.frames) {
      if (!s.loop || s.frames == 0) {
        slot.mixed = true;  // the game's clock ends the channel
        return;
      }
      slot.pos = 0;
    }
  }
}

void MixSong(Slot& slot, float* out, int frames) {
  Sound& s = *slot.sound;
  for (int i = 0; i < frames; ++i) {
    float frame[2];
    if (!SongFrame(s, frame)) {
      slot.mixed = true;
      return;
    }
    out[2 * i] += frame[0] * slot.volume;
    out[2 * i + 1] += frame[1] * slot.volume;
  }
  slot.pos += frames;
  if (s.frames > 0) slot.pos %= s.frames;
}

// A device keeps about two buffers queued: a callback more than two buffers'
// time after the one before it found the device with nothing ready to play.
void SDLCALL Callback(void*, Uint8* stream, int len) {
  Mixer& m = M();
  int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
  int64_t bufferNs = int64_t{m.bufferFrames} * 1000000000 / kRate;
  if (m.lastCallbackNs != 0 && now - m.lastCallbackNs > 2 * bufferNs) ++m.lateBuffers;
  m.lastCallbackNs = now;
  mixer::Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

// ---- Loading --------------------------------------------------------------------
// Far beyond any effect; a larger file is refused rather than converted.
constexpr size_t kMaxEffectBytes = 8 << 20;
constexpr size_t kMaxMixedEffectBytes = 64 << 20;
constexpr int kLowestEffectRate = 4000, kHighestEffectRate = 192000;

// Every chunk's length held to the bytes the file has. SDL allocates what a
// chunk claims before reading it, so a short file claiming gigabytes would
// take them; held, it loads as the short file it is.
void HoldChunksToFile(std::string& wav) {
  auto hold = [&wav](size_t at, size_t room) {
    auto claimed = static_cast<uint32_t>(GetInt32LE(wav, at));
    if (claimed <= room) return static_cast<size_t>(claimed);
    for (int i = 0; i < 4; ++i) wav[at + i] = static_cast<char>((room >> (8 * i)) & 0xff);
    return room;
  };
  // SDL also takes a file that starts at "WAVE", without the RIFF header.
  size_t at = 4;
  if (wav.size() >= 12 && wav.compare(0, 4, "RIFF") == 0) {
    hold(4, wav.size() - 8);
    at = 12;
  } else if (wav.compare(0, 4, "WAVE") != 0) {
    return;
  }
  while (wav.size() - at >= 8) {
    size_t length = hold(at + 4, wav.size() - at - 8);
    at += 8 + length + (length & 1);
    if (at > wav.size()) break;
  }
}

// 16-bit samples at the mixer's rate are kept as they are, mixed as they play.
bool KeepSamples(const Uint8* data, Uint32 length, int channels, Sound& sound) {
  size_t frames = length / (sizeof(int16_t) * channels);
  // Held to the same bound as an effect converted at load.
  if (frames > kMaxMixedEffectBytes / (2 * sizeof(float))) return false;
  sound.pcm16.resize(frames * channels);
  if (frames > 0) std::memcpy(sound.pcm16.data(), data, frames * channels * sizeof(int16_t));
  sound.channels16 = channels;
  sound.frames = static_cast<int64_t>(frames);
  return true;
}

// Any other effect becomes interleaved stereo floats at the mixer's rate.
bool Convert(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length, Sound& sound) {
  // SDL's one-shot converter: its audio streams drop the tail of short clips
  // when they resample.
  SDL_AudioCVT cvt;
  // A rate no recording is made at (a 1 Hz file would grow 44,100-fold), or an
  // effect too long for the mixer's form, is refused.
  bool plausible = spec.freq >= kLowestEffectRate && spec.freq <= kHighestEffectRate;
  if (!plausible ||
      SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, kRate) < 0 ||
      length > kMaxMixedEffectBytes / static_cast<size_t>(std::max(1, cvt.len_mult))) {
    return false;
  }
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  std::copy(data, data + length, work.begin());
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return false;
  size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  size_t floats = bytes / sizeof(float) / 2 * 2;
  sound.pcm.resize(floats);
  // An effect may hold no samples at all.
  if (floats > 0) std::memcpy(sound.pcm.data(), work.data(), floats * sizeof(float));
  sound.frames = static_cast<int64_t>(floats / 2);
  return true;
}

bool LoadEffect(const std::string& path, Sound& sound) {
  std::string file;
  if (!ReadFile(path, file, kMaxEffectBytes)) return false;
  HoldChunksToFile(file);
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (!rw) return false;
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) return false;
  // A frame at the mixer's rate is one of the file's frames, so such an
  // effect plays for exactly its sample count.
  bool asRecorded = spec.format == AUDIO_S16SYS && spec.freq == kRate &&
                    (spec.channels == 1 || spec.channels == 2);
  bool ok = asRecorded ? KeepSamples(data, length, spec.channels, sound)
                       : Convert(spec, data, length, sound);
  SDL_FreeWAV(data);
  if (!ok) return false;
  sound.lengthMs = static_cast<int>(sound.frames * 1000 / kRate);
  return true;
}

bool LoadSong(const std::string& path, Sound& sound) {
  // Opened close-on-exec: a song stays open while it plays, and a program
  // the game starts must not inherit it.
  FILE* file = detail::OpenToRead(path);
  if (!file) return false;
  if (ov_open(file, &sound.vf, nullptr, 0) != 0) {
    std::fclose(file);
    return false;
  }
  sound.vfOpen = true;
  const vorbis_info* info = ov_info(&sound.vf, -1);
  ogg_int64_t total = ov_pcm_total(&sound.vf, -1);
  if (!info || info->rate <= 0 || info->channels <= 0 || total < 0) return false;
  sound.song = true;
  sound.rate = static_cast<int>(info->rate);
  sound.step = static_cast<double>(sound.rate) / kRate;
  sound.frames =
      static_cast<int64_t>(std::llround(static_cast<double>(total) * kRate / sound.rate));
  sound.lengthMs = static_cast<int>(total * 1000 / sound.rate);
  sound.buf.assign(2 * kSongBlock, 0.0f);
  return true;
}

// Whether the file is an Ogg stream; false when it cannot be read at all.
bool ReadKind(const std::string& path, bool& ogg) {
  FILE* f = detail::OpenToRead(path);
  if (!f) return false;
  char magic[4] = {};
  size_t n = std::fread(magic, 1, 4, f);
  std::fclose(f);
  ogg = n == 4 && std::memcmp(magic, "OggS", 4) == 0;
  return true;
}

}  // namespace

Sound::~Sound() {
  {
    Guard guard;
    for (Slot& s : M().slots) {
      if (s.sound == this) Finish(s);
    }
  }
  if (vfOpen) ov_clear(&vf);
}

void mixer::Render(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Slot& slot : M().slots) {
    if (slot.state != State::Playing || slot.paused || slot.mixed) continue;
    if (slot.sound->song) {
      MixSong(slot, out, frames);
    } else {
      MixEffect(slot, out, frames);
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// ---- Service wiring -------------------------------------------------------------
namespace {

bool NoDevice() {
  std::fprintf(stderr, "vexlan: no sound device (%s): playing without sound\n", SDL_GetError());
  return false;
}

void Unheard(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the sound library prints eight lines of its own on
// stderr; the game says it once, in its own words. SDL loads the same
// library, so the handler set here is the one it meets. Looked up at run
// time: the game builds and runs without the library.
void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(Unheard);
  // Kept loaded: unloading it would forget the handler.
}

}  // namespace

bool detail::AudioInit(bool headless) {
  Mixer& m = M();
  m.headless = headless;
  m.pendingFrames = 0;
  // Room for every channel a busy wave makes, so play never allocates.
  m.slots.reserve(256);
  if (headless) return true;
  SilenceAlsa();
  if (!m.audioSubsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return NoDevice();
    m.audioSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // 512 frames (12 ms) keep a sound a step starts close to its step; a
  // device that cannot go so low gives its own size.
  want.samples = 512;
  want.callback = Callback;
  SDL_AudioSpec have{};
  // SDL converts to whatever the hardware wants.
  m.lastCallbackNs = 0;
  m.lateBuffers = 0;
  m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  m.bufferFrames = m.device ? have.samples : 0;
  // Without a device the subsystem stays up until shutdown: quitting it
  // waits out a sleep of the device watcher's (a tenth of a second of
  // start-up).
  if (!m.device) return NoDevice();
  SDL_PauseAudioDevice(m.device, 0);
  return true;
}

void detail::AudioShutdown() {
  Mixer& m = M();
  {
    Guard guard;
    for (Slot& s : m.slots) {
      if (s.state == State::Playing) Finish(s);
    }
  }
  if (m.device) SDL_CloseAudioDevice(m.device);
  // Old handles stay stale: generations go on counting from here.
  m.slots.clear();
  m.device = 0;
  if (m.audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m.audioSubsystem = false;
}

void detail::AudioAdvance(double ms) {
  Mixer& m = M();
  if (ms <= 0) return;
  Guard guard;
  m.pendingFrames += ms * kRate / 1000.0;
  // The slack keeps 1000/60 ms steps at exactly 735 frames each.
  auto frames = static_cast<int64_t>(std::floor(m.pendingFrames + 1e-6));
  m.pendingFrames = std::max(0.0, m.pendingFrames - static_cast<double>(frames));
  m.played += frames;
  Advance(frames);
}

// ---- Game calls -------------------------------------------------------------------
SoundPtr LoadSound(const std::string& path, int flags) {
  auto sound = std::make_shared<Sound>();
  sound->loop = (flags & SOUND_LOOP) != 0;
  bool ogg = false;
  bool ok = ReadKind(path, ogg) && (ogg ? LoadSong(path, *sound) : LoadEffect(path, *sound));
  return ok ? sound : nullptr;
}

int SoundLength(const Sound* sound) {
  return sound ? sound->lengthMs : 0;
}

size_t SoundSampleBytes(const Sound* sound) {
  if (!sound) return 0;
  return sound->pcm16.size() * sizeof(int16_t) + sound->pcm.size() * sizeof(float);
}

int64_t SoundFrames(const Sound* sound) {
  return sound ? sound->frames : 0;
}

int64_t SoundClock() {
  Guard guard;
  return M().played;
}

Channel AllocChannel() {
  Guard guard;
  int index = Allocate();
  return index < 0 ? NoChannel : HandleOf(index);
}

Channel PlaySound(const Sound* sound, Channel channel) {
  if (!sound) return channel;
  Guard guard;
  Mixer& m = M();
  int index = -1;
  if (Slot* slot = Resolve(channel)) {
    index = static_cast<int>(slot - m.slots.data());
  } else {
    index = Allocate();
    if (index < 0) return NoChannel;
  }
  // The mixer owns the playback state of a sound; the game's pointer is const.
  Sound* s = const_cast<Sound*>(sound);
  Slot& slot = m.slots[index];
  if (slot.state == State::Playing) Finish(slot);
  if (s->song) {
    if (s->slot >= 0 && s->slot != index) Finish(m.slots[s->slot]);
    RestartSong(*s);
    s->slot = index;
  }
  slot.sound = s;
  slot.state = State::Playing;
  slot.paused = false;
  slot.volume = 1;
  slot.heard = 0;
  slot.pos = 0;
  slot.mixed = false;
  return HandleOf(index);
}

void StopChannel(Channel channel) {
  Guard guard;
  Slot* slot = Resolve(channel);
  if (slot && slot->state == State::Playing) Finish(*slot);
}

void PauseChannel(Channel channel) {
  Guard guard;
  Slot* slot = Resolve(channel);
  if (slot && slot->state == State::Playing) slot->paused = true;
}

void ResumeChannel(Channel channel) {
  Guard guard;
  Slot* slot = Resolve(channel);
  if (slot && slot->state == State::Playing) slot->paused = false;
}

void SetChannelVolume(Channel channel, float volume) {
  Guard guard;
  Slot* slot = Resolve(channel);
  if (slot) slot->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool ChannelPlaying(Channel channel) {
  Guard guard;
  Slot* slot = Resolve(channel);
  return slot && slot->state == State::Playing;
}

int ChannelsAllocated() {
  Guard guard;
  return M().allocated;
}

// Paused channels are playing but not sounding.
int ChannelsSounding() {
  Guard guard;
  int n = 0;
  for (const Slot& s : M().slots) {
    if (s.state == State::Playing && !s.paused) ++n;
  }
  return n;
}

bool AudioDeviceOpen() {
  return M().device != 0;
}

int AudioBufferFrames() {
  return M().bufferFrames;
}

int LateAudioBuffers() {
  return M().lateBuffers;
}

}  // namespace plat
