// Two machines playing one game, both in this process (support/online_pair.h):
// what they say to each other, how they meet or refuse, correct themselves,
// notice a silent partner or games that came apart, and record the session.
#include "shell/online.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "common/flow.h"
#include "common/pictures.h"
#include "common/sound.h"
#include "online/session.h"
#include "online/wire.h"
#include "platform/link.h"
#include "present/particles.h"
#include "present/present.h"
#include "rules/game.h"
#include "shell/headless.h"
#include "shell/replay.h"
#include "shell/shell.h"
#include "support/game_folder.h"
#include "support/online_pair.h"
#include "support/random_input.h"
#include "support/udp_relay.h"
#include "world/digest.h"
#include "world/events.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/sound.h"

namespace {

using online::Session;

// The confirmed frames of a session played again on one machine: the
// digests it gives every 60 frames.
std::vector<std::pair<int, uint64_t>> PlayedAlone(const Session& s) {
  std::vector<online::PlayerFrame> p1 = s.ConfirmedControls(0), p2 = s.ConfirmedControls(1);
  online::StartSharedGame(s.Seed());
  std::vector<std::pair<int, uint64_t>> digests;
  for (size_t i = 0; i < p1.size(); ++i) {
    ControlInput controls;
    online::DecodePlayer(p1[i], 0, controls);
    online::DecodePlayer(p2[i], 1, controls);
    int frame = static_cast<int>(i) + 1;
    bool going = StepGame(online::SharedFrameInput(frame, controls));
    if (frame % online::kDigestEvery == 0) digests.emplace_back(frame, PlayDigest());
    if (!going) break;
  }
  DiscardEvents();
  return digests;
}

// Over UDP on loopback, through a simulated network of 100 ms there and
// back, 20 ms of jitter and 5% loss.
TEST(Online, TwoMachinesOnABadNetworkPlayOneGame) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  plat::SkipDrawing(true);
  plat::NetworkFigures net;
  net.delayMs = 50;
  net.jitterMs = 20;
  net.loss = 0.05;
  net.duplicate = 0.02;
  net.reorder = 0.02;
  OnlinePair match(net, -1, HelloOf(false), true);
  ASSERT_TRUE(match.Ready());
  for (int frame = 0; frame < 4000; ++frame) {
    match.Frame(frame);
    if (match.host.session->State() == Session::Phase::kEnded ||
        match.joiner.session->State() == Session::Phase::kEnded) {
      break;
    }
  }
  const Session &host = *match.host.session, &joiner = *match.joiner.session;
  ASSERT_EQ(host.Why(), "");
  ASSERT_EQ(joiner.Why(), "");
  EXPECT_EQ(host.InputDelay(), joiner.InputDelay());
  EXPECT_GE(host.InputDelay(), 1);
  EXPECT_GT(host.Confirmed(), 3000);
  EXPECT_GT(host.Figures().rollbacks + joiner.Figures().rollbacks, 100);
  EXPECT_LE(host.Figures().deepestRollback, online::kWindow);
  EXPECT_EQ(host.DifferedAt() + joiner.DifferedAt(), 0);
  // The two compared their games, and both are the game their confirmed
  // controls make when played alone.
  ASSERT_GT(host.ConfirmedDigests().size(), 40u);
  std::vector<std::pair<int, uint64_t>> alone = PlayedAlone(host);
  for (const Session* s : {&host, &joiner}) {
    for (size_t i = 0; i < s->ConfirmedDigests().size(); ++i) {
      ASSERT_EQ(s->ConfirmedDigests()[i], alone[i]) << "host " << (s == &host);
    }
  }
  for (int p = 0; p < 2; ++p) {
    std::vector<online::PlayerFrame> a = host.ConfirmedControls(p), b = joiner.ConfirmedControls(p);
    size_t both = std::min(a.size(), b.size());
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + both, b.begin())) << "player " << p + 1;
  }
}

