// What the fuzz targets share: a private working folder for the readers that
// take a file, and a check that stops the run with a message.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

inline std::string FuzzBytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Made on first use and made the working folder, so relative file names land
// in it (the fuzzer is given absolute paths for this reason); removed at exit.
// Never destroyed: the exit handler still needs it.
inline const std::string& ScratchFolder() {
  static const std::string& folder = *new std::string([] {
    std::string pattern = std::filesystem::temp_directory_path() / "vexlan-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
      std::perror("scratch folder");
      std::abort();
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return pattern;
  }());
  return folder;
}

// Writes the input as `name` in the scratch folder and returns its path.
inline std::string ScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = ScratchFolder() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, f) == size);
  FUZZ_CHECK(std::fclose(f) == 0);
  return path;
}
