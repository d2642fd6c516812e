// The code's layers run one way: the platform at the bottom, then the
// collision layers, the shared floor, each game folder on a floor of its own
// (the game's state, the actors, the rules, the presentation, the files),
// and the shell on top. Only the platform talks to SDL, libpng, vorbis and
// FreeType, and no two files lean on each other in a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
  std::string file;    // the including file, relative to the source tree
  std::string target;  // what it includes, as written
  bool system;         // <...> rather than "..."
};

std::vector<Include> ReadIncludes(const std::vector<std::string>& folders) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> includes;
  for (const std::string& folder : folders) {
    fs::path root = fs::path(VEXLAN_SOURCE_DIR) / folder;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::string file = fs::relative(entry.path(), VEXLAN_SOURCE_DIR).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (std::regex_search(line, m, kInclude)) {
          includes.push_back({file, m[2].str(), m[1].str() == "<"});
        }
      }
    }
  }
  return includes;
}

// Floor of a file under src/: the platform, the collision layers, the shared
// floor, then each game folder on a floor of its own (the game's state, the
// actors, the rules, the presentation, the files, online play), the shell
// and the program's entry.
int Floor(const std::string& path) {
  static const std::map<std::string, int> kFloors = {
      {"platform", 0}, {"collide", 1}, {"common", 2}, {"world", 3}, {"actors", 4},   {"rules", 5},
      {"present", 6},  {"persist", 7}, {"online", 8}, {"shell", 9}, {"main.cpp", 10}};
  std::string p = path.compare(0, 4, "src/") == 0 ? path.substr(4) : path;
  auto it = kFloors.find(p.substr(0, p.find('/')));
  return it == kFloors.end() ? -1 : it->second;
}

// The file an include names: beside the including file, or from src/.
std::string Resolve(const Include& inc) {
  fs::path beside = fs::path(inc.file).parent_path() / inc.target;
  if (fs::exists(fs::path(VEXLAN_SOURCE_DIR) / beside))
    return beside.lexically_normal().generic_string();
  return "src/" + inc.target;
}

// A unit is a header with its source file.
std::string Unit(const std::string& path) {
  return path.substr(0, path.rfind('.'));
}

}  // namespace

TEST(Layering, OnlyThePlatformSeesTheLibrariesBelowIt) {
  static const std::regex kSealed(
      R"(^(SDL|SDL2/|png\.h|pngconf|vorbis/|ogg/|ft2build|freetype|enet/))");
  for (const Include& inc : ReadIncludes({"src", "bench", "tests"})) {
    if (inc.file.compare(0, 13, "src/platform/") == 0) continue;
    // The platform's own tests drive the libraries to make their fixtures.
    if (inc.file.compare(0, 15, "tests/platform_") == 0) continue;
    EXPECT_FALSE(inc.system && std::regex_search(inc.target, kSealed))
        << inc.file << " includes <" << inc.target << ">";
  }
}

TEST(Layering, IncludesNeverRunUpward) {
  for (const Include& inc : ReadIncludes({"src"})) {
    if (inc.system) continue;
    int from = Floor(inc.file), to = Floor(Resolve(inc));
    ASSERT_GE(from, 0) << inc.file << " is in no known layer";
    ASSERT_GE(to, 0) << inc.file << " includes \"" << inc.target << "\" from no known layer";
    EXPECT_LE(to, from) << inc.file << " includes \"" << inc.target << "\", which sits above it";
  }
}

// Above the platform, a header and its source file are one unit, and no
// units lean on each other in a circle.
TEST(Layering, NoFilesLeanOnEachOtherInACircle) {
  std::map<std::string, std::set<std::string>> uses;
  for (const Include& inc : ReadIncludes({"src"})) {
    // The platform is one sealed layer whose files share private headers.
    if (inc.system || Floor(inc.file) == 0) continue;
    std::string from = Unit(inc.file), to = Unit(Resolve(inc));
    if (from != to) uses[from].insert(to);
  }
  // Depth-first search; a unit met again on the current path closes a circle.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> circles;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    state[unit] = 1;
    path.push_back(unit);
    for (const std::string& next : uses[unit]) {
      if (state[next] == 1) {
        std::string circle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) {
          circle += *it + " -> ";
        }
        circles.push_back(circle + next);
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[unit] = 2;
  };
  for (const auto& entry : uses) {
    if (state[entry.first] == 0) visit(entry.first);
  }
  for (const std::string& circle : circles) ADD_FAILURE() << "circle: " << circle;
}
