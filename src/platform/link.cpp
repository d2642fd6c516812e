// Links to another machine: ENet over UDP, two ends in memory, and a
// simulated network in between for tests.
#include "link.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "system.h"

namespace plat {

bool SplitHostPort(const std::string& text, std::string& host, int& port) {
  size_t colon = text.rfind(':');
  host = text.substr(0, colon);
  port = kDefaultPort;
  if (colon != std::string::npos) {
    std::string digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    port = std::atoi(digits.c_str());
  }
  return !host.empty() && port >= 1 && port <= 65535;
}

namespace {

// ---- ENet ----------------------------------------------------------------------

// ENet is started with the first link and stopped with the last.
int gEnetUsers = 0;

bool StartEnet() {
  if (gEnetUsers == 0 && enet_initialize() != 0) return false;
  ++gEnetUsers;
  return true;
}

void StopEnet() {
  if (--gEnetUsers == 0) enet_deinitialize();
}

// What a disconnect says: the partner closed its end on purpose, or a host
// with a partner already turned this one away.
constexpr enet_uint32 kClosedOnPurpose = 1;
constexpr enet_uint32 kHasPartner = 2;
// ENet never cuts a link for want of acknowledgements: on a lossy line its
// own pings can go unanswered for seconds while the game's messages flow.
// Whoever uses the link decides how long a silence may last.
constexpr enet_uint32 kEnetPatienceMs = 3600 * 1000;
// Places for connections at a host: the partner's and room for strangers.
constexpr size_t kPlaces = 32;

// A name looked up on a thread of its own, so the frame loop never waits for
// a name server; the thread may outlive the link that asked.
struct Lookup {
  std::mutex mutex;
  bool done = false;
  bool found = false;
  ENetAddress address{};
};

// A connection of ours never times out in ENet (set as it starts)...
void NeverTimeOut(ENetPeer* peer) {
  enet_peer_timeout(peer, 0, kEnetPatienceMs, kEnetPatienceMs);
}

// ...and, once made, never throttles the game's unreliable messages when the
// round trip wobbles.
void NeverThrottle(ENetPeer* peer) {
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                               ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

class EnetLink;
// Each ENet link by its host, for the hook that sees each datagram arrive.
std::vector<std::pair<ENetHost*, EnetLink*>> gLinks;

class EnetLink : public Link {
 public:
  // A host waiting for its partner on `port`.
  EnetLink(int port, std::string& error) : listening_(true) {
    if (!StartEnet()) {
      error = "the network cannot be started";
      state_ = LinkState::kClosed;
      return;
    }
    started_ = true;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(port);
    host_ = enet_host_create(&address, kPlaces, 1, 0, 0);
    if (!host_) {
      error = "port " + std::to_string(port) + " cannot be had (is a game already hosted on it?)";
      state_ = LinkState::kClosed;
      why_ = error;
      return;
    }
    since_.assign(host_->peerCount, 0);
    Watch();
  }

  // A partner joining `name` on `port`.
  EnetLink(const std::string& name, int port)
      : host_name_(name), name_(name + ":" + std::to_string(port)) {
    if (!StartEnet()) {
      Fail("the network cannot be started");
      return;
    }
    started_ = true;
    lookup_ = std::make_shared<Lookup>();
    lookup_->address.port = static_cast<enet_uint16>(port);
    if (enet_address_set_host_ip(&lookup_->address, name.c_str()) == 0) {
      lookup_->done = lookup_->found = true;
      return;
    }
    std::thread([lookup = lookup_, name] {
      ENetAddress address = lookup->address;
      bool found = enet_address_set_host(&address, name.c_str()) == 0;
      std::lock_guard<std::mutex> lock(lookup->mutex);
      lookup->address = address;
      lookup->found = found;
      lookup->done = true;
    }).detach();
  }

  ~EnetLink() override {
    Close();
    if (peer_ && host_) {
      enet_peer_disconnect_now(peer_, kClosedOnPurpose);
      enet_host_flush(host_);
    }
    gLinks.erase(std::remove(gLinks.begin(), gLinks.end(), std::make_pair(host_, this)),
                 gLinks.end());
    if (host_) enet_host_destroy(host_);
    if (started_) StopEnet();
  }

  void Service() override {
    if (state_ == LinkState::kClosed) return;
    if (lookup_ && !host_) {
      std::lock_guard<std::mutex> lock(lookup_->mutex);
      if (!lookup_->done) return;
      if (!lookup_->found) return Fail("cannot find the host " + host_name_);
      host_ = enet_host_create(nullptr, 1, 1, 0, 0);
      if (!host_) return Fail("the network cannot be used");
      Watch();
      peer_ = enet_host_connect(host_, &lookup_->address, 1, 0);
      if (!peer_) return Fail("the network cannot be used");
      NeverTimeOut(peer_);
    }
    if (!host_) return;
    ENetEvent event;
    while (state_ != LinkState::kClosed && enet_host_service(host_, &event, 0) > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          if (listening_ && peer_) {
            enet_peer_disconnect_now(event.peer, kHasPartner);
            break;
          }
          // A host's connection may be the partner, once it greets.
          if (listening_) NeverTimeOut(event.peer);
          NeverThrottle(event.peer);
          if (!listening_) state_ = LinkState::kConnected;
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          if (event.peer == peer_ || (listening_ && !peer_)) Keep(event.peer, event.packet);
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          if (event.peer != peer_) break;
          peer_ = nullptr;
          if (event.data == kHasPartner) {
            Fail("the host at " + name_ + " already has a partner");
          } else if (state_ == LinkState::kConnecting) {
            Fail("no answer from " + name_);
          } else {
            Fail(event.data == kClosedOnPurpose ? "the partner closed the connection"
                                                : "the connection to the partner was lost");
          }
          break;
        default:
          break;
      }
    }
    if (listening_ && host_) DropLateComers();
  }

  void Send(const std::string& message) override {
    if (state_ != LinkState::kConnected || !peer_ || message.size() > kMaxMessage) return;
    ENetPacket* packet =
        enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    if (!packet) return;
    if (enet_peer_send(peer_, 0, packet) != 0) {
      enet_packet_destroy(packet);
      return;
    }
    counts_.messagesSent += 1;
    counts_.bytesSent += static_cast<int64_t>(message.size());
  }

  bool Receive(std::string& message) override {
    while (!in_.empty()) {
      Arrived arrived = std::move(in_.front());
      in_.pop_front();
      // What others said before the partner was accepted is not for it.
      if (peer_ && arrived.from != peer_) continue;
      from_ = arrived.from;
      message = std::move(arrived.message);
      return true;
    }
    return false;
  }

  void Accept() override {
    if (!listening_ || peer_ || !from_ || from_->state != ENET_PEER_STATE_CONNECTED) return;
    peer_ = from_;
    state_ = LinkState::kConnected;
    for (size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer* other = &host_->peers[i];
      since_[i] = 0;
      if (other == peer_ || other->state == ENET_PEER_STATE_DISCONNECTED) continue;
      if (other->state == ENET_PEER_STATE_CONNECTED) {
        enet_peer_disconnect_now(other, kHasPartner);
      } else {
        enet_peer_reset(other);
      }
    }
  }

  LinkState State() const override { return state_; }
  std::string Why() const override { return why_; }
  std::string Partner() const override { return name_; }

  void Close() override {
    if (state_ == LinkState::kClosed) return;
    // What is queued (a goodbye) leaves now, ahead of the cut.
    if (peer_ && host_) enet_host_flush(host_);
    Fail("you left");
  }

  LinkCounts Counts() const override { return counts_; }

 private:
  struct Arrived {
    ENetPeer* from;
    std::string message;
  };

  void Fail(const std::string& why) {
    state_ = LinkState::kClosed;
    why_ = why;
  }

  // A host drops each connection that has not been accepted in time: a
  // stranger's forged connect that is never completed, or one that connects
  // and says nothing.
  void DropLateComers() {
    enet_uint32 now = enet_time_get() | 1;  // 0 marks a place not watched
    for (size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer* other = &host_->peers[i];
      if (other == peer_ || other->state == ENET_PEER_STATE_DISCONNECTED) {
        since_[i] = 0;
      } else if (since_[i] == 0) {
        since_[i] = now;
      } else if (now - since_[i] >= static_cast<enet_uint32>(kGreetWithinMs)) {
        enet_peer_reset(other);
        since_[i] = 0;
      }
    }
  }

  // A connect is about to arrive and every place is taken: the connection
  // not accepted from the address holding the most places goes (the oldest
  // of them), so that a flood from one address cannot keep the partner out.
  void MakeRoom() {
    ENetPeer* gone = nullptr;
    std::tuple<int, int, enet_uint32> worst{-1, -1, 0};
    enet_uint32 now = enet_time_get();
    for (size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer* p = &host_->peers[i];
      if (p->state == ENET_PEER_STATE_DISCONNECTED) return;  // there is room
      if (p == peer_) continue;
      int sameHost = 0, sameAddress = 0;
      for (size_t k = 0; k < host_->peerCount; ++k) {
        const ENetPeer* q = &host_->peers[k];
        if (q == peer_ || q->address.host != p->address.host) continue;
        ++sameHost;
        sameAddress += q->address.port == p->address.port;
      }
      enet_uint32 age = since_[i] ? now - since_[i] : 0;
      std::tuple<int, int, enet_uint32> rank{sameHost, sameAddress, age};
      if (rank > worst) {
        worst = rank;
        gone = p;
      }
    }
    if (!gone) return;
    since_[static_cast<size_t>(gone - host_->peers)] = 0;
    enet_peer_reset(gone);
  }

  void Keep(ENetPeer* from, const ENetPacket* packet) {
    if (packet->dataLength > kMaxMessage) return;
    in_.push_back(
        {from, std::string(reinterpret_cast<const char*>(packet->data), packet->dataLength)});
    counts_.messagesReceived += 1;
    counts_.bytesReceived += static_cast<int64_t>(packet->dataLength);
  }

  void Watch() {
    gLinks.emplace_back(host_, this);
    host_->intercept = Arriving;
  }

  // ENet's hook on every datagram a link's host receives, before ENet reads
  // it. A cut read with messages that came just before it (a goodbye) would
  // drop them unread: what the partner sent is taken from ENet first. And a
  // datagram addressed to no peer yet is a connect, which needs a place.
  static int ENET_CALLBACK Arriving(ENetHost* host, ENetEvent*) {
    for (const auto& watched : gLinks) {
      if (watched.first != host) continue;
      EnetLink& link = *watched.second;
      enet_uint8 channel = 0;
      while (link.peer_) {
        ENetPacket* packet = enet_peer_receive(link.peer_, &channel);
        if (!packet) break;
        link.Keep(link.peer_, packet);
        enet_packet_destroy(packet);
      }
      unsigned peerId = host->receivedDataLength < 2
                            ? 0
                            : (host->receivedData[0] << 8 | host->receivedData[1]) &
                                  ENET_PROTOCOL_MAXIMUM_PEER_ID;
      if (link.listening_ && peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID) link.MakeRoom();
    }
    return 0;
  }

  bool listening_ = false;
  bool started_ = false;
  std::string host_name_;
  std::string name_;  // host:port, for the reasons given
  std::shared_ptr<Lookup> lookup_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;        // the partner
  ENetPeer* from_ = nullptr;        // the sender of the message received last
  std::vector<enet_uint32> since_;  // by place: when a connection not accepted came; 0 none
  LinkState state_ = LinkState::kConnecting;
  std::string why_;
  std::deque<Arrived> in_;
  LinkCounts counts_;
};

// ---- In memory -------------------------------------------------------------------

struct Wire {
  std::deque<std::string> toEnd[2];
  bool closedBy[2] = {false, false};
};

class MemoryLink : public Link {
 public:
  MemoryLink(std::shared_ptr<Wire> wire, int end) : wire_(std::move(wire)), end_(end) {}
  ~MemoryLink() override { Close(); }

