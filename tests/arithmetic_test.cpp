// Every build computes the same game. The code that decides a game calls no
// maths library function whose last bit may differ between library versions,
// and whatever those functions answer, the recorded games play back as
// recorded: in this program they answer a little off the true value.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/replay.h"
#include "support/game_folder.h"

namespace fs = std::filesystem;

namespace {

// The folders whose code decides the course of a game. A folder missing from
// disk is skipped, so the table may name folders before and after a move.
const char* const kRulesFolders[] = {"src/collide", "src/common", "src/world", "src/actors",
                                     "src/rules"};

// The maths functions the rules may call: each gives the one result IEEE 754
// arithmetic defines, so every library and processor agrees to the bit.
const std::set<std::string> kExact = {
    "abs",      "fabs",   // the magnitude: a sign bit cleared
    "floor",              // a whole number, representable in the type
    "isfinite", "isnan",  // a classification
};

// Every function of <cmath> (and glibc's sincos and exp10), with or without
// the f and l suffixes.
const char kMathNames[] =
    "abs|fabs|fmod|remainder|remquo|fma|fmax|fmin|fdim|nan|exp|exp2|exp10|expm1|log|log10|log2|"
    "log1p|pow|sqrt|cbrt|hypot|sin|cos|tan|sincos|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|"
    "acosh|atanh|erf|erfc|tgamma|lgamma|ceil|floor|trunc|round|lround|llround|nearbyint|rint|"
    "lrint|llrint|frexp|ldexp|modf|scalbn|scalbln|ilogb|logb|nextafter|nexttoward|copysign|"
    "fpclassify|isfinite|isinf|isnan|isnormal|signbit";

// The text of a source file with comments and the insides of string and
// character literals blanked, its line breaks kept.
std::string CodeOnly(const std::string& text) {
  std::string out = text;
  char quote = 0;  // the opening quote while inside a literal
  bool line = false, block = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
    bool keep = false;
    size_t skip = 0;  // characters after this one blanked with it
    if (line) {
      line = c != '\n';
    } else if (block) {
      if (c == '*' && next == '/') block = false, skip = 1;
    } else if (quote) {
      if (c == '\\') skip = 1;
      if (c == quote) quote = 0, keep = true;
    } else if (c == '/' && (next == '/' || next == '*')) {
      (next == '/' ? line : block) = true;
      skip = 1;
    } else {
      // A quote after a digit or letter separates digits (1'000) or ends a
      // prefix (u8'x' is rare enough to miss).
      bool separator = c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]));
      if ((c == '"' || c == '\'') && !separator) quote = c;
      keep = true;
    }
    for (size_t k = i; k <= i + skip && k < text.size(); ++k) {
      if (!keep && out[k] != '\n') out[k] = ' ';
    }
    i += skip;
  }
  return out;
}

// The calls of maths functions outside kExact in a source file's text: line
// and name.
std::vector<std::pair<int, std::string>> InexactCalls(const std::string& text) {
  static const std::regex kCall(std::string(R"((^|[^\w.>])(std::|::)?()") + kMathNames +
                                R"()[fl]?\s*\()");
  std::string code = CodeOnly(text);
  std::vector<std::pair<int, std::string>> calls;
  for (std::sregex_iterator it(code.begin(), code.end(), kCall), end; it != end; ++it) {
    std::string name = (*it)[3].str();
    if (kExact.count(name)) continue;
    int line = 1 + static_cast<int>(std::count(code.begin(), code.begin() + it->position(3), '\n'));
    calls.emplace_back(line, name);
  }
  return calls;
}

}  // namespace

