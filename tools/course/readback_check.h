// readback_check.h -- reads a built course file back through the game's own shape reader and finds the pixels it reads wrongly.
#pragma once

#include <cstdint>
#include <vector>

#include "course/fill_map.h"

namespace course_builder {

// Pixels at least two pixels inside their region (their 5 x 5 block is all
// one fill) whose kind or height the game's reader, loading bytes as the hole
// loader does, reads differently from fills. Nearer the borders the
// simplified curves may stray from the pixel edges by design.
std::vector<int> misreadPixels(const std::vector<uint8_t>& bytes, const FillMap& fills);

}  // namespace course_builder
