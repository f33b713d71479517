// fill_map.h -- every map pixel's fill: one fill for each (surface kind, height step) the painting and the heights give.
#pragma once

#include <vector>

#include "course/course_source.h"
#include "course/painting.h"
#include "swf/swf_writer.h"

namespace course_builder {

struct FillMap {
  std::vector<int> fill;            // per pixel, 1-based into colours (0 is the ground off the map)
  std::vector<swf::Colour> colours;
  std::vector<int> kind, height;    // per fill, 1-based like fill (entry 0 unused)
  std::vector<int> firstLine;       // per fill: the source line that painted its first pixel
};

// Pieces of one height step too thin to keep join the neighbouring step of
// the same kind they touch most; the kinds themselves stay as painted.
// Fills are numbered in the order their first pixel appears, row by row.
FillMap makeFillMap(const Painting& painting, const std::vector<int>& heightBytes);

// A piece is too thin for the game's grid when no pixel of it has all
// eight neighbours in it too (the map's edge counts as inside).
// The pieces of values with no solid pixel, each as one of its pixels.
std::vector<int> thinPieces(const std::vector<int>& values);

}  // namespace course_builder
