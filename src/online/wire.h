// What two machines playing one game say to each other, as bytes. Every
// message is one datagram of the link; reading one checks every length and
// bound, so a partner's garbage is refused as a whole and never read past.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/state.h"

namespace online {

// Raised whenever the messages or what a step takes from them change. A
// hello's protocol, role and version stay where they are in every protocol,
// so that a machine can name a partner's that it does not speak.
constexpr uint16_t kProtocol = 2;

// One player's controls for one frame: each of its seven controls' two
// sources as a byte (held, level, key and the presses since the last frame,
// up to 31).
using PlayerFrame = std::array<uint8_t, 14>;
PlayerFrame EncodePlayer(const ControlInput& input, int player);
// Puts a player's frame into `input` as that player's controls.
void DecodePlayer(const PlayerFrame& frame, int player, ControlInput& input);
// The same controls with no press in them: what a partner's next frame is
// guessed to be.
PlayerFrame HeldOnly(const PlayerFrame& frame);

// Who a machine is and what decides its game's rules.
struct Hello {
  uint16_t protocol = kProtocol;
  bool host = false;
  std::string version;      // the program's, up to 64 bytes
  uint64_t rules = 0;       // the rules' own check
  uint64_t pictures = 0;    // what collides in the pictures of the graphics set in use
  uint8_t graphicsSet = 0;  // 0 or 1
  // How long each sound effect plays, in mixer frames, in the order of the
  // game's effects (the rules time them): up to kMaxSounds.
  std::vector<uint32_t> sounds;
  int8_t inputDelay = -1;  // the delay this machine's player named, 0 to 4; -1 none
};
constexpr size_t kMaxSounds = 64;

// How the host starts the game.
struct Begin {
  uint32_t seed = 0;
  uint8_t inputDelay = 0;  // frames, 0 to 4
};

// One machine's own player's controls for a run of frames, with what it has
// of the other's.
struct Inputs {
  int32_t ack = 0;        // the last frame of the receiver's controls the sender has
  int32_t frame = 0;      // the last frame the sender has stepped
  int32_t advantage = 0;  // how many frames the sender is ahead of the receiver, as it sees it
  int32_t first = 0;      // the frame of frames[0]
  std::vector<PlayerFrame> frames;  // 1 to kMaxFrames
};
constexpr int kMaxFrames = 64;

struct Digest {
  int32_t frame = 0;
  uint64_t value = 0;
};

// Why a machine ends the session, as its partner is told: its player left,
// the partner's game is not its own, the two games differ, or it heard
// nothing from the partner for the silence limit.
enum class ByeReason : uint8_t { kLeft = 0, kMismatch = 1, kDiffer = 2, kNoWord = 3 };

struct Message {
  enum Kind : uint8_t {
    kHello = 'H',
    kBegin = 'S',
    kInputs = 'I',
    kDigest = 'G',
    kPing = 'P',
    kPong = 'Q',
    kBye = 'B',
  } kind = kBye;
  Hello hello;
  Begin begin;
  Inputs inputs;
  Digest digest;
  uint32_t ping = 0;  // a ping's or pong's number
  ByeReason bye = ByeReason::kLeft;
  int32_t byeFrame = 0;  // with kDiffer: the frame whose digests differ
};

std::string Encode(const Message& message);
// False, leaving `out` unspecified, when the bytes are not one whole message.
bool Decode(const std::string& bytes, Message& out);

}  // namespace online
