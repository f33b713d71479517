// curve_fit.h -- turns a traced pixel border into few straight edges and quadratic curves that stay close to it.
#pragma once

#include <vector>

#include "course/region_trace.h"
#include "swf/swf_writer.h"

namespace course_builder {

// File units per map pixel: with 16 the shape reader's fit of the frame to
// the 512-pixel course is exact, and midpoints of corners stay whole.
constexpr int kUnitsPerPixel = 16;

// The corners kept when the run is simplified so that no dropped corner lies
// further than tolerance (pixels) from the line that replaces it; the ends of
// an open run are kept, so the runs still meet at their junctions.
std::vector<Corner> simplify(const std::vector<Corner>& corners, bool closed, double tolerance);

// The kept corners as one boundary in file units: gentle bends become
// quadratic curves between the middles of the straight pieces when the curve
// stays within tolerance of the corner, sharp ones stay corners. An exact
// boundary keeps every turn of the pixel edges, with no curves.
swf::Boundary fitBoundary(const BorderRun& run, double tolerance, bool exact = false);

}  // namespace course_builder
