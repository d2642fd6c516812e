// A two-player game played by two machines, one player each (the host is
// player 1). Each machine steps the whole game itself: its own player's
// controls are known at once, the partner's arrive over the link some frames
// late and are guessed until then (the last ones received, with no new
// press). When the partner's real controls differ from the guess, the game
// goes back to the frame they changed and is stepped forward again to now,
// unseen; the presentation hears and sees each event once. The two compare
// digests of their games every 60 frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/wire.h"
#include "platform/link.h"
#include "world/game.h"
#include "world/input.h"

namespace online {

// The partner's controls are guessed at most this many frames ahead; beyond
// that the game waits for them.
constexpr int kWindow = 10;
constexpr int kDigestEvery = 60;
// The longest the partner may say nothing before the game is given up (any
// message is a sign of life), and the longest a joiner waits for the host
// to answer.
constexpr double kSilenceMs = 5000;

// What frame `frame` of a game played online takes from outside: a clock of
// its own (both machines step the same time) and both players' controls.
FrameInput SharedFrameInput(int frame, const ControlInput& controls);
// A game both machines start alike: the game's value from its start, the
// host's seed, the rules at their shipped volumes, no hidden mode.
void StartSharedGame(uint32_t seed);
// What differs between two machines' hellos, as one line naming each
// difference (the sound files by name); empty when they may play together.
std::string Differences(const Hello& mine, const Hello& theirs);

struct SessionFigures {
  int rollbacks = 0;        // corrections made
  int deepestRollback = 0;  // frames gone back at most
  int64_t stepsAgain = 0;   // steps made again by corrections
  int stalls = 0;           // frames spent waiting for the partner
  int skips = 0;            // frames given up to let the partner catch up
  int roundTripMs = 0;      // the last measured
};

class Session {
 public:
  enum class Phase { kConnecting, kGreeting, kPlaying, kOver, kEnded };

  // `hello` is this machine's; `inputDelay` is the delay this machine's
  // player named (-1 none): the game takes the larger of the two players'
  // and, when neither named one, the host chooses it from the round trip.
  // `seed` is used by the host. `nowMs` is the clock the session measures
  // silence and round trips by.
  Session(std::unique_ptr<plat::Link> link, const Hello& hello, int inputDelay, uint32_t seed,
          std::function<double()> nowMs);
  ~Session();

  // One frame of the display: the link moved on, then the game stepped as
  // far as it may (corrections first). `local` is this machine's player's
  // controls, read for this frame. Returns the new steps made in sight
  // (0 while waiting, usually 1).
  int Frame(const ControlInput& local);
  // Says goodbye to the partner and ends.
  void Leave();

  Phase State() const { return phase_; }
  // Why the session ended, in one line (empty while it goes on or once the
  // game is over as the rules say).
  const std::string& Why() const { return why_; }
  int LocalPlayer() const { return host_ ? 0 : 1; }
  // The game's input delay once it plays.
  int InputDelay() const { return delay_; }
  // The delay the partner's player named, -1 none (known once greeted).
  int PartnerDelay() const { return partnerDelay_; }
  uint32_t Seed() const { return seed_; }
  // The last frame stepped, and the last both players' controls are known
  // for.
  int Stepped() const { return stepped_; }
  int Confirmed() const;
  // Frame where the two games were found to differ, or 0.
  int DifferedAt() const { return differedAt_; }
  // Once the game is over: whether the partner has every frame of this
  // machine's controls it needs to see the end too.
  bool PartnerHasAll() const;
  const SessionFigures& Figures() const { return figures_; }
  plat::LinkCounts Counts() const { return link_->Counts(); }

  // Both players' controls of every confirmed frame, in order (player 1's
  // first), and this machine's digests of them: a recording's body.
  std::vector<PlayerFrame> ConfirmedControls(int player) const;
  const std::vector<std::pair<int, uint64_t>>& ConfirmedDigests() const { return digests_; }

 private:
  void Receive(const Message& m);
  void TakeInputs(const Inputs& in);
  void TakeDigest(const Digest& d);
  void Greet();
  void Begin(uint32_t seed, int delay);
  void Correct();
  void StepFrame(int frame);
  void SendInputs();
  void CheckDigests();
  void Send(const Message& m);
  void End(const std::string& why);
  // Tells the partner why this machine ends the session, then ends it.
  void Part(ByeReason reason, const std::string& why, int frame = 0);
  PlayerFrame Partners(int frame) const;
  bool ShouldSkip();

  std::unique_ptr<plat::Link> link_;
  Hello hello_;
  bool host_;
  int delay_;
  uint32_t seed_;
  std::function<double()> now_;
  Phase phase_ = Phase::kConnecting;
  std::string why_;
  double lastHeard_ = 0, lastHello_ = -1e9, lastPing_ = -1e9, greetedAt_ = 0;
  int64_t ticks_ = 0;  // frames of the display seen
  bool partnerGreeted_ = false;
  int partnerDelay_ = -1;
  uint32_t pingNumber_ = 0;
  std::vector<std::pair<uint32_t, double>> pingsOut_;
  std::vector<double> roundTrips_;

  // Controls by frame (index frame - 1): this machine's player's, known to
  // the frame stepped plus the input delay, and the partner's as received.
  std::vector<PlayerFrame> mine_, theirs_;
  ControlInput carried_;  // local presses read while the game waited
  bool carrying_ = false;
  int stepped_ = 0;
  int partnerAck_ = 0;  // the last of mine the partner has
  int partnerFrame_ = 0, partnerAdvantage_ = 0;
  double advantage_ = 0, partnerAdvantageAvg_ = 0;
  int skipWait_ = 0;
  int correctFrom_ = 0;  // the earliest frame stepped with a wrong guess; 0 none
  int gameOverAt_ = 0;   // the frame whose step ended the game; 0 none
  // The game before each recent frame and the partner's controls it was
  // stepped with, by frame modulo the ring's size.
  static constexpr int kRing = 16;
  std::unique_ptr<GameValue[]> before_;
  PlayerFrame used_[kRing] = {};
  // Digests: this machine's of the last digest frame stepped (not yet
  // confirmed), its confirmed ones, and the partner's not yet compared.
  std::pair<int, uint64_t> stepDigest_ = {0, 0};
  std::vector<std::pair<int, uint64_t>> digests_, partnerDigests_;
  int differedAt_ = 0;
  SessionFigures figures_;
};

}  // namespace online
