/*
 * Turns the session's messages into byte strings and back. Encode writes one kind byte, then that
 * kind's fields. Decode reads them in the same order and rejects a string that ends early or holds
 * a value out of range. A player's frame packs each of the 7×2 control sources into one byte:
 * held, level and key in bits 0–2, and the press count, at most 31, in bits 3–7. An inputs message
 * carries a run of these frames: the first in full, and each later one as only the bytes that
 * changed.
 */
#include "online/wire.h"

#include <algorithm>
#include <cstdint>

#include "common/bytes.h"

namespace online {

namespace {

constexpr char kMagic[4] = {'V', 'X', 'N', 'L'};
constexpr size_t kMaxVersion = 64;
// Frame numbers are read only up to 1 << 30, so they fit an int32 and leave room to add a frame
// count to one.
constexpr int32_t kMaxFrame = 1 << 30;

// A message's reader: the game's byte records with the message's own
// fields.
class Reader : public ByteReader {
 public:
  using ByteReader::ByteReader;
  // A frame number or count from 0 to kMaxFrame.
  bool Frame(int32_t& v) {
    uint64_t wide = 0;
    // Fail() is returned for a varint the reader refuses and for any value above kMaxFrame.
    if (!Varint(wide, 35) || wide > static_cast<uint64_t>(kMaxFrame)) return Fail();
    v = static_cast<int32_t>(wide);
    return true;
  }
  bool Text(size_t most, std::string& v) {
    uint8_t length = 0;
    // The length is one byte, so text is at most 255 bytes, and less when `most` is smaller.
    if (!Byte(length) || length > most) return Fail();
    return Bytes(length, v);
  }
  bool Player(PlayerFrame& frame) {
    for (uint8_t& b : frame) {
      if (!Byte(b)) return false;
    }
    return true;
  }
};

// A negative ack, frame or first is written as 0. The advantage is clamped to a signed byte, so
// 300 is sent as 127. The count is one byte; Encode only calls this with 1 to kMaxFrames frames.
void PutInputs(std::string& out, const Inputs& in) {
  PutVarint(out, static_cast<uint64_t>(std::max(in.ack, 0)));
  PutVarint(out, static_cast<uint64_t>(std::max(in.frame, 0)));
  out += static_cast<char>(std::clamp(in.advantage, -127, 127));
  PutVarint(out, static_cast<uint64_t>(std::max(in.first, 0)));
  out += static_cast<char>(in.frames.size());
  // The first frame whole, then each as the bytes that changed from the one
  // before it: a bit for each of the 14 and the new values.
  out.append(in.frames[0].begin(), in.frames[0].end());
  for (size_t i = 1; i < in.frames.size(); ++i) {
    const PlayerFrame& was = in.frames[i - 1];
    const PlayerFrame& now = in.frames[i];
    unsigned mask = 0;
    // For example, if bytes 0 and 3 changed, mask is 0b1001 = 9. That writes lo 9 and hi 0,
    // followed by the two new byte values.
    for (size_t b = 0; b < now.size(); ++b) mask |= (now[b] != was[b] ? 1u : 0u) << b;
    out += static_cast<char>(mask & 0xff);
    out += static_cast<char>(mask >> 8);
    for (size_t b = 0; b < now.size(); ++b) {
      if (now[b] != was[b]) out += static_cast<char>(now[b]);
    }
  }
}

bool ReadInputs(Reader& r, Inputs& in) {
  uint8_t advantage = 0, count = 0;
  if (!r.Frame(in.ack) || !r.Frame(in.frame) || !r.Byte(advantage) || !r.Frame(in.first) ||
      !r.Byte(count)) {
    return false;
  }
  in.advantage = static_cast<int8_t>(advantage);
  // Capping first at kMaxFrame - kMaxFrames keeps every frame in the run within the range Frame()
  // accepts.
  if (count < 1 || count > kMaxFrames || in.first < 1 || in.first > kMaxFrame - kMaxFrames) {
    return false;
  }
  in.frames.resize(count);
  if (!r.Player(in.frames[0])) return false;
  for (size_t i = 1; i < in.frames.size(); ++i) {
    uint8_t lo = 0, hi = 0;
    // A hi byte below 64 keeps the mask to 14 bits, one for each byte of a frame.
    if (!r.Byte(lo) || !r.Byte(hi) || hi >= 1 << 6) return false;
    unsigned mask = lo | hi << 8;
    // Each frame starts as a copy of the one before it, so bytes not flagged in the mask carry
    // over unchanged.
    in.frames[i] = in.frames[i - 1];
    for (size_t b = 0; b < in.frames[i].size(); ++b) {
      if ((mask >> b & 1) && !r.Byte(in.frames[i][b])) return false;
    }
  }
  return true;
}

}  // namespace

PlayerFrame EncodePlayer(const ControlInput& input, int player) {
  PlayerFrame frame{};
  for (int c = 0; c < 7; ++c) {
    for (int k = 0; k < 2; ++k) {
      const SourceInput& s = input.source[player][c][k];
      // For example, a held key pressed 3 times gives 1 | 4 | 3 << 3 = 29.
      frame[c * 2 + k] = static_cast<uint8_t>((s.held ? 1 : 0) | (s.level ? 2 : 0) |
                                              (s.key ? 4 : 0) | std::min<int>(s.presses, 31) << 3);
    }
  }
  return frame;
}

void DecodePlayer(const PlayerFrame& frame, int player, ControlInput& input) {
  for (int c = 0; c < 7; ++c) {
    for (int k = 0; k < 2; ++k) {
      uint8_t b = frame[c * 2 + k];
      SourceInput& s = input.source[player][c][k];
      s.held = (b & 1) != 0;
      s.level = (b & 2) != 0;
      s.key = (b & 4) != 0;
      s.presses = b >> 3;
    }
  }
}

// Keeps bits 0–2 and clears the press count. A guessed frame then repeats what was held, with no
// new presses.
PlayerFrame HeldOnly(const PlayerFrame& frame) {
  PlayerFrame held = frame;
  for (uint8_t& b : held) b &= 7;
  return held;
}

std::string Encode(const Message& m) {
  std::string out(1, static_cast<char>(m.kind));
  switch (m.kind) {
    case Message::kHello:
      out.append(kMagic, 4);
      out += static_cast<char>(m.hello.protocol & 0xff);
      out += static_cast<char>(m.hello.protocol >> 8);
      out += static_cast<char>(m.hello.host ? 1 : 0);
      // A version longer than kMaxVersion is cut to that length, and its length byte matches the
      // cut text.
      out += static_cast<char>(std::min(m.hello.version.size(), kMaxVersion));
      out += m.hello.version.substr(0, kMaxVersion);
      PutU64(out, m.hello.rules);
      PutU64(out, m.hello.pictures);
      out += static_cast<char>(m.hello.graphicsSet);
      out += static_cast<char>(std::min(m.hello.sounds.size(), kMaxSounds));
      for (size_t i = 0; i < m.hello.sounds.size() && i < kMaxSounds; ++i) {
        PutVarint(out, m.hello.sounds[i]);
      }
      out += static_cast<char>(m.hello.inputDelay);
      break;
    case Message::kBegin:
      PutU32(out, m.begin.seed);
      out += static_cast<char>(m.begin.inputDelay);
      break;
    case Message::kInputs:
      // This returns an empty string, which Decode rejects because it has no kind byte.
      if (m.inputs.frames.empty() || m.inputs.frames.size() > kMaxFrames) return {};
      PutInputs(out, m.inputs);
      break;
    case Message::kDigest:
      PutVarint(out, static_cast<uint64_t>(std::max(m.digest.frame, 0)));
      PutU64(out, m.digest.value);
      break;
    case Message::kPing:
    case Message::kPong:
      PutU32(out, m.ping);
      break;
    case Message::kBye:
      out += static_cast<char>(m.bye);
      PutVarint(out, static_cast<uint64_t>(std::max(m.byeFrame, 0)));
      break;
  }
  return out;
}

bool Decode(const std::string& bytes, Message& out) {
  Reader r(bytes);
  uint8_t kind = 0;
  if (!r.Byte(kind)) return false;
  // The kind is stored before it is checked; unknown kinds fall to the default case and fail.
  out.kind = static_cast<Message::Kind>(kind);
  switch (kind) {
    case Message::kHello: {
      std::string magic;
      uint8_t lo = 0, hi = 0, host = 0;
      if (!r.Bytes(4, magic) || magic.compare(0, 4, kMagic, 4) != 0) return false;
      if (!r.Byte(lo) || !r.Byte(hi) || !r.Byte(host) || host > 1) return false;
      out.hello = Hello{};
      out.hello.protocol = static_cast<uint16_t>(lo | hi << 8);
      out.hello.host = host == 1;
      if (!r.Text(kMaxVersion, out.hello.version)) return false;
      // Another protocol's hello is read as far as every protocol agrees.
      if (out.hello.protocol != kProtocol) return true;
      uint8_t sounds = 0, delay = 0;
      if (!r.U64(out.hello.rules) || !r.U64(out.hello.pictures) || !r.Byte(out.hello.graphicsSet) ||
          out.hello.graphicsSet > 1 || !r.Byte(sounds) || sounds > kMaxSounds) {
        return false;
      }
      out.hello.sounds.resize(sounds);
      for (uint32_t& length : out.hello.sounds) {
        uint64_t wide = 0;
        if (!r.Varint(wide, 35) || wide > UINT32_MAX) return false;
        length = static_cast<uint32_t>(wide);
      }
      if (!r.Byte(delay)) return false;
      // The byte is read as signed, so 0xFF gives -1, meaning no delay was named.
      out.hello.inputDelay = static_cast<int8_t>(delay);
      if (out.hello.inputDelay < -1 || out.hello.inputDelay > 4) return false;
      break;
    }
    case Message::kBegin:
      if (!r.U32(out.begin.seed) || !r.Byte(out.begin.inputDelay) || out.begin.inputDelay > 4) {
        return false;
      }
      break;
    case Message::kInputs:
      if (!ReadInputs(r, out.inputs)) return false;
      break;
    case Message::kDigest:
      if (!r.Frame(out.digest.frame) || !r.U64(out.digest.value)) return false;
      break;
    case Message::kPing:
    case Message::kPong:
      if (!r.U32(out.ping)) return false;
      break;
    case Message::kBye: {
      uint8_t reason = 0;
      // Reasons above kNoWord are refused before the cast to ByeReason.
      if (!r.Byte(reason) || reason > static_cast<uint8_t>(ByeReason::kNoWord) ||
          !r.Frame(out.byeFrame)) {
        return false;
      }
      out.bye = static_cast<ByeReason>(reason);
      break;
    }
    default:
      return false;
  }
  // The result also depends on the reader's Whole check, made after every field has been read.
  return r.Whole();
}

}  // namespace online
