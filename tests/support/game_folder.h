// A private copy of the game folder for one test, so files the game writes
// (settings, pictures) never touch the build's folder or another test's.
#pragma once

#include <string>

class ScratchGameFolder {
 public:
  // Copies the generated game folder (sounds and songs are linked, being
  // read-only and large) and makes the copy the working folder.
  ScratchGameFolder();
  ~ScratchGameFolder();
  ScratchGameFolder(const ScratchGameFolder&) = delete;
  ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;
};

// The bytes of a file, empty when missing.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
