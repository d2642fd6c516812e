// 64-bit digests of a game's course, so that two runs can be compared frame
// by frame: recorded games replay with them, tests prove determinism, and
// two machines playing one game online check that they still agree.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

// FNV-1a over the values' bytes; floats by their bit patterns.
class Hasher {
 public:
  template <class T>
  Hasher& Add(const T& value) {
    static_assert(std::is_arithmetic_v<T>, "numbers only");
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ULL;
    return *this;
  }
  template <class T, size_t N>
  Hasher& Add(const T (&values)[N]) {
    for (const T& v : values) Add(v);
    return *this;
  }
  Hasher& Text(const std::string& text) {
    Add(text.size());
    for (char c : text) Add(c);
    return *this;
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// The game clock's part of a digest, and the play's: both riders, the
// arena, the waves and spawners, every object (bar decorative embers) and
// the game's random generator.
void AddClock(Hasher& h);
void AddPlay(Hasher& h);
struct Obj;
void AddObject(Hasher& h, const Obj& o);

// What the game's value alone holds of a game's course: the clock and the
// play. Looks never change it.
uint64_t PlayDigest();
