/*
 * Makes a temporary copy of the generated game folder and switches the working folder into it for
 * the object's lifetime; the destructor switches back and deletes the copy. ReadBytes and
 * WriteBytes read and write whole files in binary.
 */
#include "game_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchGameFolder::ScratchGameFolder() {
  previous_ = fs::current_path().string();
  // mkdtemp replaces the XXXXXX with a unique name and creates the folder.
  std::string pattern = (fs::temp_directory_path() / "vexlan-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::path source = VEXLAN_GAME_DIR;
  for (const auto& entry : fs::directory_iterator(source)) {
    std::string name = entry.path().filename().string();
    // These two entries of the game folder are not carried into the copy.
    if (name == "vexlan" || name == "assets.stamp") continue;
    fs::path target = fs::path(path_) / name;
    if (name == "sfx" || name == "ogg") {
      // The sound and song folders are linked, not copied, so the copy shares the build's files.
      fs::create_directory_symlink(entry.path(), target);
    } else {
      fs::copy(entry.path(), target, fs::copy_options::recursive);
    }
  }
  fs::current_path(path_);
}

ScratchGameFolder::~ScratchGameFolder() {
  std::error_code ignored;
  // The old working folder is restored before the copy is removed, with error codes so the
  // destructor never throws.
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // A missing file leaves the stream empty, so the result is an empty string.
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
