// Two machines playing one game, both in this process: each has its own
// game's value, swapped in for its frames, and the two talk over links in
// memory seen through a simulated network.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "online/session.h"
#include "online/wire.h"
#include "platform/link.h"
#include "present/present.h"
#include "rules/game.h"
#include "shell/headless.h"
#include "support/game_folder.h"
#include "support/random_input.h"
#include "world/digest.h"
#include "world/events.h"
#include "world/game.h"

namespace {

using online::Session;

online::Hello HelloOf(bool host) {
  online::Hello hello;
  hello.host = host;
  hello.version = "1.2";
  hello.rules = 0x1234;
  hello.pictures = 0x5678;
  return hello;
}

// Two machines and the network between them, on one virtual clock.
struct Match {
  double now = 0;
  struct Machine {
    std::unique_ptr<Session> session;
    GameValue game;
    RandomInput input;
    explicit Machine(uint32_t seed) : input(seed) {}
  };
  Machine host{21}, joiner{22};

  Match(const plat::NetworkFigures& net, int delay = -1,
        online::Hello joinerHello = HelloOf(false)) {
    std::unique_ptr<plat::Link> a, b;
    plat::MemoryLinks(a, b);
    auto clock = [this] { return now; };
    plat::NetworkFigures there = net;
    there.seed = net.seed + 1;
    host.session = std::make_unique<Session>(plat::Simulated(std::move(a), net, clock),
                                             HelloOf(true), delay, 777, clock);
    joiner.session = std::make_unique<Session>(plat::Simulated(std::move(b), there, clock),
                                               joinerHello, -1, 0, clock);
  }

  // A frame of the display on both machines; the joiner's display runs a
  // little slow, so that the two drift apart and have to level.
  void Frame(int n) {
    for (Machine* m : {&host, &joiner}) {
      if (m == &joiner && n % 500 == 250) continue;
      RestoreGame(m->game);
      m->session->Frame(m->input.Next().controls);
      SaveGame(m->game);
      DiscardEvents();
    }
    now += 1000.0 / 60;
  }
  bool Playing() const {
    return host.session->State() == Session::Phase::kPlaying &&
           joiner.session->State() == Session::Phase::kPlaying;
  }
};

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

TEST(Online, TwoMachinesOnABadNetworkPlayOneGame) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  plat::SkipDrawing(true);
  plat::NetworkFigures net;
  net.delayMs = 50;  // 100 ms there and back
  net.jitterMs = 20;
  net.loss = 0.05;
  net.duplicate = 0.02;
  net.reorder = 0.02;
  Match match(net);
  int frames = 0;
  for (; frames < 4000; ++frames) {
    match.Frame(frames);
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
  for (const Session* s : {&host, &joiner}) {
    plat::LinkCounts c = s->Counts();
    std::printf(
        "%s: delay %d, rollbacks %d (deepest %d, %lld steps again), stalls %d, skips %d, "
        "%lld bytes/s out\n",
        s == &host ? "host" : "joiner", s->InputDelay(), s->Figures().rollbacks,
        s->Figures().deepestRollback, static_cast<long long>(s->Figures().stepsAgain),
        s->Figures().stalls, s->Figures().skips, static_cast<long long>(c.bytesSent * 60 / frames));
  }
}

}  // namespace
