// hazard_width.h -- finds water and sand narrower than two pixels over three pixels or more: strips that count as hazards but show as hairlines.
#pragma once

#include <vector>

namespace course_builder {

// Water and sand must be at least this many pixels (yards) across everywhere.
constexpr int kNarrowestHazard = 2;

struct NarrowRun {
  int kind = 0;
  int size = 0;             // pixels
  std::vector<int> pixels;  // row-major indices, the first in reading order first
};

// kinds: a surface kind per map pixel, row after row. A water or sand pixel
// is wide enough when some 2 x 2 block of its kind holds it; the rest come in
// 4-connected runs, of which one or two pixels are the nub at the tip of a
// curve and three or more a strip. The strips, in reading order.
std::vector<NarrowRun> narrowHazardRuns(const std::vector<int>& kinds);

}  // namespace course_builder
