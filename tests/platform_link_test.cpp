// Links to another machine: ENet on loopback (with strangers at the host),
// two ends in memory, and the simulated network the online tests play
// through.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "platform/link.h"
#include "support/udp_relay.h"

namespace {

using Clock = std::chrono::steady_clock;

// Services the links until `done` holds or `seconds` have passed.
bool Until(const std::function<bool()>& done, std::initializer_list<plat::Link*> links,
           double seconds = 10) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > end) return false;
    for (plat::Link* link : links) link->Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A host on a free port of loopback.
std::unique_ptr<plat::Link> HostSomewhere(int& port) {
  for (port = 42000 + static_cast<int>(Clock::now().time_since_epoch().count() % 9000);; ++port) {
    std::string error;
    if (auto link = plat::Listen(port, error)) return link;
  }
}

}  // namespace

TEST(Link, HostAndPartnerMeetOnLoopbackTalkBothWaysAndSeeTheOtherLeave) {
  int port = 0;
  std::unique_ptr<plat::Link> host = HostSomewhere(port);
  std::unique_ptr<plat::Link> partner = plat::Join("127.0.0.1", port);
  EXPECT_EQ(partner->Partner(), "127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(Until([&] { return partner->State() == plat::LinkState::kConnected; },
                    {host.get(), partner.get()}));
  // The host is connecting until it takes the partner at its first word.
  EXPECT_EQ(host->State(), plat::LinkState::kConnecting);
  std::string message;
  partner->Send("hello");
  ASSERT_TRUE(Until([&] { return host->Receive(message); }, {host.get(), partner.get()}));
  EXPECT_EQ(message, "hello");
  host->Accept();
  EXPECT_EQ(host->State(), plat::LinkState::kConnected);

  std::map<std::string, int> heard;
  for (int i = 0; i < 20; ++i) {
    host->Send("to partner " + std::to_string(i));
    partner->Send("to host " + std::to_string(i));
  }
  partner->Send(std::string(plat::kMaxMessage + 1, 'x'));  // too long: not sent
  ASSERT_TRUE(Until(
      [&] {
        while (host->Receive(message)) ++heard[message];
        while (partner->Receive(message)) ++heard[message];
        return heard.size() >= 40;
      },
      {host.get(), partner.get()}));
  EXPECT_EQ(heard.size(), 40u);
  EXPECT_EQ(host->Counts().messagesSent, 20);
  EXPECT_EQ(partner->Counts().messagesReceived, 20);

  partner->Close();
  EXPECT_EQ(partner->State(), plat::LinkState::kClosed);
  partner.reset();
  ASSERT_TRUE(Until([&] { return host->State() == plat::LinkState::kClosed; }, {host.get()}));
  EXPECT_EQ(host->Why(), "the partner closed the connection");
}

// A link waits for its partner as long as it is asked to (whoever uses it
// decides when a silence is too long); a host that cannot be found or a
// port that cannot be had is said at once.
TEST(Link, AHostThatCannotBeFoundOrAPortThatCannotBeHadIsSaid) {
  int port = 0;
  HostSomewhere(port).reset();
  std::unique_ptr<plat::Link> nameless = plat::Join("no-such-host.invalid", port);
  ASSERT_TRUE(
      Until([&] { return nameless->State() == plat::LinkState::kClosed; }, {nameless.get()}, 30));
  EXPECT_EQ(nameless->Why(), "cannot find the host no-such-host.invalid");

  std::string error;
  int taken = 0;
  std::unique_ptr<plat::Link> first = HostSomewhere(taken);
  EXPECT_EQ(plat::Listen(taken, error), nullptr);
  EXPECT_NE(error.find(std::to_string(taken)), std::string::npos) << error;
}

