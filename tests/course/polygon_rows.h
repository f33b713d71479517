// polygon_rows.h -- a polygon's committed crossings of one row, decoded, for tests to compare and print.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "course/vpolyn.h"

namespace polygon_rows {

struct Crossing {
  int32_t x, fill, dx;
  bool operator==(const Crossing&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Crossing& c) {
  return out << "{x " << c.x << ", fill " << c.fill << ", dx " << c.dx << "}";
}

// The committed crossings of one row, left to right.
inline std::vector<Crossing> rowOf(Vpolyn& poly, int32_t row) {
  std::vector<Crossing> out;
  for (int32_t i = poly.rowStart[row]; i < poly.rowStart[row + 1]; ++i) {
    int32_t w = poly.edges[i];
    out.push_back({crossingX(w), crossingFill(w), crossingDx(w)});
  }
  return out;
}

}  // namespace polygon_rows
