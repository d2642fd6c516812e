// Sounds, songs and channels of the platform's mixer, run headless on the
// virtual clock: the clock decides how long a channel plays, the mixer what
// is heard.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/internal.h"
#include "platform/mixer.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
constexpr double kPi = 3.14159265358979323846;

// Tone of `ms` milliseconds: a 441 Hz sine, or a constant level when `level`
// is set (so mixed output can be checked sample for sample).
std::vector<float> Tone(int rate, int channels, int ms, float level = 0) {
  int frames = rate * ms / 1000;
  std::vector<float> v;
  for (int i = 0; i < frames; ++i) {
    float s = level != 0 ? level : static_cast<float>(0.5 * std::sin(2 * kPi * 441 * i / rate));
    for (int c = 0; c < channels; ++c) v.push_back(s);
  }
  return v;
}

std::string Wav16(int rate, int channels, const std::vector<int16_t>& samples) {
  std::string pcm;
  for (int16_t v : samples) {
    pcm += static_cast<char>(v & 0xff);
    pcm += static_cast<char>((v >> 8) & 0xff);
  }
  std::string out = "RIFF";
  plat::PutInt32LE(out, static_cast<int32_t>(36 + pcm.size()));
  out += "WAVEfmt ";
  plat::PutInt32LE(out, 16);
  plat::PutInt32LE(out, 1 | (channels << 16));  // PCM, channel count
  plat::PutInt32LE(out, rate);
  plat::PutInt32LE(out, rate * channels * 2);
  plat::PutInt32LE(out, (channels * 2) | (16 << 16));  // block align, bits
  out += "data";
  plat::PutInt32LE(out, static_cast<int32_t>(pcm.size()));
  return out + pcm;
}

std::string Wav(int rate, int channels, const std::vector<float>& samples) {
  std::vector<int16_t> pcm;
  for (float s : samples) pcm.push_back(static_cast<int16_t>(std::lround(s * 32767)));
  return Wav16(rate, channels, pcm);
}

// Distinct samples over the whole 16-bit range, both ends included.
std::vector<int16_t> Ramp(int count) {
  std::vector<int16_t> v;
  for (int i = 0; i < count; ++i) v.push_back(static_cast<int16_t>(-32768 + (i * 7919) % 65536));
  v[count - 1] = 32767;
  return v;
}

std::string Ogg(int rate, int channels, const std::vector<float>& samples) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.5f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  std::string out;
  ogg_page page;
  auto append = [&] {
    out.append(reinterpret_cast<char*>(page.header), page.header_len);
    out.append(reinterpret_cast<char*>(page.body), page.body_len);
  };
  ogg_packet id, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
  ogg_stream_packetin(&os, &id);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  while (ogg_stream_flush(&os, &page)) append();

  int frames = static_cast<int>(samples.size()) / channels;
  float** buf = vorbis_analysis_buffer(&vd, frames);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) buf[c][i] = samples[i * channels + c];
  }
  vorbis_analysis_wrote(&vd, frames);
  vorbis_analysis_wrote(&vd, 0);
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&vd, &packet)) {
      ogg_stream_packetin(&os, &packet);
      while (ogg_stream_pageout(&os, &page)) append();
    }
  }
  while (ogg_stream_flush(&os, &page)) append();
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vexlan-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    plat::Options o;
    o.headless = true;
    ASSERT_TRUE(plat::Init(o));
  }
  void TearDown() override {
    plat::Shutdown();
    fs::remove_all(dir_);
  }

  plat::SoundPtr Load(const std::string& name, const std::string& bytes, int flags = 0) {
    std::string path = (fs::path(dir_) / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return plat::LoadSound(path, flags);
  }
  // A 100 ms effect at the mixer's own rate.
  plat::SoundPtr Effect(float level = 0.5f) {
    return Load("fx.wav", Wav(44100, 1, Tone(44100, 1, 100, level)));
  }
  static std::vector<float> Render(int frames) {
    std::vector<float> out(2 * frames);
    plat::mixer::Render(out.data(), frames);
    return out;
  }
  std::string dir_;
};