TEST(Arithmetic, TheScanFindsMathsCallsInCodeOnly) {
  struct Case {
    const char* text;
    std::vector<std::pair<int, std::string>> calls;
  } cases[] = {
      {"float a = std::sin(x) + cosf (y);", {{1, "sin"}, {1, "cos"}}},
      {"int n = 1'000;\nreturn ::powf(x, 2);", {{2, "pow"}}},
      {"x = std::floor(v) + std::fabs(w) + std::abs(n) + std::isnan(v);", {}},
      {"// std::sin(x)\n/* pow(a, b)\n exp(c) */ y = log(d);", {{3, "log"}}},
      {"Say(\"sin(x) and \\\"cos(y)\\\"\"); c = ')'; t = tan(z);", {{1, "tan"}}},
      {"o.exp(1); p->sqrt(2); Rounds(3); MyFloor(4); isin(5);", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(InexactCalls(c.text), c.calls) << c.text;
}

TEST(Arithmetic, TheRulesCallOnlyExactMathsFunctions) {
  int files = 0;
  for (const char* folder : kRulesFolders) {
    fs::path root = fs::path(VEXLAN_SOURCE_DIR) / folder;
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      ++files;
      std::string file = fs::relative(entry.path(), VEXLAN_SOURCE_DIR).generic_string();
      for (const auto& [line, name] : InexactCalls(ReadBytes(entry.path().string()))) {
        ADD_FAILURE() << file << ":" << line << " calls " << name
                      << ", whose last bit may differ between maths libraries";
      }
    }
  }
  EXPECT_GT(files, 0) << "kRulesFolders names no folder on disk";
}

// ---- A maths library that answers otherwise. The inexact functions are
// replaced here (a program's own definitions come before the shared
// library's): to the program's own code, which holds the whole game, they
// answer 1/1024 above the library's value, far more than two libraries ever
// part by, so a game that leaned on one of them anywhere, the collision
// transform included, would part from its recording.

namespace {

template <typename F>
F Library(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// True for an address in this program rather than in a shared library.
bool InThisProgram(const void* address) {
  static const void* const program = [] {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&InThisProgram), &info);
    return info.dli_fbase;
  }();
  Dl_info info{};
  return dladdr(address, &info) && info.dli_fbase == program;
}

// Shared libraries get the true value: a sound decoder sizes its tables with
// pow, and would fail in ways no real library makes it.
template <typename T>
T Off(T v, const void* caller) {
  if (!InThisProgram(caller)) return v;
  return v + v * T(0x1p-10);
}

}  // namespace

// The library's function is reached through a pointer, which no compiler turns
// back into a call by name (a sin and a cos of one angle may become a call of
// sincos, which would then call itself). Not inlined, so the return address is
// the caller's.
#define VEXLAN_OFF(name, T, suffix, params, args)                    \
  extern "C" [[gnu::noinline]] T name##suffix params noexcept {      \
    static const auto library = Library<T(*) params>(#name #suffix); \
    return Off(library args, __builtin_return_address(0));           \
  }
#define VEXLAN_OFF1(name)                     \
  VEXLAN_OFF(name, double, , (double x), (x)) \
  VEXLAN_OFF(name, float, f, (float x), (x))
#define VEXLAN_OFF2(name)                                  \
  VEXLAN_OFF(name, double, , (double x, double y), (x, y)) \
  VEXLAN_OFF(name, float, f, (float x, float y), (x, y))
VEXLAN_OFF1(sin)
VEXLAN_OFF1(cos)
VEXLAN_OFF1(tan)
VEXLAN_OFF1(asin)
VEXLAN_OFF1(acos)
VEXLAN_OFF1(atan)
VEXLAN_OFF1(exp)
VEXLAN_OFF1(exp2)
VEXLAN_OFF1(log)
VEXLAN_OFF1(log2)
VEXLAN_OFF1(log10)
VEXLAN_OFF1(cbrt)
VEXLAN_OFF2(atan2)
VEXLAN_OFF2(pow)
VEXLAN_OFF2(hypot)

extern "C" [[gnu::noinline]] void sincos(double x, double* s, double* c) noexcept {
  static const auto librarySin = Library<double (*)(double)>("sin");
  static const auto libraryCos = Library<double (*)(double)>("cos");
  *s = Off(librarySin(x), __builtin_return_address(0));
  *c = Off(libraryCos(x), __builtin_return_address(0));
}
extern "C" [[gnu::noinline]] void sincosf(float x, float* s, float* c) noexcept {
  static const auto librarySin = Library<float (*)(float)>("sinf");
  static const auto libraryCos = Library<float (*)(float)>("cosf");
  *s = Off(librarySin(x), __builtin_return_address(0));
  *c = Off(libraryCos(x), __builtin_return_address(0));
}

class ArithmeticPlayback : public ::testing::Test {
 protected:
  ScratchGameFolder folder_;
};

TEST_F(ArithmeticPlayback, TheRecordedGamesPlayBackWithAMathsLibraryThatAnswersOtherwise) {
  volatile double angle = 1;
  ASSERT_NE(std::sin(angle), Library<double (*)(double)>("sin")(angle))
      << "the maths library is not replaced here: this test would prove nothing";

  std::vector<fs::path> replays;
  for (const auto& entry : fs::directory_iterator(fs::path(VEXLAN_SOURCE_DIR) / "tests/replays")) {
    if (entry.path().extension() == ".vxr") replays.push_back(entry.path());
  }
  std::sort(replays.begin(), replays.end());
  ASSERT_FALSE(replays.empty());
  for (const fs::path& replay : replays) {
    Playback result = PlayBack(replay.string(), true);
    EXPECT_TRUE(result.asRecorded) << result.message;
  }
}
