// A link to one other machine for a game played together: datagrams that
// may be lost, come twice or come out of order, which the session above
// makes whole. Every call returns at once: a link is moved on by Service
// once a frame, so nothing that waits for the network freezes the window.
//
// A link never gives up on a quiet partner by itself: whoever uses it decides
// how long a silence may last (the session counts any message as a sign of
// life), so every kind of link keeps the same promise.
//
// Over the network a link is ENet's (one UDP port, IPv4); in tests two ends
// can be joined in memory, and any link can be seen through a simulated
// network that delays, jitters, drops, duplicates and reorders.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

// The largest message a link carries; longer ones are not sent.
constexpr size_t kMaxMessage = 1200;
// The port a game is hosted on when none is named.
constexpr int kDefaultPort = 26261;
// How long a host keeps a connection that has not been accepted.
constexpr int kGreetWithinMs = 5000;

enum class LinkState { kConnecting, kConnected, kClosed };

struct LinkCounts {
  int64_t messagesSent = 0, bytesSent = 0;
  int64_t messagesReceived = 0, bytesReceived = 0;
};

class Link {
 public:
  virtual ~Link() = default;
  // Sends what is due and takes in what has arrived; never waits.
  virtual void Service() = 0;
  // Queues a message (dropped when the link is not connected or it is too
  // long).
  virtual void Send(const std::string& message) = 0;
  // The next message that has arrived; false when there is none.
  virtual bool Receive(std::string& message) = 0;
  // A host's link takes the sender of the message received last as its
  // partner (its user found it a partner's greeting) and turns every other
  // connection away. Until then it is connecting: it receives from whoever
  // has connected and sends to nobody. Nothing on a joiner's link, whose
  // partner is the host it named.
  virtual void Accept() = 0;
  virtual LinkState State() const = 0;
  // Once closed: why, in a few words ("the partner closed the connection",
  // "the host at 10.0.0.2:26261 already has a partner").
  virtual std::string Why() const = 0;
  // Whom the link is with as this end named it ("10.0.0.2:26261"); empty
  // when the partner came to this end.
  virtual std::string Partner() const = 0;
  // Sends what is queued and closes this end. Over the network the partner
  // sees the link close when this end is destroyed, after what was queued.
  virtual void Close() = 0;
  virtual LinkCounts Counts() const = 0;
};

// Waits on `port` (all addresses) for one partner; null with `error` when
// the port cannot be had. Strangers cannot hold the place: a connection that
// has not been accepted within kGreetWithinMs is dropped, and one that
// arrives when every place is taken makes room by dropping a connection not
// yet accepted (first from the address holding the most).
std::unique_ptr<Link> Listen(int port, std::string& error);
// Joins the game hosted at `host` (a name or an address) on `port`. A name
// is looked up without holding the caller; the link closes with a reason
// when the host cannot be found or does not answer.
std::unique_ptr<Link> Join(const std::string& host, int port);
// "name", "name:port": the host and the port (kDefaultPort when none is
// written); false when the port is not a number from 1 to 65535 or the host
// is empty.
bool SplitHostPort(const std::string& text, std::string& host, int& port);

// Two ends joined in memory, connected at once.
void MemoryLinks(std::unique_ptr<Link>& a, std::unique_ptr<Link>& b);

// How a simulated network treats each message: a delay with jitter on top
// (a uniform share of it), and chances of losing, duplicating and holding it
// back behind the next ones.
struct NetworkFigures {
  double delayMs = 0;
  double jitterMs = 0;
  double loss = 0;       // 0..1
  double duplicate = 0;  // 0..1
  double reorder = 0;    // 0..1: held back by a further delay of up to 2 x jitter
  uint32_t seed = 1;
};
// `inner` seen through a simulated network: what is sent leaves when the
// network lets it, by the clock `nowMs` (milliseconds).
std::unique_ptr<Link> Simulated(std::unique_ptr<Link> inner, const NetworkFigures& figures,
                                std::function<double()> nowMs);

}  // namespace plat