TEST_F(Audio, EffectPlaysForItsLengthOfVirtualTime) {
  // The second file needs converting: 22050 Hz stereo.
  for (auto sound : {Effect(), Load("st.wav", Wav(22050, 2, Tone(22050, 2, 100)))}) {
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(plat::SoundLength(sound.get()), 100, 1);
    plat::Channel ch = plat::PlaySound(sound.get());
    EXPECT_NE(ch, plat::NoChannel);
    plat::AdvanceVirtualClock(plat::SoundLength(sound.get()) - 2);
    EXPECT_TRUE(plat::ChannelPlaying(ch));
    plat::AdvanceVirtualClock(3);
    EXPECT_FALSE(plat::ChannelPlaying(ch));
  }

  // 1000/60 ms frames: six frames (100 ms) are exactly the effect.
  auto fx = Effect();
  EXPECT_EQ(plat::SoundLength(fx.get()), 100);
  plat::Channel ch = plat::PlaySound(fx.get());
  for (int i = 0; i < 5; ++i) plat::AdvanceVirtualClock(1000.0 / 60);
  EXPECT_TRUE(plat::ChannelPlaying(ch));
  plat::AdvanceVirtualClock(1000.0 / 60);
  EXPECT_FALSE(plat::ChannelPlaying(ch));
}

// A channel plays for the effect's length in mixer frames: a file at the
// mixer's rate for its sample count, a 22,050 Hz one for twice its count
// (what the converter makes of it), so the same effect rewritten at
// 44,100 Hz with each sample doubled plays exactly as long. Only the former
// is kept as the file's 16-bit samples.
TEST_F(Audio, EffectsPlayForTheirFramesAndKeepSamplesAsRecordedAtTheMixerRate) {
  struct Case {
    int rate, channels, samples;  // samples per channel
    int64_t frames;
    size_t bytes;
  } cases[] = {
      {44100, 1, 3001, 3001, 3001 * 2}, {44100, 2, 3001, 3001, 3001 * 4},
      {22050, 1, 1501, 3002, 3002 * 8}, {22050, 2, 1501, 3002, 3002 * 8},
      {44100, 1, 6002, 6002, 6002 * 2}, {22050, 1, 3001, 6002, 6002 * 8},
  };
  auto ms = [](int64_t frames) { return static_cast<double>(frames) * 1000.0 / 44100; };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " +
                 std::to_string(c.samples));
    auto fx =
        Load("fx.wav", Wav16(c.rate, c.channels, std::vector<int16_t>(c.samples * c.channels, 99)));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(plat::SoundSampleBytes(fx.get()), c.bytes);
    EXPECT_EQ(plat::SoundLength(fx.get()), c.frames * 1000 / 44100);
    plat::Channel ch = plat::PlaySound(fx.get());
    plat::AdvanceVirtualClock(ms(c.frames - 1));
    EXPECT_TRUE(plat::ChannelPlaying(ch));
    plat::AdvanceVirtualClock(ms(1));
    EXPECT_FALSE(plat::ChannelPlaying(ch));
  }
}

