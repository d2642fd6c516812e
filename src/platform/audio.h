// Sounds, looping songs and channels, mixed by our own mixer on SDL's audio
// device. With no device (a server, a container, a headless run) everything
// works the same and is silent. A channel plays for as long as the game's
// millisecond counter says its sound lasts, whatever the device has mixed, so
// "is playing" is the same in every run of the same game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

struct Sound;  // decoded effect or streamed song
using SoundPtr = std::shared_ptr<Sound>;

enum SoundFlags { SOUND_LOOP = 1 };

// WAV effects are decoded at load (16-bit ones at the mixer's 44,100 Hz are
// kept as they are, anything else converted); ".ogg" files are Ogg Vorbis
// songs, streamed.
// Returns null when the file cannot be read.
SoundPtr LoadSound(const std::string& path, int flags = 0);
// Length in milliseconds (songs: one pass of the loop).
int SoundLength(const Sound* sound);
// Bytes of samples an effect keeps in memory (a song: none, it streams).
size_t SoundSampleBytes(const Sound* sound);
// Length of one pass in mixer frames: a channel playing it ends once the
// mixer's clock has moved this far (at least one frame) past its start.
int64_t SoundFrames(const Sound* sound);
// The mixer's clock: mixer frames of the game's time played since the
// program started. It moves only at ticks, as the millisecond counter does,
// so a game can keep its own books of which of its sounds still play.
int64_t SoundClock();

// A channel is a handle. A channel that has finished (or never played) may be
// handed out again by a later allocation; its old handle then reads as not
// playing, and stop, pause, resume and volume on it do nothing. Playing on an
// old handle returns a new one: keep the handle PlaySound returns.
using Channel = uint32_t;
constexpr Channel NoChannel = 0;

Channel AllocChannel();
// Plays on `channel` (stopping what it played), or on a fresh channel when it
// is NoChannel or no longer ours. Volume 1 unless set afterwards.
Channel PlaySound(const Sound* sound, Channel channel = NoChannel);
void StopChannel(Channel channel);
void PauseChannel(Channel channel);
void ResumeChannel(Channel channel);
void SetChannelVolume(Channel channel, float volume);  // 0..1
bool ChannelPlaying(Channel channel);                  // paused counts as playing

// Diagnostics for tests: channels allocated since start, channels sounding now.
int ChannelsAllocated();
int ChannelsSounding();
bool AudioDeviceOpen();
// The device's buffer in frames (0 without a device), and the buffers the
// device asked for after it had run out of what was queued, since it opened.
int AudioBufferFrames();
int LateAudioBuffers();

}  // namespace plat