// Every kind of message comes back as it was sent; what is cut, padded or
// garbled is refused whole or read as some message, never read past.
TEST(Online, MessagesComeBackWholeAndGarbageIsRefused) {
  std::vector<online::Message> sent(7);
  sent[0].kind = online::Message::kHello;
  sent[0].hello = HelloOf(true);
  sent[0].hello.inputDelay = 3;
  sent[1].kind = online::Message::kBegin;
  sent[1].begin = {0xdeadbeef, 3};
  sent[2].kind = online::Message::kInputs;
  sent[2].inputs.ack = 1000;
  sent[2].inputs.frame = 1003;
  sent[2].inputs.advantage = -2;
  sent[2].inputs.first = 990;
  std::mt19937 rng(5);
  for (int i = 0; i < online::kMaxFrames; ++i) {
    online::PlayerFrame f{};
    for (uint8_t& b : f) b = rng() % 3 == 0 ? static_cast<uint8_t>(rng()) : 0;
    sent[2].inputs.frames.push_back(f);
  }
  sent[3].kind = online::Message::kDigest;
  sent[3].digest = {600, 0x0123456789abcdefULL};
  sent[4].kind = online::Message::kPing;
  sent[4].ping = 77;
  sent[5].kind = online::Message::kPong;
  sent[5].ping = 78;
  sent[6].kind = online::Message::kBye;
  sent[6].bye = online::ByeReason::kDiffer;
  sent[6].byeFrame = 1260;
  for (const online::Message& m : sent) {
    std::string bytes = online::Encode(m);
    ASSERT_LE(bytes.size(), plat::kMaxMessage);
    online::Message back;
    ASSERT_TRUE(online::Decode(bytes, back)) << static_cast<char>(m.kind);
    EXPECT_EQ(online::Encode(back), bytes);
    // Cut anywhere, a message is not whole; with a byte more, neither.
    for (size_t n = 0; n < bytes.size(); ++n) {
      EXPECT_FALSE(online::Decode(bytes.substr(0, n), back)) << static_cast<char>(m.kind) << n;
    }
    EXPECT_FALSE(online::Decode(bytes + '\0', back));
    // Garbled bytes decode or not, but always within bounds (the sanitizer
    // build watches the reads).
    for (int i = 0; i < 2000; ++i) {
      std::string garbled = bytes;
      for (int k = 0; k < 3; ++k) garbled[rng() % garbled.size()] = static_cast<char>(rng());
      if (online::Decode(garbled, back) && back.kind == online::Message::kInputs) {
        EXPECT_GE(back.inputs.frames.size(), 1u);
        EXPECT_LE(back.inputs.frames.size(), static_cast<size_t>(online::kMaxFrames));
      }
    }
  }
  // A partner's version is shown only as printable text.
  online::Hello odd = HelloOf(false);
  odd.version = "1.2\n\x1b[2J";
  EXPECT_EQ(online::Differences(HelloOf(true), odd),
            "the partner's game differs: version 1.2??[2J (this is 1.2)");
  // A hello of another protocol is read as far as every protocol agrees,
  // and named by it.
  online::Message old;
  old.kind = online::Message::kHello;
  old.hello = HelloOf(false);
  old.hello.protocol = 1;
  old.hello.version = "1.1";
  online::Message back;
  ASSERT_TRUE(online::Decode(online::Encode(old), back));
  EXPECT_EQ(
      online::Differences(HelloOf(true), back.hello),
      "the partner's game differs: protocol 1 (this game speaks 2); version 1.1 (this is 1.2)");
}

