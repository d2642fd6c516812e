// The game's own binary records (recordings, messages between machines):
// little-endian numbers and base-128 varints. A reader fails at the end of
// its bytes and keeps failing, so a record cut short is refused whole and
// never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

inline void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

class ByteReader {
 public:
  explicit ByteReader(const std::string& bytes, size_t at = 0) : bytes_(bytes), at_(at) {}

  bool Byte(uint8_t& v) {
    if (at_ >= bytes_.size()) return Fail();
    v = static_cast<uint8_t>(bytes_[at_++]);
    return true;
  }
  bool Bytes(size_t n, std::string& v) {
    if (bytes_.size() - at_ < n) return Fail();
    v.assign(bytes_, at_, n);
    at_ += n;
    return true;
  }
  bool U32(uint32_t& v) {
    uint64_t wide = 0;
    if (!Little(4, wide)) return false;
    v = static_cast<uint32_t>(wide);
    return true;
  }
  bool U64(uint64_t& v) { return Little(8, v); }
  // A varint of at most `bits` bits' worth of groups.
  bool Varint(uint64_t& v, int bits = 64) {
    v = 0;
    for (int shift = 0; shift < bits; shift += 7) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      v |= uint64_t{b & 0x7fu} << shift;
      if (!(b & 0x80)) return true;
    }
    return Fail();
  }

  size_t At() const { return at_; }
  bool Done() const { return at_ >= bytes_.size(); }
  bool Failed() const { return failed_; }
  // Every byte read and nothing more.
  bool Whole() const { return !failed_ && at_ == bytes_.size(); }
  bool Fail() {
    failed_ = true;
    at_ = bytes_.size();
    return false;
  }

 private:
  bool Little(int n, uint64_t& v) {
    v = 0;
    for (int i = 0; i < n; ++i) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      v |= uint64_t{b} << (8 * i);
    }
    return true;
  }

  const std::string& bytes_;
  size_t at_;
  bool failed_ = false;
};

// CRC-32 (the polynomial of zip and PNG) of the first `n` bytes: any one
// flipped bit, and any burst of up to 32, changes it.
inline uint32_t Crc32(const std::string& bytes, size_t n) {
  struct Table {
    uint32_t entry[256];
    constexpr Table() : entry() {
      for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        entry[i] = c;
      }
    }
  };
  static constexpr Table kTable;
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < n && i < bytes.size(); ++i) {
    crc = kTable.entry[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xff] ^ (crc >> 8);
  }
  return crc ^ 0xffffffffu;
}