// Strangers against a waiting host: forged connects from another machine
// that fill every place it has, and a connection that says nothing. The
// partner meets the host while they are still there, and once it is
// accepted the silent one, and any later comer, is told the host has a
// partner.
TEST(Link, StrangersCannotKeepThePartnerFromAWaitingHost) {
  int port = 0;
  std::unique_ptr<plat::Link> host = HostSomewhere(port);
  ForgedConnects forged;
  ASSERT_TRUE(forged.Learn());
  std::unique_ptr<plat::Link> silent = plat::Join("127.0.0.1", port);
  ASSERT_TRUE(Until([&] { return silent->State() == plat::LinkState::kConnected; },
                    {host.get(), silent.get()}));
  for (int i = 0; i < 40; ++i) forged.Send(port);
  host->Service();

  std::unique_ptr<plat::Link> partner = plat::Join("127.0.0.1", port);
  std::string message;
  bool sent = false;
  // Met well before a host drops a connection that has not greeted.
  ASSERT_TRUE(Until(
      [&] {
        if (!sent && partner->State() == plat::LinkState::kConnected) {
          partner->Send("hello");
          sent = true;
        }
        return host->Receive(message);
      },
      {host.get(), partner.get(), silent.get()}, plat::kGreetWithinMs / 2000.0));
  EXPECT_EQ(message, "hello");
  EXPECT_EQ(silent->State(), plat::LinkState::kConnected);
  host->Accept();
  EXPECT_EQ(host->State(), plat::LinkState::kConnected);
  host->Send("welcome");
  ASSERT_TRUE(Until([&] { return partner->Receive(message); }, {host.get(), partner.get()}));
  EXPECT_EQ(message, "welcome");

  std::unique_ptr<plat::Link> late = plat::Join("127.0.0.1", port);
  ASSERT_TRUE(Until(
      [&] {
        return silent->State() == plat::LinkState::kClosed &&
               late->State() == plat::LinkState::kClosed;
      },
      {host.get(), partner.get(), silent.get(), late.get()}));
  const std::string busy =
      "the host at 127.0.0.1:" + std::to_string(port) + " already has a partner";
  EXPECT_EQ(silent->Why(), busy);
  EXPECT_EQ(late->Why(), busy);
  EXPECT_EQ(partner->State(), plat::LinkState::kConnected);
}

TEST(Link, HostAndPortAreSplitOrRefused) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"192.168.1.7", true, "192.168.1.7", plat::kDefaultPort},
      {"example.org:4000", true, "example.org", 4000},
      {"localhost:65535", true, "localhost", 65535},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:12a", false, "", 0},
      {"host:", false, "", 0},
      {":4000", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(plat::SplitHostPort(c.text, host, port), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(host, c.host) << c.text;
    EXPECT_EQ(port, c.port) << c.text;
  }
}

TEST(Link, TheSimulatedNetworkDelaysJittersDropsDuplicatesAndReorders) {
  double now = 0;
  std::unique_ptr<plat::Link> a, b;
  plat::MemoryLinks(a, b);
  plat::NetworkFigures figures;
  figures.delayMs = 50;
  figures.jitterMs = 20;
  figures.loss = 0.05;
  figures.duplicate = 0.02;
  figures.reorder = 0.1;
  std::unique_ptr<plat::Link> sent = plat::Simulated(std::move(a), figures, [&] { return now; });

  // One message a millisecond for ten seconds, each carrying when it left.
  constexpr int kCount = 10000;
  std::map<int, int> copies;
  int outOfOrder = 0, last = -1;
  double soonest = 1e9, latest = 0;
  std::string message;
  for (int t = 0; t < kCount + 200; ++t) {
    now = t;
    if (t < kCount) sent->Send(std::to_string(t));
    sent->Service();
    while (b->Receive(message)) {
      int at = std::stoi(message);
      ++copies[at];
      outOfOrder += at < last;
      last = at;
      soonest = std::min(soonest, now - at);
      latest = std::max(latest, now - at);
    }
  }
  int lost = kCount - static_cast<int>(copies.size()), twice = 0;
  for (const auto& entry : copies) twice += entry.second > 1;
  EXPECT_NEAR(lost, kCount * 0.05, kCount * 0.01);
  EXPECT_NEAR(twice, kCount * 0.02, kCount * 0.01);
  EXPECT_GT(outOfOrder, kCount / 100);
  EXPECT_GE(soonest, 50);
  EXPECT_LE(latest, 50 + 20 + 2 * 20);
  EXPECT_EQ(sent->Counts().messagesSent, kCount);

  sent->Close();
  EXPECT_EQ(b->State(), plat::LinkState::kClosed);
  EXPECT_EQ(b->Why(), "the partner closed the connection");
}