  void Service() override {}
  void Send(const std::string& message) override {
    if (State() != LinkState::kConnected || message.size() > kMaxMessage) return;
    wire_->toEnd[1 - end_].push_back(message);
    counts_.messagesSent += 1;
    counts_.bytesSent += static_cast<int64_t>(message.size());
  }
  bool Receive(std::string& message) override {
    std::deque<std::string>& in = wire_->toEnd[end_];
    if (in.empty()) return false;
    message = std::move(in.front());
    in.pop_front();
    counts_.messagesReceived += 1;
    counts_.bytesReceived += static_cast<int64_t>(message.size());
    return true;
  }
  LinkState State() const override {
    return wire_->closedBy[0] || wire_->closedBy[1] ? LinkState::kClosed : LinkState::kConnected;
  }
  void Accept() override {}
  std::string Why() const override {
    if (wire_->closedBy[end_]) return "you left";
    return wire_->closedBy[1 - end_] ? "the partner closed the connection" : "";
  }
  std::string Partner() const override { return ""; }
  void Close() override {
    if (State() != LinkState::kClosed) wire_->closedBy[end_] = true;
  }
  LinkCounts Counts() const override { return counts_; }

 private:
  std::shared_ptr<Wire> wire_;
  int end_;
  LinkCounts counts_;
};

// ---- A simulated network ------------------------------------------------------------

class SimulatedLink : public Link {
 public:
  SimulatedLink(std::unique_ptr<Link> inner, const NetworkFigures& figures,
                std::function<double()> nowMs)
      : inner_(std::move(inner)), figures_(figures), nowMs_(std::move(nowMs)) {
    rng_.Seed(figures.seed, 77);
  }