// Kept samples are mixed as the floats the converter would have made of them:
// s / 32768, a mono sample on both sides, then the channel's volume.
TEST_F(Audio, KeptSamplesMixAsTheConvertedFloats) {
  std::vector<int16_t> ramp = Ramp(600);
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    auto fx = Load("fx.wav", Wav16(44100, channels, ramp));
    ASSERT_NE(fx, nullptr);
    int frames = static_cast<int>(ramp.size()) / channels;
    for (float volume : {1.0f, 0.3f}) {
      plat::Channel ch = plat::PlaySound(fx.get());
      plat::SetChannelVolume(ch, volume);
      std::vector<float> out = Render(frames + 4);
      for (int i = 0; i < frames; ++i) {
        for (int side = 0; side < 2; ++side) {
          int16_t sample = ramp[static_cast<size_t>(i * channels + (channels == 2 ? side : 0))];
          ASSERT_EQ(out[2 * i + side], static_cast<float>(sample) * (1.0f / 32768) * volume)
              << "frame " << i << " side " << side << " volume " << volume;
        }
      }
      for (int i = 2 * frames; i < 2 * (frames + 4); ++i) ASSERT_EQ(out[i], 0.0f);
      plat::StopChannel(ch);
    }
  }
  // Looped, the samples follow on from the start.
  auto loop = Load("loop.wav", Wav16(44100, 1, {100, 200, 300}), plat::SOUND_LOOP);
  ASSERT_NE(loop, nullptr);
  plat::PlaySound(loop.get());
  std::vector<float> out = Render(7);
  const int16_t want[] = {100, 200, 300, 100, 200, 300, 100};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[2 * i], want[i] * (1.0f / 32768)) << i;
}

TEST_F(Audio, PausedCountsAsPlayingAndHoldsItsPlace) {
  auto fx = Effect();
  plat::Channel ch = plat::PlaySound(fx.get());
  plat::AdvanceVirtualClock(50);
  plat::PauseChannel(ch);
  plat::AdvanceVirtualClock(1000);
  EXPECT_TRUE(plat::ChannelPlaying(ch));
  EXPECT_EQ(plat::ChannelsSounding(), 0);
  plat::ResumeChannel(ch);
  EXPECT_EQ(plat::ChannelsSounding(), 1);
  plat::AdvanceVirtualClock(49);
  EXPECT_TRUE(plat::ChannelPlaying(ch));
  plat::AdvanceVirtualClock(1);
  EXPECT_FALSE(plat::ChannelPlaying(ch));

  // Stopping a paused channel ends it.
  ch = plat::PlaySound(fx.get(), ch);
  plat::PauseChannel(ch);
  plat::StopChannel(ch);
  EXPECT_FALSE(plat::ChannelPlaying(ch));
}

TEST_F(Audio, StaleHandlesAreIgnoredAndPlayingOnThemGivesAFreshOne) {
  auto fx = Effect();
  int allocated = plat::ChannelsAllocated();
  plat::Channel reserved = plat::AllocChannel();
  EXPECT_EQ(plat::ChannelsAllocated(), allocated + 1);
  EXPECT_FALSE(plat::ChannelPlaying(reserved));
  EXPECT_EQ(plat::PlaySound(fx.get(), reserved), reserved);  // still ours

  plat::AdvanceVirtualClock(200);  // finished: its slot may be handed out again
  plat::Channel old = reserved;
  plat::Channel fresh = plat::PlaySound(fx.get());
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(plat::ChannelPlaying(old));
  plat::StopChannel(old);
  plat::PauseChannel(old);
  plat::SetChannelVolume(old, 0);
  EXPECT_TRUE(plat::ChannelPlaying(fresh));
  EXPECT_EQ(plat::ChannelsSounding(), 1);
  EXPECT_FLOAT_EQ(Render(1)[0], 0.5f);  // volume untouched

  plat::Channel again = plat::PlaySound(fx.get(), old);
  EXPECT_NE(again, old);
  EXPECT_NE(again, fresh);
  EXPECT_EQ(plat::ChannelsSounding(), 2);
  EXPECT_NE(plat::PlaySound(fx.get(), plat::NoChannel), plat::NoChannel);
  EXPECT_FALSE(plat::ChannelPlaying(plat::NoChannel));

  // Playing again on a sounding channel restarts it there.
  plat::AdvanceVirtualClock(60);
  EXPECT_EQ(plat::PlaySound(fx.get(), fresh), fresh);
  plat::AdvanceVirtualClock(60);
  EXPECT_TRUE(plat::ChannelPlaying(fresh));
}

