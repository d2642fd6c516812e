// Clock, random numbers, the heap figure and the fatal start-up error.
#include <malloc.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "internal.h"
#include "platform.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime (GCC ships no header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace plat {

namespace {

// ---- Clock ---------------------------------------------------------------------
struct Clock {
  bool virtualTime = false;
  double now = 0;  // virtual milliseconds
  bool started = false;
  timespec start{};
  int latched = 0;  // real runs: the counter as of the last tick
};
Clock clock_;

// The real counter starts where a headless one does by default, so a timer
// stamped 0 at start-up has run out in both kinds of run.
constexpr int kRealClockStart = 1000;

void StartRealClock() {
  clock_gettime(CLOCK_MONOTONIC, &clock_.start);
  clock_.started = true;
}

int RealReading() {
  if (!clock_.started) StartRealClock();
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  int64_t ms = (static_cast<int64_t>(t.tv_sec) - clock_.start.tv_sec) * 1000 +
               (static_cast<int64_t>(t.tv_nsec) - clock_.start.tv_nsec) / 1000000;
  return static_cast<int>(ms + kRealClockStart);
}

}  // namespace

void detail::ClockInit(const Options& options) {
  clock_.virtualTime = options.headless;
  clock_.now = options.clockStart;
  StartRealClock();
  clock_.latched = RealReading();
}

int Millisecs() {
  if (clock_.virtualTime) {
    // A hair of slack: 60 steps of 1000/60 ms must read exactly 1000 ms later.
    return static_cast<int>(std::floor(clock_.now + 1e-6));
  }
  return clock_.latched;
}

void detail::ClockTick() {
  if (clock_.virtualTime) return;  // Flip and Delay move virtual time
  int now = RealReading();
  if (now > clock_.latched) detail::AudioAdvance(now - clock_.latched);
  clock_.latched = now;
}

void detail::SetClockTo(int ms) {
  int before = Millisecs();
  if (clock_.virtualTime) {
    clock_.now = ms;
  } else {
    clock_.latched = ms;
  }
  if (ms > before) detail::AudioAdvance(ms - before);
}

void Delay(int ms) {
  if (clock_.virtualTime) {
    if (ms > 0 && !detail::PlayingTicks()) AdvanceVirtualClock(ms);
  } else if (ms > 0) {
    timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
  }
  PumpEvents();
}

void SetVirtualClock(int ms) {
  if (clock_.virtualTime) clock_.now = ms;
}

void AdvanceVirtualClock(double ms) {
  if (!clock_.virtualTime) return;
  clock_.now += ms;
  if (ms > 0) detail::AudioAdvance(ms);
}

void Rng::Seed(uint64_t seed, uint64_t stream) {
  state = 0;
  inc = (stream << 1) | 1;
  Next();
  state += seed;
  Next();
}

uint32_t Rng::Next() {
  uint64_t old = state;
  state = old * 6364136223846793005ULL + inc;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  uint32_t rot = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Rng::Int(int a, int b) {
  if (a > b) std::swap(a, b);
  uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  // Uniform in [0, range) without modulo bias; a range of 2^32 is every draw.
  uint32_t below;
  if (range > 0xffffffffULL) {
    below = Next();
  } else {
    uint32_t r = static_cast<uint32_t>(range);
    uint32_t threshold = static_cast<uint32_t>(-r) % r;
    do {
      below = Next();
    } while (below < threshold);
    below %= r;
  }
  return static_cast<int>(static_cast<int64_t>(a) + below);
}

float Rng::Float(float a, float b) {
  // 24 random bits: every value is exactly representable as a float step.
  double u = static_cast<double>(Next() >> 8) * (1.0 / 16777216.0);
  float v = static_cast<float>(a + (static_cast<double>(b) - a) * u);
  // Rounding to float may land on b itself; the range is half-open.
  if (a < b && v >= b) v = std::nextafter(b, a);
  if (a > b && v <= b) v = std::nextafter(b, a);
  return v;
}

Seeds SeedsFor(uint32_t seed) {
  if (!IsHeadless()) return {seed, seed};
  const Options& options = CurrentOptions();
  return {options.seed, options.cosmeticSeed != 0 ? options.cosmeticSeed : options.seed};
}

uint64_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator replaces malloc's, whose own figures stay empty.
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 info = mallinfo2();
  return static_cast<uint64_t>(info.uordblks) + info.hblkhd;
#endif
}

std::string Escaped(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

void Fatal(const std::string& message) {
  std::string line = message;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fflush(nullptr);
  std::fprintf(stderr, "vexlan: %s\n", line.c_str());
  std::fflush(stderr);
  // No static destructors: the audio thread may still be running.
  std::_Exit(1);
}

}  // namespace plat