  void Service() override {
    double now = nowMs_();
    // Due messages leave in the order they fall due.
    std::stable_sort(queue_.begin(), queue_.end(),
                     [](const Held& a, const Held& b) { return a.due < b.due; });
    size_t n = 0;
    while (n < queue_.size() && queue_[n].due <= now) inner_->Send(queue_[n++].message);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(n));
    inner_->Service();
  }

  void Send(const std::string& message) override {
    if (inner_->State() != LinkState::kConnected || message.size() > kMaxMessage) return;
    counts_.messagesSent += 1;
    counts_.bytesSent += static_cast<int64_t>(message.size());
    if (Chance(figures_.loss)) return;
    Hold(message);
    if (Chance(figures_.duplicate)) Hold(message);
  }

  bool Receive(std::string& message) override {
    if (!inner_->Receive(message)) return false;
    counts_.messagesReceived += 1;
    counts_.bytesReceived += static_cast<int64_t>(message.size());
    return true;
  }
  void Accept() override { inner_->Accept(); }
  LinkState State() const override { return inner_->State(); }
  std::string Why() const override { return inner_->Why(); }
  std::string Partner() const override { return inner_->Partner(); }
  // What is held leaves first, as a goodbye would.
  void Close() override {
    for (const Held& held : queue_) inner_->Send(held.message);
    queue_.clear();
    inner_->Close();
  }
  LinkCounts Counts() const override { return counts_; }

