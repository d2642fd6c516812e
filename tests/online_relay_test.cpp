// Two machines playing one game over real UDP on loopback, in real time,
// through a bad line beneath the network's own code (support/udp_relay.h):
// ENet's own timers, pings and retries meet the loss as they would over a
// real line. The two play headless at 60 steps a second; the test mostly
// waits, and runs beside the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "online/session.h"
#include "platform/link.h"
#include "shell/headless.h"
#include "support/game_folder.h"
#include "support/online_pair.h"
#include "support/udp_relay.h"

namespace {

using Clock = std::chrono::steady_clock;
using online::Session;

// A minute of play; a quarter of it under the sanitizers, whose build is
// there for memory faults, not for the length of a game.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kPlayMs = 15000;
#else
constexpr double kPlayMs = 60000;
#endif

// At 250 ms round trip and 10% loss each way, with jitter, duplicates and
// datagrams held back, and a blackout of 3 seconds (less than the silence
// limit) halfway: the link holds, and the two stay one game.
TEST(OnlineLine, ALongLossyLineBeneathTheNetworkHoldsAndStaysOneGame) {
  ScratchGameFolder folder;
  HeadlessGame headless(3);
  plat::SkipDrawing(true);
  int port = 0;
  std::unique_ptr<plat::Link> hostLink = HostOnLoopback(port);
  ASSERT_TRUE(hostLink);
  LineFigures line;
  line.delayMs = 115;
  line.jitterMs = 20;
  line.loss = 0.10;
  line.duplicate = 0.01;
  line.reorder = 0.02;
  UdpRelay relay(port, line, 7);
  ASSERT_NE(relay.Port(), 0);

  const Clock::time_point start = Clock::now();
  auto ms = [start] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  OnlinePair match(std::move(hostLink), plat::Join("127.0.0.1", relay.Port()), ms);
  const double darkFrom = kPlayMs / 2, darkUntil = darkFrom + 3000;
  int frames = 0;
  for (; ms() < kPlayMs; ++frames) {
    std::this_thread::sleep_until(start + std::chrono::microseconds(frames * 1000000LL / 60));
    relay.Blackout(ms() >= darkFrom && ms() < darkUntil);
    match.Frame(frames);
    if (match.host.session->State() == Session::Phase::kEnded ||
        match.joiner.session->State() == Session::Phase::kEnded) {
      break;
    }
  }
  // Still playing, or over as the rules say (the random players may lose
  // every life): never ended for want of the other.
  const Session &host = *match.host.session, &joiner = *match.joiner.session;
  ASSERT_NE(host.State(), Session::Phase::kEnded) << host.Why();
  ASSERT_NE(joiner.State(), Session::Phase::kEnded) << joiner.Why();
  EXPECT_EQ(host.DifferedAt() + joiner.DifferedAt(), 0);
  EXPECT_EQ(host.InputDelay(), joiner.InputDelay());
  // The line was as bad as asked, and the two compared their games all the
  // while, each digest alike.
  UdpRelay::Tally tally = relay.Counts();
  EXPECT_GT(tally.lost, tally.passed / 20);
  EXPECT_GT(tally.darkened, 0);
  size_t both = std::min(host.ConfirmedDigests().size(), joiner.ConfirmedDigests().size());
  EXPECT_GE(both + 2, static_cast<size_t>(host.Confirmed() / online::kDigestEvery));
  EXPECT_GT(host.Confirmed(), kPlayMs / 1000 * 60 / 2);
  for (size_t i = 0; i < both; ++i) {
    ASSERT_EQ(host.ConfirmedDigests()[i], joiner.ConfirmedDigests()[i]) << i;
  }
  std::printf(
      "%.0f s at 250 ms and 10%% loss: %d frames shown, %d steps confirmed, input delay %d, "
      "%d + %d corrections, %lld datagrams passed, %lld lost\n",
      ms() / 1000, frames, host.Confirmed(), host.InputDelay(), host.Figures().rollbacks,
      joiner.Figures().rollbacks, static_cast<long long>(tally.passed),
      static_cast<long long>(tally.lost));
}

}  // namespace
