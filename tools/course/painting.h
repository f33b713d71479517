// painting.h -- paints a source's shapes, in order, onto the map's pixels: each pixel ends with the kind painted last over its centre.
#pragma once

#include <vector>

#include "course/course_source.h"

namespace course_builder {

constexpr int kMapSide = 512;

struct Painting {
  std::vector<int> kind;  // kMapSide x kMapSide, row after row
  std::vector<int> line;  // the source line that painted each pixel

  int kindAt(int x, int z) const { return kind[static_cast<size_t>(z * kMapSide + x)]; }
  int lineAt(int x, int z) const { return line[static_cast<size_t>(z * kMapSide + x)]; }
};

Painting paint(const CourseSource& source);

// The curves a shape is drawn along, as points about half a pixel apart:
// the centre line of a band, the outline of an area.
std::vector<Point> sampleSpline(const std::vector<Point>& points, bool closed);
std::vector<Point> sampleQuadratics(const std::vector<Point>& points);

}  // namespace course_builder
