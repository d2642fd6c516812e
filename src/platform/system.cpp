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

// ---- Random numbers -------------------------------------------------------------
// PCG32 (XSH RR): small, fast and the same on every machine and compiler.
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;

  void Seed(uint64_t seed, uint64_t stream) {
    state = 0;
    inc = (stream << 1) | 1;
    Next();
    state += seed;
    Next();
  }
  uint32_t Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    uint32_t rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }
  // Uniform in [0, range) without modulo bias; range 0 means the full 2^32.
  uint32_t Below(uint64_t range) {
    if (range == 0 || range > 0xffffffffULL) return Next();
    uint32_t r = static_cast<uint32_t>(range);
    uint32_t threshold = static_cast<uint32_t>(-r) % r;
    for (;;) {
      uint32_t v = Next();
      if (v >= threshold) return v % r;
    }
  }
  int Int(int a, int b) {
    if (a > b) std::swap(a, b);
    uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    return static_cast<int>(static_cast<int64_t>(a) + Below(range));
  }
  float Float(float a, float b) {
    // 24 random bits: every value is exactly representable as a float step.
    double u = static_cast<double>(Next() >> 8) * (1.0 / 16777216.0);
    float v = static_cast<float>(a + (static_cast<double>(b) - a) * u);
    // Rounding to float may land on b itself; the range is half-open.
    if (a < b && v >= b) v = std::nextafter(b, a);
    if (a > b && v <= b) v = std::nextafter(b, a);
    return v;
  }
};

Pcg32 gameRng;
Pcg32 cosmeticRng;

void SeedBoth(uint32_t seed, uint32_t cosmeticSeed) {
  gameRng.Seed(seed, 54);
  cosmeticRng.Seed(cosmeticSeed, 1013);
}

// Headless runs repeat frame for frame whatever the game seeds with.
void SeedHeadless(const Options& options) {
  SeedBoth(options.seed, options.cosmeticSeed != 0 ? options.cosmeticSeed : options.seed);
}

}  // namespace

void detail::ClockInit(const Options& options) {
  clock_.virtualTime = options.headless;
  clock_.now = options.clockStart;
  StartRealClock();
  clock_.latched = RealReading();
  if (options.headless) SeedHeadless(options);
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

void SeedRnd(uint32_t seed) {
  if (IsHeadless()) {
    SeedHeadless(CurrentOptions());
  } else {
    SeedBoth(seed, seed);
  }
}

int Rand(int a, int b) {
  return gameRng.Int(a, b);
}
float Rnd(float a, float b) {
  return gameRng.Float(a, b);
}
int CosmeticRand(int a, int b) {
  return cosmeticRng.Int(a, b);
}
float CosmeticRnd(float a, float b) {
  return cosmeticRng.Float(a, b);
}

uint64_t RandState() {
  return gameRng.state;
}
uint64_t CosmeticRandState() {
  return cosmeticRng.state;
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