// A partner whose game differs is refused by both with one line naming the
// difference; two hosts are refused too.
TEST(Online, MachinesThatDoNotPlayTheSameGameAreRefusedOnBoth) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  online::Hello other = HelloOf(false);
  other.rules = 0x9999;
  other.graphicsSet = 1;
  other.pictures = 1;
  // The rules time the bump and the respawn sounds: twice as long, they
  // part the games.
  online::Hello sounds = HelloOf(false);
  sounds.sounds[5] *= 2;
  sounds.sounds[11] *= 2;
  online::Hello sound = HelloOf(false);
  sound.sounds[0] += 1;
  struct Case {
    online::Hello joiner;
    const char* host;
    const char* joined;
  };
  for (const Case& c :
       {Case{other, "the partner's game differs: graphics set 2 (this is set 1); rules",
             "the partner's game differs: graphics set 1 (this is set 2); rules"},
        Case{sounds, "the partner's game differs: sounds sfx/bump.wav, sfx/respawn.wav",
             "the partner's game differs: sounds sfx/bump.wav, sfx/respawn.wav"},
        Case{sound, "the partner's game differs: sound sfx/spawn.wav",
             "the partner's game differs: sound sfx/spawn.wav"},
        Case{HelloOf(true), "the partner is hosting a game too",
             "the partner is hosting a game too"}}) {
    OnlinePair match({}, -1, c.joiner);
    for (int f = 0; f < 60 && (match.host.session->State() != Session::Phase::kEnded ||
                               match.joiner.session->State() != Session::Phase::kEnded);
         ++f) {
      match.Frame(f);
    }
    EXPECT_EQ(match.host.session->Why(), c.host);
    EXPECT_EQ(match.joiner.session->Why(), c.joined);
  }
}

// One machine's frames alone, while the other's are not run (frozen, gone).
void FrameAlone(OnlinePair& match, OnlinePair::Machine& m) {
  RestoreGame(m.game);
  m.session->Frame(ControlInput{});
  SaveGame(m.game);
  DiscardEvents();
  match.now += 1000.0 / 60;
}

// A partner that stops answering ends the game after 5 seconds of silence,
// and when it comes back it is told why; one that leaves ends it at once;
// neither waits forever.
TEST(Online, APartnerThatFallsSilentOrLeavesEndsTheGameAndEachIsToldWhy) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  plat::SkipDrawing(true);
  for (bool leaves : {false, true}) {
    OnlinePair match({});
    int f = 0;
    for (; f < 300; ++f) match.Frame(f);
    ASSERT_TRUE(match.Playing());
    if (leaves) match.joiner.session->Leave();
    int silentFrom = f;
    while (match.host.session->State() != Session::Phase::kEnded && f < 1000) {
      FrameAlone(match, match.host);
      ++f;
    }
    if (leaves) {
      EXPECT_EQ(match.host.session->Why(), "the partner left the game");
      EXPECT_LE(f - silentFrom, 2);
      continue;
    }
    EXPECT_EQ(match.host.session->Why(), "no word from the partner for 5 seconds");
    EXPECT_NEAR(f - silentFrom, 300, 2);
    // It waited at its window's end for the partner, no further.
    EXPECT_LE(match.host.session->Stepped() - match.host.session->Confirmed(), online::kWindow);
    // The frozen partner comes back to the host's reason, not its own.
    FrameAlone(match, match.joiner);
    EXPECT_EQ(match.joiner.session->Why(),
              "the partner heard nothing from this machine for 5 seconds");
  }
}

// A joiner whose host never answers gives up as a silent partner is given
// up, after 5 seconds, naming the address.
TEST(Online, AJoinerGivesUpOnAHostThatNeverAnswersAfterFiveSeconds) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  int port = 0;
  HostOnLoopback(port).reset();  // nobody answers there now
  double now = 0;
  Session joiner(plat::Join("127.0.0.1", port), HelloOf(false), -1, 0, [&] { return now; });
  int f = 0;
  for (; f < 1000 && joiner.State() != Session::Phase::kEnded; ++f) {
    joiner.Frame(ControlInput{});
    now += 1000.0 / 60;
  }
  EXPECT_EQ(joiner.Why(), "no answer from 127.0.0.1:" + std::to_string(port));
  EXPECT_NEAR(f, 300, 2);
}

