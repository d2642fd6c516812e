#include "online/session.h"

#include <algorithm>
#include <cmath>

#include "common/defaults.h"
#include "common/flow.h"
#include "common/sound.h"
#include "present/present.h"
#include "rules/game.h"
#include "world/digest.h"
#include "world/events.h"
#include "world/random.h"

namespace online {

namespace {

constexpr double kHelloEveryMs = 200;
constexpr double kPingEveryMs = 100;  // while the host measures the round trip
constexpr double kPingPlayMs = 1000;  // in play, for the frame advantage
constexpr int kRoundTripsToMeasure = 5;
constexpr double kMeasureAtMostMs = 1500;
constexpr double kFrameMs = 1000.0 / 60;
// A partner cannot be further ahead than its own guesses, delays and one
// message allow; frames beyond are not taken.
constexpr int kMostAhead = 2 * kMaxFrames;
constexpr int kDigestSendEvery = 10;  // frames between repeats of the last digest
constexpr int kSkipEvery = 10;        // frames between two frames given up

// Only what can be shown of a partner's words: printable ASCII.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) out += c >= ' ' && c <= '~' ? c : '?';
  return out;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

FrameInput SharedFrameInput(int frame, const ControlInput& controls) {
  FrameInput in;
  in.ms = 1000 + static_cast<int>(int64_t{frame} * 1000 / 60);
  in.soundClock = int64_t{frame} * 735;
  in.controls = controls;
  return in;
}

void StartSharedGame(uint32_t seed) {
  TheGame = GameValue{};
  // Its steps count from the first again, as heard and seen too.
  BeginStepEvents(0);
  RestartPlayedSteps();
  // The host's seed as it is, wherever the game runs (a headless run's own
  // seed must not stand in for it).
  SeedRandom({seed, seed});
  Rules.SfxVolume = defaults::SfxVolume;
  Rules.MusicVolume = defaults::MusicVolume;
  Flow.CheatOn = 0;
  Flow.PracticeOn = 0;
  TakeInput(SharedFrameInput(0, ControlInput{}));
  NewGame(1);
}

std::string Differences(const Hello& mine, const Hello& theirs) {
  std::vector<std::string> items;
  if (theirs.protocol != mine.protocol) {
    items.push_back("protocol " + std::to_string(theirs.protocol) + " (this game speaks " +
                    std::to_string(mine.protocol) + ")");
  }
  if (theirs.version != mine.version) {
    items.push_back("version " + Printable(theirs.version) + " (this is " + mine.version + ")");
  }
  // The rest of a hello of another protocol is not known.
  if (theirs.protocol == mine.protocol) {
    if (theirs.graphicsSet != mine.graphicsSet) {
      items.push_back("graphics set " + std::to_string(theirs.graphicsSet + 1) + " (this is set " +
                      std::to_string(mine.graphicsSet + 1) + ")");
    } else if (theirs.pictures != mine.pictures) {
      items.push_back("collision pictures");
    }
    if (theirs.rules != mine.rules) items.push_back("rules");
    if (theirs.sounds.size() != mine.sounds.size()) {
      items.push_back("sound effects");
    } else {
      std::vector<size_t> differ;
      for (size_t i = 0; i < mine.sounds.size(); ++i) {
        if (theirs.sounds[i] != mine.sounds[i]) differ.push_back(i);
      }
      // Two by name, so that the line fits the screen.
      std::string named;
      for (size_t i = 0; i < differ.size() && i < 2; ++i) {
        named += (i ? ", " : " ") + std::string(SfxFile(differ[i]));
      }
      if (differ.size() > 2) named += " and " + std::to_string(differ.size() - 2) + " more";
      if (!differ.empty()) items.push_back((differ.size() > 1 ? "sounds" : "sound") + named);
    }
  }
  if (items.empty()) return {};
  std::string line = "the partner's game differs: ";
  for (size_t i = 0; i < items.size(); ++i) line += (i ? "; " : "") + items[i];
  return line;
}

Session::Session(std::unique_ptr<plat::Link> link, const Hello& hello, int inputDelay,
                 uint32_t seed, std::function<double()> nowMs)
    : link_(std::move(link)),
      hello_(hello),
      host_(hello.host),
      delay_(std::clamp(inputDelay, -1, 4)),
      seed_(seed),
      now_(std::move(nowMs)),
      before_(new GameValue[kRing]) {
  hello_.inputDelay = static_cast<int8_t>(delay_);
  lastHeard_ = now_();
}

Session::~Session() = default;

int Session::Confirmed() const {
  return std::min(stepped_, static_cast<int>(theirs_.size()));
}

void Session::Send(const Message& m) {
  link_->Send(Encode(m));
}

void Session::End(const std::string& why) {
  if (phase_ == Phase::kEnded) return;
  // Once the game is over, a partner going is no news.
  if (phase_ != Phase::kOver) why_ = why;
  phase_ = Phase::kEnded;
  link_->Close();
}

void Session::Part(ByeReason reason, const std::string& why, int frame) {
  if (phase_ == Phase::kEnded) return;
  if (link_->State() == plat::LinkState::kConnected) {
    Message bye;
    bye.kind = Message::kBye;
    bye.bye = reason;
    bye.byeFrame = frame;
    // Twice, a sending apart, so that one datagram lost on the way does not
    // leave the partner guessing why.
    Send(bye);
    link_->Service();
    Send(bye);
  }
  End(why);
}

void Session::Leave() {
  Part(ByeReason::kLeft, "");
}

int Session::Frame(const ControlInput& local) {
  if (phase_ == Phase::kEnded) return 0;
  link_->Service();
  std::string bytes;
  Message m;
  while (phase_ != Phase::kEnded && link_->Receive(bytes)) {
    if (!Decode(bytes, m)) continue;
    if (phase_ == Phase::kConnecting) {
      // A greeting makes a partner of whoever sent it (a host's link takes
      // it, and turns every other connection away) unless it is gone
      // meanwhile. Until then nothing counts: strangers and connections
      // that say nothing leave the hosting as it was.
      if (m.kind != Message::kHello) continue;
      link_->Accept();
      if (link_->State() != plat::LinkState::kConnected) continue;
      phase_ = Phase::kGreeting;
    }
    lastHeard_ = now_();
    Receive(m);
  }
  if (phase_ == Phase::kEnded) return 0;
  if (link_->State() == plat::LinkState::kClosed) {
    End(link_->Why());
    return 0;
  }
  double now = now_();
  if (phase_ == Phase::kConnecting) {
    if (link_->State() != plat::LinkState::kConnected) {
      // The host waits for a partner as long as its player likes; a joiner
      // waits for the host as long as for a silent partner.
      if (!host_ && now - lastHeard_ > kSilenceMs) {
        std::string where = link_->Partner();
        End("no answer from " + (where.empty() ? std::string("the host") : where));
      }
      return 0;
    }
    phase_ = Phase::kGreeting;
    lastHeard_ = now;
  }
  if (now - lastHeard_ > kSilenceMs) {
    Part(ByeReason::kNoWord, "no word from the partner for 5 seconds");
    return 0;
  }
  if (phase_ == Phase::kGreeting) {
    Greet();
    if (phase_ != Phase::kPlaying) return 0;
  }

  Correct();
  int made = 0;
  if (phase_ == Phase::kPlaying) {
    // What the local player did while the game waited counts in the next
    // frame stepped.
    for (int c = 0; c < 7; ++c) {
      for (int k = 0; k < 2; ++k) {
        SourceInput& carried = carried_.source[0][c][k];
        const SourceInput& now = local.source[0][c][k];
        int presses = (carrying_ ? carried.presses : 0) + now.presses;
        carried = now;
        carried.presses = static_cast<uint8_t>(std::min(presses, 31));
      }
    }
    carrying_ = true;
    bool wait = gameOverAt_ != 0;
    if (!wait && stepped_ + 1 - static_cast<int>(theirs_.size()) > kWindow) {
      wait = true;
      ++figures_.stalls;
    } else if (!wait && ShouldSkip()) {
      wait = true;
      ++figures_.skips;
    }
    if (!wait) {
      mine_.push_back(EncodePlayer(carried_, 0));
      carrying_ = false;
      StepFrame(++stepped_);
      made = 1;
    }
    if (host_ && partnerFrame_ == 0 && theirs_.size() <= static_cast<size_t>(delay_) &&
        now - lastHello_ >= kHelloEveryMs) {
      // The partner has not started yet: the hello or the start may have
      // been lost.
      lastHello_ = -1e9;
      Greet();
    }
  }
  SendInputs();
  CheckDigests();
  if (phase_ == Phase::kPlaying && now - lastPing_ >= kPingPlayMs) {
    Message ping;
    ping.kind = Message::kPing;
    ping.ping = ++pingNumber_;
    pingsOut_.emplace_back(ping.ping, now);
    if (pingsOut_.size() > 8) pingsOut_.erase(pingsOut_.begin());
    Send(ping);
    lastPing_ = now;
  }
  if (phase_ == Phase::kPlaying && gameOverAt_ != 0 && Confirmed() >= gameOverAt_) {
    phase_ = Phase::kOver;
  }
  return made;
}

bool Session::PartnerHasAll() const {
  return gameOverAt_ != 0 && partnerAck_ >= gameOverAt_;
}

void Session::Greet() {
  double now = now_();
  if (now - lastHello_ >= kHelloEveryMs) {
    Message m;
    m.kind = Message::kHello;
    m.hello = hello_;
    Send(m);
    lastHello_ = now;
  }
  if (!host_ || !partnerGreeted_) return;
  // The host measures the round trip, then starts the game.
  bool measured = static_cast<int>(roundTrips_.size()) >= kRoundTripsToMeasure ||
                  now - greetedAt_ >= kMeasureAtMostMs;
  if (!measured) {
    if (now - lastPing_ >= kPingEveryMs) {
      Message ping;
      ping.kind = Message::kPing;
      ping.ping = ++pingNumber_;
      pingsOut_.emplace_back(ping.ping, now);
      Send(ping);
      lastPing_ = now;
    }
    return;
  }
  // The larger of the delays the two players named: the one who asked for
  // more wanted fewer corrections, and both machines must play the same.
  int delay = std::max(delay_, partnerDelay_);
  if (delay < 0) {
    // The partner's controls arrive about half a round trip late (a ping
    // waits up to a frame on each side to be answered and read: one frame
    // of the trip is not the network's). The delay hides all but two frames
    // of it, and those are guessed.
    double oneWay = std::max(0.0, Median(roundTrips_) - kFrameMs) / 2;
    delay = std::clamp(static_cast<int>(std::lround(oneWay / kFrameMs)) - 2, 0, 4);
  }
  Begin(seed_, delay);
}

void Session::Begin(uint32_t seed, int delay) {
  if (host_) {
    Message m;
    m.kind = Message::kBegin;
    m.begin.seed = seed;
    m.begin.inputDelay = static_cast<uint8_t>(delay);
    Send(m);
    lastHello_ = now_();
  }
  if (phase_ == Phase::kPlaying) return;
  seed_ = seed;
  delay_ = delay;
  StartSharedGame(seed);
  // Both know the first frames of the delay: nothing pressed.
  mine_.assign(delay, PlayerFrame{});
  theirs_.assign(delay, PlayerFrame{});
  phase_ = Phase::kPlaying;
}

void Session::Receive(const Message& m) {
  switch (m.kind) {
    case Message::kHello: {
      if (phase_ != Phase::kGreeting || partnerGreeted_) break;
      if (m.hello.host == host_) {
        End(host_ ? "the partner is hosting a game too" : "the partner is joining a game too");
        break;
      }
      std::string differs = Differences(hello_, m.hello);
      if (!differs.empty()) {
        // This machine's hello again (the first may be lost), so that the
        // partner can name the difference too.
        lastHello_ = -1e9;
        Greet();
        Part(ByeReason::kMismatch, differs);
        break;
      }
      partnerGreeted_ = true;
      partnerDelay_ = m.hello.inputDelay;
      greetedAt_ = now_();
      break;
    }
    case Message::kBegin:
      // The joiner starts once it knows the host's game is its own.
      if (!host_ && phase_ == Phase::kGreeting && partnerGreeted_) {
        Begin(m.begin.seed, m.begin.inputDelay);
      }
      break;
    case Message::kInputs:
      if (phase_ == Phase::kPlaying || phase_ == Phase::kOver) TakeInputs(m.inputs);
      break;
    case Message::kDigest:
      if (phase_ == Phase::kPlaying || phase_ == Phase::kOver) TakeDigest(m.digest);
      break;
    case Message::kPing: {
      Message pong;
      pong.kind = Message::kPong;
      pong.ping = m.ping;
      Send(pong);
      break;
    }
    case Message::kPong:
      for (auto it = pingsOut_.begin(); it != pingsOut_.end(); ++it) {
        if (it->first != m.ping) continue;
        double trip = now_() - it->second;
        roundTrips_.push_back(trip);
        if (roundTrips_.size() > 16) roundTrips_.erase(roundTrips_.begin());
        figures_.roundTripMs = static_cast<int>(std::lround(trip));
        pingsOut_.erase(it);
        break;
      }
      break;
    case Message::kBye:
      switch (m.bye) {
        case ByeReason::kLeft:
          End("the partner left the game");
          break;
        case ByeReason::kMismatch:
          End("the partner's game is not the same as this one");
          break;
        case ByeReason::kDiffer:
          differedAt_ = std::max(m.byeFrame, 1);
          End("the two games differ at frame " + std::to_string(differedAt_));
          break;
        case ByeReason::kNoWord:
          End("the partner heard nothing from this machine for 5 seconds");
          break;
      }
      break;
  }
}

void Session::TakeInputs(const Inputs& in) {
  partnerAck_ = std::max(partnerAck_, std::min(in.ack, static_cast<int>(mine_.size())));
  if (in.frame > partnerFrame_) {
    partnerFrame_ = in.frame;
    partnerAdvantage_ = in.advantage;
  }
  for (size_t i = 0; i < in.frames.size(); ++i) {
    int frame = in.first + static_cast<int>(i);
    // Only the next frame is taken: one seen before is a copy, one beyond
    // it waits until the frames between have come.
    if (frame != static_cast<int>(theirs_.size()) + 1) continue;
    if (frame > stepped_ + kMostAhead) break;
    theirs_.push_back(in.frames[i]);
    if (frame <= stepped_ && in.frames[i] != used_[frame % kRing]) {
      correctFrom_ = correctFrom_ == 0 ? frame : std::min(correctFrom_, frame);
    }
  }
}

void Session::TakeDigest(const Digest& d) {
  if (d.frame <= 0 || d.frame % kDigestEvery != 0) return;
  for (const auto& known : partnerDigests_) {
    if (known.first == d.frame) return;
  }
  partnerDigests_.emplace_back(d.frame, d.value);
  if (partnerDigests_.size() > 8) partnerDigests_.erase(partnerDigests_.begin());
}

PlayerFrame Session::Partners(int frame) const {
  if (frame <= static_cast<int>(theirs_.size())) return theirs_[frame - 1];
  return theirs_.empty() ? PlayerFrame{} : HeldOnly(theirs_.back());
}

void Session::StepFrame(int frame) {
  SaveGame(before_[frame % kRing]);
  PlayerFrame theirs = Partners(frame);
  used_[frame % kRing] = theirs;
  ControlInput controls;
  DecodePlayer(mine_[frame - 1], LocalPlayer(), controls);
  DecodePlayer(theirs, 1 - LocalPlayer(), controls);
  if (!StepGame(SharedFrameInput(frame, controls))) gameOverAt_ = frame;
  if (frame % kDigestEvery == 0) stepDigest_ = {frame, PlayDigest()};
}

void Session::Correct() {
  if (correctFrom_ == 0) return;
  int from = correctFrom_;
  correctFrom_ = 0;
  int through = stepped_;
  ++figures_.rollbacks;
  figures_.deepestRollback = std::max(figures_.deepestRollback, through - from + 1);
  figures_.stepsAgain += through - from + 1;
  RestoreGame(before_[from % kRing]);
  stepped_ = from - 1;
  if (gameOverAt_ >= from) gameOverAt_ = 0;
  if (stepDigest_.first >= from) stepDigest_ = {0, 0};
  // A game that now ends earlier is not stepped past its end.
  while (stepped_ < through && gameOverAt_ == 0) StepFrame(++stepped_);
}

bool Session::ShouldSkip() {
  // How far each side sees itself ahead of the other, smoothed: the one
  // ahead gives up single frames until both are level.
  double rttFrames = figures_.roundTripMs / kFrameMs;
  double mine = stepped_ - (partnerFrame_ + rttFrames / 2);
  advantage_ = 0.9 * advantage_ + 0.1 * mine;
  partnerAdvantageAvg_ = 0.9 * partnerAdvantageAvg_ + 0.1 * partnerAdvantage_;
  if (skipWait_ > 0) {
    --skipWait_;
    return false;
  }
  if (partnerFrame_ == 0 || advantage_ - partnerAdvantageAvg_ < 2) return false;
  skipWait_ = kSkipEvery;
  return true;
}

void Session::SendInputs() {
  if (mine_.empty()) return;
  Message m;
  m.kind = Message::kInputs;
  Inputs& in = m.inputs;
  in.ack = static_cast<int>(theirs_.size());
  in.frame = stepped_;
  in.advantage = static_cast<int32_t>(std::lround(advantage_));
  int last = static_cast<int>(mine_.size());
  // From the first the partner lacks (the last one again when it has all,
  // to carry the acknowledgement), oldest first.
  in.first = std::min(partnerAck_ + 1, last);
  int count = std::min(last - in.first + 1, kMaxFrames);
  in.frames.assign(mine_.begin() + (in.first - 1), mine_.begin() + (in.first - 1 + count));
  Send(m);
}

void Session::CheckDigests() {
  ++ticks_;
  if (stepDigest_.first != 0 && stepDigest_.first <= Confirmed()) {
    digests_.push_back(stepDigest_);
    stepDigest_ = {0, 0};
  }
  if (digests_.empty()) return;
  if (ticks_ % kDigestSendEvery == 0) {
    Message m;
    m.kind = Message::kDigest;
    m.digest.frame = digests_.back().first;
    m.digest.value = digests_.back().second;
    Send(m);
  }
  for (auto it = partnerDigests_.begin(); it != partnerDigests_.end();) {
    auto mine = std::find_if(digests_.rbegin(), digests_.rend(),
                             [&](const auto& d) { return d.first == it->first; });
    if (mine == digests_.rend()) {
      ++it;
      continue;
    }
    if (mine->second != it->second) {
      differedAt_ = it->first;
      Part(ByeReason::kDiffer, "the two games differ at frame " + std::to_string(differedAt_),
           differedAt_);
      return;
    }
    it = partnerDigests_.erase(it);
  }
}

std::vector<PlayerFrame> Session::ConfirmedControls(int player) const {
  const std::vector<PlayerFrame>& from = player == LocalPlayer() ? mine_ : theirs_;
  return {from.begin(), from.begin() + Confirmed()};
}

}  // namespace online
