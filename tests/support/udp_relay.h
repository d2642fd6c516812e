// A bad line beneath the network's own code: a relay of UDP datagrams on
// loopback between one joiner and a host that delays, jitters, drops,
// duplicates and holds back datagrams each way, and goes dark on demand. It
// runs in real time on a thread of its own, so that ENet's own timers, pings
// and retries meet the line as they would over a real one. For tests and
// benchmarks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/link.h"

struct LineFigures {
  double delayMs = 0;    // each way
  double jitterMs = 0;   // a uniform share of it on top
  double loss = 0;       // each way, 0..1
  double duplicate = 0;  // 0..1
  double reorder = 0;    // 0..1: held back by a further delay of up to 2 x jitter
};

class UdpRelay {
 public:
  // Relays to the host on 127.0.0.1:`hostPort` whatever reaches Port().
  UdpRelay(int hostPort, const LineFigures& line, uint32_t seed = 1);
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  // Where a joiner joins; 0 when no socket could be had.
  int Port() const { return port_; }
  // While dark, every datagram either way is lost.
  void Blackout(bool dark) { dark_ = dark; }

  struct Tally {
    int64_t passed = 0, lost = 0, duplicated = 0, darkened = 0;
  };
  Tally Counts() const;

 private:
  void Run();

  LineFigures line_;
  uint32_t seed_;
  int front_ = -1, back_ = -1;  // the joiner's side, the host's side
  int port_ = 0, hostPort_;
  std::atomic<bool> dark_{false}, stop_{false};
  mutable std::mutex mutex_;
  Tally tally_;
  std::thread thread_;
};

// A stranger at 127.0.0.2 (another machine, as the host sees it): it sends
// copies of a real ENet connect, each from a place of its own, and never
// completes one. Each Send is one forged connect.
class ForgedConnects {
 public:
  // Catches a real connect to learn its bytes; false on failure.
  bool Learn();
  // One forged connect to 127.0.0.1:`port`.
  void Send(int port);
  ~ForgedConnects();

 private:
  std::string connect_;
  int sockets_[64] = {};
  int opened_ = 0, next_ = 0;
};

// A host's link on a port of loopback nobody held a moment ago; null when
// none could be had.
std::unique_ptr<plat::Link> HostOnLoopback(int& port);
