// Two machines playing one game online, both in one process: each has its
// own game's value, swapped in for its frames, and the two talk over links
// in memory seen through a simulated network, on one virtual clock, or over
// the links and by the clock given. For tests and benchmarks.
#pragma once

#include <time.h>

#include <functional>
#include <memory>
#include <string>

#include "online/session.h"
#include "platform/link.h"
#include "present/present.h"
#include "support/random_input.h"
#include "world/game.h"

// The CPU time this thread has had: what a frame costs, whatever else the
// machine is busy with.
inline double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

inline online::Hello HelloOf(bool host) {
  online::Hello hello;
  hello.host = host;
  hello.version = "1.2";
  hello.rules = 0x1234;
  hello.pictures = 0x5678;
  for (uint32_t i = 0; i < 22; ++i) hello.sounds.push_back(4000 + 100 * i);
  return hello;
}

// Two machines and the network between them, on one virtual clock.
struct OnlinePair {
  double now = 0;
  struct Machine {
    std::unique_ptr<online::Session> session;
    GameValue game;
    RandomInput input;
    double frameUs = 0;  // the CPU time of its last frame (the session's part)
    explicit Machine(uint32_t seed) : input(seed) {}
  };
  Machine host{21}, joiner{22};
  std::function<double()> sessionClock;  // given to the sessions of a pair made of links

  // Over links in memory, or with `loopback` over the network's own
  // loopback (UDP on 127.0.0.1), both seen through the simulated network.
  OnlinePair(const plat::NetworkFigures& net, int delay = -1,
             online::Hello joinerHello = HelloOf(false), bool loopback = false,
             int joinerDelay = -1) {
    std::unique_ptr<plat::Link> a, b;
    if (loopback) {
      std::string error;
      for (int port = 42000 + static_cast<int>(ThreadCpuUs()) % 9000, tries = 0; !a && tries < 100;
           ++port, ++tries) {
        a = plat::Listen(port, error);
        if (a) b = plat::Join("127.0.0.1", port);
      }
    } else {
      plat::MemoryLinks(a, b);
    }
    auto clock = [this] { return now; };
    plat::NetworkFigures there = net;
    there.seed = net.seed + 1;
    if (a) {
      host.session = std::make_unique<online::Session>(plat::Simulated(std::move(a), net, clock),
                                                       HelloOf(true), delay, 777, clock);
      joiner.session = std::make_unique<online::Session>(
          plat::Simulated(std::move(b), there, clock), joinerHello, joinerDelay, 0, clock);
    }
  }
  // Over the links given, a host's and a joiner's, by `clock` (ms), or by
  // the pair's own virtual clock. With no joiner's link the joiner comes
  // later (Join).
  OnlinePair(std::unique_ptr<plat::Link> hostLink, std::unique_ptr<plat::Link> joinerLink,
             std::function<double()> clock = nullptr)
      : sessionClock(clock ? std::move(clock) : [this] { return now; }) {
    host.session = std::make_unique<online::Session>(std::move(hostLink), HelloOf(true), -1, 777,
                                                     sessionClock);
    if (joinerLink) Join(std::move(joinerLink));
  }
  void Join(std::unique_ptr<plat::Link> link) {
    joiner.session =
        std::make_unique<online::Session>(std::move(link), HelloOf(false), -1, 0, sessionClock);
  }
  bool Ready() const { return host.session != nullptr; }

  // A frame of the display on both machines; the joiner's display runs a
  // little slow, so that the two drift apart and have to level.
  void Frame(int n) {
    for (Machine* m : {&host, &joiner}) {
      if (!m->session || (m == &joiner && n % 500 == 250)) continue;
      RestoreGame(m->game);
      ControlInput controls = m->input.Next().controls;
      double start = ThreadCpuUs();
      m->session->Frame(controls);
      m->frameUs = ThreadCpuUs() - start;
      SaveGame(m->game);
      DiscardEvents();
    }
    now += 1000.0 / 60;
  }
  bool Playing() const {
    return joiner.session && host.session->State() == online::Session::Phase::kPlaying &&
           joiner.session->State() == online::Session::Phase::kPlaying;
  }
};