// A stranger who connects to a waiting host and says nothing neither ends
// the hosting nor keeps the partner out: the partner meets the host and
// they play, and the stranger is told the host has a partner.
TEST(Online, AStrangerWhoConnectsAndSaysNothingLeavesTheHostingOpen) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  plat::SkipDrawing(true);
  int port = 0;
  std::unique_ptr<plat::Link> hostLink = HostOnLoopback(port);
  ASSERT_TRUE(hostLink);
  OnlinePair match(std::move(hostLink), nullptr);
  std::unique_ptr<plat::Link> stranger = plat::Join("127.0.0.1", port);
  // Twice the silence limit with the stranger connected: still hosting.
  for (int f = 0; f < 600; ++f) {
    stranger->Service();
    match.Frame(f);
  }
  EXPECT_EQ(stranger->State(), plat::LinkState::kConnected);
  EXPECT_EQ(match.host.session->State(), Session::Phase::kConnecting);
  match.Join(plat::Join("127.0.0.1", port));
  for (int f = 0; f < 600 && !match.Playing(); ++f) {
    stranger->Service();
    match.Frame(f);
  }
  ASSERT_TRUE(match.Playing()) << match.host.session->Why() << " / " << match.joiner.session->Why();
  for (int f = 0; f < 600 && stranger->State() != plat::LinkState::kClosed; ++f) {
    stranger->Service();
    match.Frame(f);
  }
  EXPECT_EQ(stranger->Why(),
            "the host at 127.0.0.1:" + std::to_string(port) + " already has a partner");
}

// The game's input delay is the larger of the two the players named, else
// the host's choice from the round trip (none on a line without delay).
TEST(Online, TheInputDelayIsTheLargerOfTheTwoNamed) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  plat::SkipDrawing(true);
  struct Case {
    int host, joiner, played;
  };
  for (const Case& c :
       {Case{-1, -1, 0}, Case{1, 3, 3}, Case{3, 1, 3}, Case{-1, 2, 2}, Case{2, -1, 2}}) {
    OnlinePair match({}, c.host, HelloOf(false), false, c.joiner);
    for (int f = 0; f < 200 && !match.Playing(); ++f) match.Frame(f);
    ASSERT_TRUE(match.Playing()) << c.host << " " << c.joiner;
    EXPECT_EQ(match.host.session->InputDelay(), c.played) << c.host << " " << c.joiner;
    EXPECT_EQ(match.joiner.session->InputDelay(), c.played) << c.host << " " << c.joiner;
    EXPECT_EQ(match.host.session->PartnerDelay(), c.joiner);
    EXPECT_EQ(match.joiner.session->PartnerDelay(), c.host);
  }
}

// A WAV file of `frames` silent 16-bit mono frames at the mixer's rate.
std::string SilentWav(uint32_t frames) {
  auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  std::string data(2 * frames, '\0');
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) +
         std::string("\1\0\1\0", 4) + u32(44100) + u32(88200) + std::string("\2\0\x10\0", 4) +
         "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

// The handshake compares what the rules read from the files: what collides
// in the pictures and how long each sound effect plays. A title picture
// changed throughout is the same game; an egg with a pixel less, or a bump
// sound twice as long, is not.
TEST(Online, TheHandshakeComparesWhatTheRulesReadFromTheFiles) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  const online::Hello mine = ThisMachine(true);
  auto reloaded = [] {
    LoadGraphics(Flow.FilterInUse);
    LoadSounds();
    return ThisMachine(false);
  };
  auto change = [](const pictures::Picture& picture, bool (*pixel)(uint32_t&)) {
    plat::Pixmap pixmap;
    ASSERT_TRUE(plat::LoadPixmap(PathOf(picture), pixmap, false));
    for (uint32_t& p : pixmap.pixels) {
      if (pixel(p)) break;
    }
    ASSERT_TRUE(plat::SavePixmap(pixmap, PathOf(picture), 1));
  };
  change(pictures::Title, [](uint32_t& p) {
    p = ~p;  // every pixel, its alpha too
    return false;
  });
  EXPECT_EQ(online::Differences(mine, reloaded()), "");
  change(pictures::Egg, [](uint32_t& p) {
    if (p >> 31 == 0) return false;
    p &= 0x00ffffff;  // the first solid pixel, clear
    return true;
  });
  EXPECT_EQ(online::Differences(mine, reloaded()),
            "the partner's game differs: collision pictures");
  // The sounds are shared with the build's folder: this one gets its own.
  std::filesystem::remove("sfx");
  std::filesystem::copy(VEXLAN_GAME_DIR "/sfx", "sfx", std::filesystem::copy_options::recursive);
  WriteBytes("sfx/bump.wav", SilentWav(2 * mine.sounds[5]));
  online::Hello theirs = reloaded();
  EXPECT_EQ(theirs.sounds[5], 2 * mine.sounds[5]);
  EXPECT_EQ(online::Differences(mine, theirs),
            "the partner's game differs: collision pictures; sound sfx/bump.wav");
}