 private:
  struct Held {
    double due;
    std::string message;
  };

  bool Chance(double p) { return p > 0 && rng_.Float(0, 1) < p; }

  void Hold(const std::string& message) {
    double delay = figures_.delayMs + figures_.jitterMs * rng_.Float(0, 1);
    if (Chance(figures_.reorder)) delay += 2 * figures_.jitterMs * rng_.Float(0, 1);
    queue_.push_back({nowMs_() + delay, message});
  }

  std::unique_ptr<Link> inner_;
  NetworkFigures figures_;
  std::function<double()> nowMs_;
  Rng rng_;
  std::vector<Held> queue_;
  LinkCounts counts_;
};

}  // namespace

std::unique_ptr<Link> Listen(int port, std::string& error) {
  auto link = std::make_unique<EnetLink>(port, error);
  if (link->State() == LinkState::kClosed) return nullptr;
  return link;
}

std::unique_ptr<Link> Join(const std::string& host, int port) {
  return std::make_unique<EnetLink>(host, port);
}

void MemoryLinks(std::unique_ptr<Link>& a, std::unique_ptr<Link>& b) {
  auto wire = std::make_shared<Wire>();
  a = std::make_unique<MemoryLink>(wire, 0);
  b = std::make_unique<MemoryLink>(wire, 1);
}

std::unique_ptr<Link> Simulated(std::unique_ptr<Link> inner, const NetworkFigures& figures,
                                std::function<double()> nowMs) {
  return std::make_unique<SimulatedLink>(std::move(inner), figures, std::move(nowMs));
}

}  // namespace plat
