// region_trace.h -- traces the borders between regions of equal fill on the pixel grid into runs, each with the fills on its two sides.
#pragma once

#include <vector>

namespace course_builder {

struct Corner {
  int x = 0, z = 0;  // a pixel corner: (x, z) is the top left corner of pixel (x, z)
};

// A run of pixel edges between the same two fills, from one junction to the
// next (or round a closed loop). Travelling along it with z growing down the
// map, `left` lies on the left and `right` on the right; left < right.
struct BorderRun {
  int left = 0, right = 0;
  bool closed = false;  // a loop: the last corner is the first again
  std::vector<Corner> corners;
};

// fills: side x side, row after row; the ground off the grid is fill 0.
std::vector<BorderRun> traceBorders(const std::vector<int>& fills, int side);

}  // namespace course_builder