// Two games that come apart are stopped on both machines at the next
// digest, and each machine's recording plays back: the sound one as
// recorded, the faulty one parting at the frame named.
TEST(Online, GamesThatComeApartStopOnBothAndAreRecorded) {
  ScratchGameFolder folder;
  int differedAt = 0;
  {
    HeadlessGame headless(3);
    plat::SkipDrawing(true);
    OnlinePair match({});
    int f = 0;
    for (; f < 400; ++f) match.Frame(f);
    ASSERT_TRUE(match.Playing());
    match.joiner.game.Game.Scores[0] += 50;  // a fault only one machine has
    int broken = match.joiner.session->Stepped();
    while (f < 1000 && match.host.session->State() != Session::Phase::kEnded) match.Frame(f++);
    const Session &host = *match.host.session, &joiner = *match.joiner.session;
    EXPECT_EQ(joiner.State(), Session::Phase::kEnded);
    differedAt = host.DifferedAt();
    EXPECT_GT(differedAt, broken);
    EXPECT_LE(differedAt, broken + 2 * online::kDigestEvery);
    EXPECT_EQ(joiner.DifferedAt(), differedAt);
    EXPECT_EQ(host.Why(), "the two games differ at frame " + std::to_string(differedAt));
    SessionStart start = StartedWith();
    for (const Session* s : {&host, &joiner}) {
      start.seed = s->Seed();
      ASSERT_TRUE(plat::WriteFileAtomic(
          s == &host ? "host.vxr" : "joiner.vxr",
          EncodeOnlineReplay(start, s->LocalPlayer(), s->ConfirmedControls(0),
                             s->ConfirmedControls(1), s->ConfirmedDigests())));
    }
  }
  Playback host = PlayBack("host.vxr", true);
  EXPECT_TRUE(host.asRecorded) << host.message;
  Playback joiner = PlayBack("joiner.vxr", true);
  EXPECT_EQ(joiner.partedAt, differedAt) << joiner.message;
}

// A step made again with other controls: what it no longer makes is taken
// back (its burst goes, its sound stops), what it makes anew plays once.
TEST(Online, ACorrectionTakesBackWhatTheStepNoLongerMakes) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  plat::SkipDrawing(true);
  DiscardEvents();
  int64_t step = TheGame.Step + 1;
  auto make = [&](float x, bool sound) {
    TheGame.Step = step;
    BeginStepEvents(step);
    EmitParticle(x, 100, 0, Particle::kBurst, 0);
    if (sound) PlaySfx(SndBump);
  };
  int parts = Particles.PartCount, sounding = plat::ChannelsSounding();
  make(50, true);
  PlayEvents();
  EXPECT_EQ(Particles.PartCount, parts + 1);
  EXPECT_EQ(plat::ChannelsSounding(), sounding + 1);
  // Made again: the same burst elsewhere, no sound.
  make(60, false);
  PlayEvents();
  EXPECT_EQ(Particles.PartCount, parts + 1);
  EXPECT_EQ(plat::ChannelsSounding(), sounding);
  // And once more as it was made the second time: nothing new.
  make(60, false);
  PlayEvents();
  EXPECT_EQ(Particles.PartCount, parts + 1);
}

}  // namespace
