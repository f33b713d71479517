// readback_check.h -- reads a built course file back through the game's own shape reader and finds the pixels it reads wrongly and the hairline hazards it reads.
#pragma once

#include <cstdint>
#include <vector>

#include "course/fill_map.h"
#include "course/hazard_width.h"

namespace course_builder {

// Pixels at least two pixels inside their region (their 5 x 5 block is all
// one fill) whose kind or height the game's reader, loading bytes as the hole
// loader does, reads differently from fills. Nearer the borders the
// simplified curves may stray from the pixel edges by design.
//
// And the strips of water and sand narrower than two pixels in what the
// game reads: where a simplified border strays into the next region along
// a pond or bunker, the game can read a hairline of hazard that the
// painting does not have.
struct ReadBack {
  std::vector<int> misread;
  std::vector<NarrowRun> hairlines;
};
ReadBack readBack(const std::vector<uint8_t>& bytes, const FillMap& fills);

}  // namespace course_builder
