// Two machines playing online over real UDP on loopback, in real time,
// through an impairing relay beneath ENet (tests/support/udp_relay.h), so
// that ENet's own timers meet the line as over a real one.
//
//   online_line play MINUTES [DELAY_MS LOSS]
//     plays headless at 60 steps a second, game after game (a new link for
//     each), until MINUTES have passed or a link drops (each way DELAY_MS,
//     115, with 20 ms of jitter on top, LOSS, 0.10, 1% duplicates, 2% held
//     back): the minutes played without a drop, whether the games came
//     apart, steps a second, corrections, bytes.
//   online_line meet ROUNDS [FLOOD_PER_S DELAY_MS LOSS]
//     a partner joins a waiting host through the relay (each way DELAY_MS,
//     50, LOSS 0), ROUNDS times against a stranger's flood of forged
//     connects (FLOOD_PER_S, 1000, from 127.0.0.2) and a connection that says
//     nothing, and as often without, in turns: how long until the host has
//     found its partner and until both play, min / median / max of each.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "shell/headless.h"
#include "support/online_pair.h"
#include "support/udp_relay.h"

namespace {

using Clock = std::chrono::steady_clock;
using online::Session;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the frame `n` of a display at 60 a second from `start`.
void AwaitFrame(Clock::time_point start, int n) {
  std::this_thread::sleep_until(start + std::chrono::microseconds(n * 1000000LL / 60));
}

bool Ended(const OnlinePair& match) {
  return match.host.session->State() == Session::Phase::kEnded ||
         (match.joiner.session && match.joiner.session->State() == Session::Phase::kEnded);
}

// Game after game (a new link for each) until `minutes` have passed or a
// link drops.
int Play(double minutes, const LineFigures& line) {
  const Clock::time_point start = Clock::now();
  auto ms = [start] { return MsSince(start); };
  int games = 0, minute = 0, apart = 0;
  int64_t steps = 0, corrections = 0, bytes = 0, delays = 0;
  std::string dropped;
  UdpRelay::Tally tally;
  while (ms() < minutes * 60000 && dropped.empty() && apart == 0) {
    int port = 0;
    std::unique_ptr<plat::Link> hostLink = HostOnLoopback(port);
    UdpRelay relay(port, line, 11 + games);
    if (!hostLink || relay.Port() == 0) return 1;
    OnlinePair match(std::move(hostLink), plat::Join("127.0.0.1", relay.Port()), ms);
    const Clock::time_point begun = Clock::now();
    for (int frames = 0; ms() < minutes * 60000; ++frames) {
      AwaitFrame(begun, frames);
      match.Frame(frames);
      if (Ended(match) || match.host.session->State() == Session::Phase::kOver) break;
      if (ms() >= (minute + 1) * 60000.0) {
        ++minute;
        std::printf("minute %d: game %d, %d steps confirmed in it, round trip %d ms\n", minute,
                    games + 1, match.host.session->Confirmed(),
                    match.host.session->Figures().roundTripMs);
        std::fflush(stdout);
      }
    }
    ++games;
    const Session &host = *match.host.session, &joiner = *match.joiner.session;
    if (Ended(match)) dropped = host.Why() + " / " + joiner.Why();
    size_t both = std::min(host.ConfirmedDigests().size(), joiner.ConfirmedDigests().size());
    apart += host.DifferedAt() + joiner.DifferedAt() != 0 ||
             !std::equal(host.ConfirmedDigests().begin(), host.ConfirmedDigests().begin() + both,
                         joiner.ConfirmedDigests().begin());
    steps += host.Confirmed();
    corrections += host.Figures().rollbacks + joiner.Figures().rollbacks;
    bytes += host.Counts().bytesSent + joiner.Counts().bytesSent;
    delays += host.InputDelay();
    UdpRelay::Tally t = relay.Counts();
    tally.passed += t.passed;
    tally.lost += t.lost;
    tally.duplicated += t.duplicated;
  }
  double seconds = ms() / 1000;
  std::printf(
      "%.1f minutes, %d games at %.0f ms round trip, %.0f%% loss: %s; games %s\n"
      "mean input delay %.1f, %.1f steps/s confirmed, %.1f corrections/s (both), %.0f bytes/s "
      "each way; relay passed %lld datagrams, lost %lld, doubled %lld\n",
      seconds / 60, games, 2 * (line.delayMs + line.jitterMs / 2), line.loss * 100,
      dropped.empty() ? "no drop" : ("DROPPED: " + dropped).c_str(), apart ? "APART" : "alike",
      static_cast<double>(delays) / games, steps / seconds, corrections / seconds,
      bytes / seconds / 2, static_cast<long long>(tally.passed), static_cast<long long>(tally.lost),
      static_cast<long long>(tally.duplicated));
  return dropped.empty() && apart == 0 ? 0 : 1;
}

struct Meeting {
  double foundMs = -1, playingMs = -1;
};

// A host waits; a partner joins through the relay, with or without
// strangers against the host.
Meeting Meet(bool strangers, double floodPerSecond, const LineFigures& line, uint32_t seed) {
  Meeting met;
  int port = 0;
  std::unique_ptr<plat::Link> hostLink = HostOnLoopback(port);
  UdpRelay relay(port, line, seed);
  ForgedConnects forged;
  if (!hostLink || relay.Port() == 0 || !forged.Learn()) return met;
  OnlinePair match(std::move(hostLink), nullptr, [] { return MsSince(Clock::time_point{}); });
  std::atomic<bool> stop{false};
  std::thread flood;
  std::unique_ptr<plat::Link> silent;
  if (strangers) {
    silent = plat::Join("127.0.0.1", port);
    flood = std::thread([&] {
      auto gap = std::chrono::duration<double>(1 / floodPerSecond);
      for (auto next = Clock::now(); !stop;
           next += std::chrono::duration_cast<Clock::duration>(gap)) {
        forged.Send(port);
        std::this_thread::sleep_until(next);
      }
    });
  }
  // The strangers are at the host for a second before the partner comes.
  Clock::time_point start = Clock::now();
  int frames = 0;
  for (; MsSince(start) < 1000; ++frames) {
    AwaitFrame(start, frames);
    if (silent) silent->Service();
    match.Frame(frames);
  }
  const Clock::time_point joined = Clock::now();
  match.Join(plat::Join("127.0.0.1", relay.Port()));
  for (; MsSince(joined) < 20000 && !Ended(match) && !match.Playing(); ++frames) {
    AwaitFrame(start, frames);
    if (silent) silent->Service();
    match.Frame(frames);
    if (met.foundMs < 0 && match.host.session->State() != Session::Phase::kConnecting) {
      met.foundMs = MsSince(joined);
    }
  }
  if (match.Playing()) met.playingMs = MsSince(joined);
  stop = true;
  if (flood.joinable()) flood.join();
  return met;
}

void Report(const char* what, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  std::printf("  %-34s min %6.0f  median %6.0f  max %6.0f ms\n", what, v.front(), v[v.size() / 2],
              v.back());
}

int MeetMany(int rounds, double floodPerSecond, const LineFigures& line) {
  std::vector<double> found[2], playing[2];
  int failed[2] = {0, 0};
  for (int round = 0; round < rounds; ++round) {
    for (int strangers = 0; strangers < 2; ++strangers) {
      Meeting met = Meet(strangers == 1, floodPerSecond, line, 100 + round);
      if (met.playingMs < 0) {
        ++failed[strangers];
        continue;
      }
      found[strangers].push_back(met.foundMs);
      playing[strangers].push_back(met.playingMs);
    }
  }
  std::printf("%d meetings each way through the relay at %.0f ms round trip, %.0f%% loss:\n",
              rounds, 2 * (line.delayMs + line.jitterMs / 2), line.loss * 100);
  Report("no stranger: host finds its partner", found[0]);
  Report("no stranger: both play", playing[0]);
  std::printf("with a silent connection and %.0f forged connects/s:\n", floodPerSecond);
  Report("host finds its partner", found[1]);
  Report("both play", playing[1]);
  std::printf("partners that never met: %d without strangers, %d with\n", failed[0], failed[1]);
  return failed[0] + failed[1] == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "play" && mode != "meet") {
    std::fprintf(stderr,
                 "usage: online_line play MINUTES [DELAY_MS LOSS]\n"
                 "       online_line meet ROUNDS [FLOOD_PER_S DELAY_MS LOSS]\n");
    return 2;
  }
  if (chdir(VEXLAN_GAME_DIR) != 0) return 1;
  HeadlessGame headless(3);
  plat::SkipDrawing(true);
  LineFigures line;
  if (mode == "play") {
    line.delayMs = argc > 3 ? std::atof(argv[3]) : 115;
    line.jitterMs = 20;
    line.loss = argc > 4 ? std::atof(argv[4]) : 0.10;
    line.duplicate = 0.01;
    line.reorder = 0.02;
    return Play(argc > 2 ? std::atof(argv[2]) : 30, line);
  }
  line.delayMs = argc > 4 ? std::atof(argv[4]) : 50;
  line.loss = argc > 5 ? std::atof(argv[5]) : 0;
  return MeetMany(argc > 2 ? std::atoi(argv[2]) : 20, argc > 3 ? std::atof(argv[3]) : 1000, line);
}
