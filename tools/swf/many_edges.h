// many_edges.h -- a drawing with many edges across many rows: the worst a course file's size allows, for tests, fuzz seeds and timing.
#pragma once

#include <cstdint>
#include <vector>

namespace swf {

// Tall zigzag polygons at scattered places on a 512-pixel map, each of
// `points` corners from top to bottom and back, in alternating fills: every
// row is crossed by every polygon, and each polygon's edges start far from
// where the last one's ended. The same arguments give the same bytes.
std::vector<uint8_t> manyEdgeDrawing(int polygons, int points, uint32_t seed);

}  // namespace swf
