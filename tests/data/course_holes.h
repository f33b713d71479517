// course_holes.h -- the game's eighteen holes as the course-file tests walk them, and the built data files read whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/course_groups.h"
#include "game/course_tables.h"

namespace course_holes {

struct Hole {
  int number, par;
  std::string group;
  int teeX, teeZ, pinX, pinZ, aimX, aimZ;
};

// The game's own hole table, hole 1 first.
inline std::vector<Hole> gameHoles() {
  std::vector<Hole> holes;
  for (int32_t h = 0; h < 18; ++h) {
    const HoleLayout& l = holeLayout(h);
    holes.push_back({h + 1, holePar(h), holeGroupName(h)->c_str(), l.teeX, l.teeZ, l.pinX, l.pinZ, l.aimX, l.aimZ});
  }
  return holes;
}


// A file of the built data folder, whole; empty when it cannot be read.
inline std::vector<uint8_t> readData(const std::string& name) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen((std::string(TOLVANE_DATA_DIR) + "/" + name).c_str(), "rb");
  if (!f) return bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

}  // namespace course_holes
