/*
 * Relays UDP between a joiner and a host on loopback through a thread that can drop, duplicate,
 * delay and reorder each datagram by the given line figures, keeping counts under a mutex. The
 * joiner sends to the front socket, whose port the relay exposes; the back socket forwards to the
 * host's port, and replies go to the last joiner address seen. ForgedConnects captures one real
 * connect datagram and replays it from fresh sockets, and HostOnLoopback finds a free port to
 * listen on.
 */
#include "support/udp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A UDP socket on `address` (port chosen by the system); -1 on failure.
int Bound(const char* address, int& port) {
  int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, address, &a.sin_addr);
  socklen_t size = sizeof a;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
    close(s);
    return -1;
  }
  port = ntohs(a.sin_port);
  return s;
}

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

}  // namespace

UdpRelay::UdpRelay(int hostPort, const LineFigures& line, uint32_t seed)
    : line_(line), seed_(seed), hostPort_(hostPort) {
  int unused = 0;
  front_ = Bound("127.0.0.1", port_);
  // The back socket's own port is never needed; the host sees whatever the system chose.
  back_ = Bound("127.0.0.1", unused);
  if (front_ < 0 || back_ < 0) {
    // A port of 0 marks a relay that could not bind; no thread is started.
    port_ = 0;
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

UdpRelay::~UdpRelay() {
  // The thread wakes at least every 20 ms, so the join below waits at most about that long.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (front_ >= 0) close(front_);
  if (back_ >= 0) close(back_);
}

UdpRelay::Tally UdpRelay::Counts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tally_;
}

void UdpRelay::Run() {
  struct Held {
    Clock::time_point due;
    bool toHost;
    std::string bytes;
    // priority_queue puts its largest item on top, so comparing by later due time puts the soonest
    // datagram there.
    bool operator<(const Held& o) const { return due > o.due; }  // soonest first
  };
  std::priority_queue<Held> held;
  std::mt19937 rng(seed_);
  std::uniform_real_distribution<double> unit(0, 1);
  // A zero probability draws no random number, so figures left at zero do not change the later
  // draws.
  auto chance = [&](double p) { return p > 0 && unit(rng) < p; };
  sockaddr_in joiner{};
  bool joinerKnown = false;
  const sockaddr_in host = Loopback(hostPort_);
  char buffer[2048];

  auto take = [&](bool toHost, const char* data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    // While dark every datagram is dropped and counted as darkened before any loss is drawn.
    if (dark_) {
      ++tally_.darkened;
      return;
    }
    if (chance(line_.loss)) {
      ++tally_.lost;
      return;
    }
    // A duplicate is two independent copies, each with its own delay.
    int copies = chance(line_.duplicate) ? 2 : 1;
    tally_.duplicated += copies - 1;
    for (int i = 0; i < copies; ++i) {
      // The delay lies between delayMs and delayMs plus jitterMs: 50 and 10 give 50 to 60 ms.
      double ms = line_.delayMs + line_.jitterMs * unit(rng);
      // A reordered copy waits up to twice the jitter more, so it can arrive after datagrams sent
      // later.
      if (chance(line_.reorder)) ms += 2 * line_.jitterMs * unit(rng);
      held.push({Clock::now() + std::chrono::microseconds(static_cast<int64_t>(ms * 1000)), toHost,
                 std::string(data, size)});
    }
  };

  while (!stop_) {
    // Wake for the next datagram due, and at least every 20 ms to see stop_.
    int waitMs = 20;
    if (!held.empty()) {
      auto until =
          std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due - Clock::now());
      // The wait is clamped to between 0 and 20 ms, so a datagram already overdue is sent without
      // waiting.
      waitMs = std::max(0, std::min(waitMs, static_cast<int>(until.count())));
    }
    pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
    poll(fds, 2, waitMs);
    for (;;) {
      sockaddr_in from{};
      socklen_t size = sizeof from;
      // Both sockets are non-blocking, so each loop drains what has come and stops when recvfrom
      // fails.
      ssize_t n =
          recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
      if (n < 0) break;
      // Whoever last sent to the front socket is taken as the joiner to reply to.
      joiner = from;
      joinerKnown = true;
      take(true, buffer, static_cast<size_t>(n));
    }
    for (;;) {
      ssize_t n = recv(back_, buffer, sizeof buffer, 0);
      if (n < 0) break;
      take(false, buffer, static_cast<size_t>(n));
    }
    while (!held.empty() && held.top().due <= Clock::now()) {
      const Held& h = held.top();
      if (h.toHost) {
        sendto(back_, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host),
               sizeof host);
      } else if (joinerKnown) {
        sendto(front_, h.bytes.data(), h.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&joiner), sizeof joiner);
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++tally_.passed;
      }
      held.pop();
    }
  }
}

bool ForgedConnects::Learn() {
  int port = 0;
  int catcher = Bound("127.0.0.1", port);
  if (catcher < 0) return false;
  // Joining a port where only the catcher listens makes the link send its connect datagram there.
  std::unique_ptr<plat::Link> real = plat::Join("127.0.0.1", port);
  char buffer[2048];
  auto end = Clock::now() + std::chrono::seconds(10);
  ssize_t n = -1;
  while (n < 0 && Clock::now() < end) {
    // Servicing the link is what makes it send, and send again, while no answer comes.
    real->Service();
    pollfd fd = {catcher, POLLIN, 0};
    poll(&fd, 1, 10);
    n = recv(catcher, buffer, sizeof buffer, 0);
  }
  close(catcher);
  // With nothing caught within ten seconds there is no connect to forge.
  if (n <= 0) return false;
  connect_.assign(buffer, static_cast<size_t>(n));
  return true;
}

void ForgedConnects::Send(int port) {
  // Each connect from a place of its own, so that the host takes each for
  // a new connection.
  if (opened_ < static_cast<int>(std::size(sockets_))) {
    int unused = 0;
    sockets_[opened_] = Bound("127.0.0.2", unused);
    if (sockets_[opened_] < 0) return;
    ++opened_;
  }
  // next_ cycles through the opened sockets, e.g. with 3 open: 0, 1, 2, 0, ...
  int s = sockets_[next_++ % opened_];
  sockaddr_in host = Loopback(port);
  sendto(s, connect_.data(), connect_.size(), 0, reinterpret_cast<sockaddr*>(&host), sizeof host);
}

ForgedConnects::~ForgedConnects() {
  for (int i = 0; i < opened_; ++i) close(sockets_[i]);
}

std::unique_ptr<plat::Link> HostOnLoopback(int& port) {
  for (int tries = 0; tries < 20; ++tries) {
    int s = Bound("127.0.0.1", port);
    if (s < 0) continue;
    // The port found by binding is freed for Listen; another process can take it in between, hence
    // the retries.
    close(s);
    std::string error;
    if (auto link = plat::Listen(port, error)) return link;
  }
  return nullptr;
}
