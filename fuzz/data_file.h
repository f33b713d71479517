// data_file.h -- hands a fuzz input to a loader the way the game does: as a data file in the program folder.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/device.h"

// A private program folder, made once per process and removed at its exit;
// the loaders read the input from it through their real file path.
inline const std::string& fuzzProgramFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tolvane_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    device().setProgramFolder(pattern);
    return std::string(pattern) + "/";
  }();
  static const bool removedAtExit = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(fuzzProgramFolder(), ignored);
  }) == 0;
  (void)removedAtExit;
  return folder;
}

// Puts a copy of one of the fuzz build's own data files (a font, the wind
// arrow) into the program folder, for targets that read real data beside
// the input.
inline void copyBuiltFile(const char* name) {
  std::error_code failed;
  std::filesystem::copy_file(std::string(TOLVANE_FUZZ_DATA_DIR) + "/" + name, fuzzProgramFolder() + name,
                             std::filesystem::copy_options::overwrite_existing, failed);
  if (failed) std::abort();
}

// Replaces the data file name in the program folder with the input.
inline void writeDataFile(const char* name, const uint8_t* data, size_t size) {
  std::string path = fuzzProgramFolder() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}