TEST_F(Audio, MixerAppliesVolumeClipsAndSilencesPausedChannels) {
  auto fx = Effect(0.5f);
  plat::Channel a = plat::PlaySound(fx.get());
  plat::SetChannelVolume(a, 0.5f);
  for (float s : Render(64)) ASSERT_FLOAT_EQ(s, 0.25f);
  plat::SetChannelVolume(a, 2.0f);  // clamped to 1
  EXPECT_FLOAT_EQ(Render(1)[0], 0.5f);

  plat::Channel b = plat::PlaySound(fx.get());
  plat::Channel c = plat::PlaySound(fx.get());
  EXPECT_FLOAT_EQ(Render(1)[1], 1.0f);  // 1.5 clipped
  plat::StopChannel(b);
  plat::StopChannel(c);

  plat::PauseChannel(a);
  for (float s : Render(8)) ASSERT_EQ(s, 0.0f);
  plat::ResumeChannel(a);

  // The device mixes the effect's 4410 frames and then silence, but the
  // game's clock alone ends the channel, so a game plays alike with a sound
  // card or without.
  Render(4410 - 66 - 1);
  EXPECT_FLOAT_EQ(Render(1)[0], 0.5f);
  for (float s : Render(16)) ASSERT_EQ(s, 0.0f);
  EXPECT_TRUE(plat::ChannelPlaying(a));
  plat::AdvanceVirtualClock(100);
  EXPECT_FALSE(plat::ChannelPlaying(a));
}

TEST_F(Audio, SongsLoopOrEndAndDecodeWithoutAGap) {
  struct Case {
    int rate, channels;
  } cases[] = {{44100, 2}, {22050, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    std::string bytes = Ogg(c.rate, c.channels, Tone(c.rate, c.channels, 200));
    auto looped = Load("song.ogg", bytes, plat::SOUND_LOOP);
    auto once = Load("once.ogg", bytes);
    ASSERT_NE(looped, nullptr);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(plat::SoundLength(looped.get()), 200);

    // Headless: the virtual clock alone decides.
    plat::Channel music = plat::PlaySound(looped.get(), plat::AllocChannel());
    plat::Channel jingle = plat::PlaySound(once.get());
    plat::AdvanceVirtualClock(199);
    EXPECT_TRUE(plat::ChannelPlaying(jingle));
    plat::AdvanceVirtualClock(1);
    EXPECT_FALSE(plat::ChannelPlaying(jingle));
    plat::AdvanceVirtualClock(10000);
    EXPECT_TRUE(plat::ChannelPlaying(music));
    plat::StopChannel(music);

    // Decoded: three passes of the loop with no silent stretch at the joins.
    music = plat::PlaySound(looped.get(), music);
    std::vector<float> out = Render(3 * 8820 + 100);
    EXPECT_TRUE(plat::ChannelPlaying(music));
    for (size_t start = 200; start + 2 * 64 < out.size() - 200; start += 2 * 32) {
      float peak = 0;
      for (size_t i = start; i < start + 2 * 64; ++i) peak = std::max(peak, std::fabs(out[i]));
      ASSERT_GT(peak, 0.2f) << "gap at frame " << start / 2;
    }
    plat::StopChannel(music);

    // Decoded once through: silence after its 8820 frames, and the channel
    // ends when its 200 ms have passed on the game's clock.
    jingle = plat::PlaySound(once.get());
    float peak = 0;
    for (float s : Render(8820 - 8)) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.2f);
    Render(16);
    for (float s : Render(64)) ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(plat::ChannelPlaying(jingle));
    plat::AdvanceVirtualClock(200);
    EXPECT_FALSE(plat::ChannelPlaying(jingle));
  }
}

TEST_F(Audio, UnreadableFilesLoadAsNothing) {
  std::string ogg = Ogg(44100, 1, Tone(44100, 1, 100));
  EXPECT_EQ(plat::LoadSound((fs::path(dir_) / "absent.wav").string()), nullptr);
  EXPECT_EQ(Load("empty.wav", ""), nullptr);
  EXPECT_EQ(Load("text.wav", "not a sound at all"), nullptr);
  EXPECT_EQ(Load("cut.wav", Wav(44100, 1, Tone(44100, 1, 100)).substr(0, 30)), nullptr);
  EXPECT_EQ(Load("cut.ogg", ogg.substr(0, 60), plat::SOUND_LOOP), nullptr);
  // One sample a second: no effect is recorded so, and it would grow 44,100-fold.
  EXPECT_EQ(Load("slow.wav", Wav(1, 1, std::vector<float>(2000, 0.25f))), nullptr);
  EXPECT_EQ(plat::SoundLength(nullptr), 0);
  plat::Channel ch = plat::AllocChannel();
  EXPECT_EQ(plat::PlaySound(nullptr, ch), ch);
  EXPECT_FALSE(plat::ChannelPlaying(ch));
}

// A short file whose chunk claims gigabytes loads as the short file it is,
// without asking for the memory claimed: the child's address space is held
// to a gigabyte more than it uses. (The sanitizers reserve terabytes of
// address space, so the limit cannot be set under them.)
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(Audio, AChunkClaimingGigabytesLoadsAsTheBytesPresent) {
  std::string wav = Wav(22050, 1, Tone(22050, 1, 100));
  std::string claim;
  plat::PutInt32LE(claim, static_cast<int32_t>(0xC8000000u));
  wav.replace(40, 4, claim);  // the data chunk's length
  // With its RIFF header, and without it (SDL reads a file that starts at
  // "WAVE" too).
  for (const std::string& file : {wav, wav.substr(8)}) {
    std::string path = (fs::path(dir_) / "claims.wav").string();
    std::ofstream(path, std::ios::binary) << file;
    auto loadHeldToAGigabyte = [&path] {
      long pages = 0;
      std::ifstream("/proc/self/statm") >> pages;
      rlim_t held = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                    (rlim_t{1} << 30);
      rlimit limit{held, held};
      setrlimit(RLIMIT_AS, &limit);
      plat::SoundPtr fx = plat::LoadSound(path);
      std::exit(fx && plat::SoundLength(fx.get()) == 100 ? 0 : 1);
    };
    EXPECT_EXIT(loadHeldToAGigabyte(), ::testing::ExitedWithCode(0), "") << file.substr(0, 4);
  }
}
#endif

TEST_F(Audio, ReleasingASoundStopsItsChannels) {
  auto fx = Effect();
  plat::Channel ch = plat::PlaySound(fx.get());
  fx.reset();
  EXPECT_FALSE(plat::ChannelPlaying(ch));
  EXPECT_EQ(Render(4)[0], 0.0f);
}

TEST_F(Audio, RealDeviceOpensAndPlays) {
  plat::detail::AudioShutdown();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(plat::detail::AudioInit(false));
  EXPECT_TRUE(plat::AudioDeviceOpen());
  EXPECT_EQ(plat::AudioBufferFrames(), 512);  // a device that allows it: 12 ms of sound queued
  auto song = Load("song.ogg", Ogg(44100, 2, Tone(44100, 2, 200)), plat::SOUND_LOOP);
  auto fx = Effect();
  plat::Channel music = plat::PlaySound(song.get());
  plat::Channel ch = plat::PlaySound(fx.get());
  EXPECT_TRUE(plat::ChannelPlaying(music));
  EXPECT_TRUE(plat::ChannelPlaying(ch));
  // Let the device's thread mix (and decode) a few blocks; nothing here
  // depends on how many.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  EXPECT_TRUE(plat::ChannelPlaying(music));
  plat::detail::AudioShutdown();
  EXPECT_FALSE(plat::AudioDeviceOpen());
  EXPECT_FALSE(plat::ChannelPlaying(music));
  plat::detail::AudioInit(true);
}

}  // namespace
