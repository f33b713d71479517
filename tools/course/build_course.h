// build_course.h -- a course source all the way to the bytes of its SWF file: paint, heights, fills, borders, curves.
#pragma once

#include <cstdint>
#include <vector>

#include "course/course_source.h"
#include "course/fill_map.h"

namespace course_builder {

struct BuiltCourse {
  FillMap fills;
  int borderRuns = 0;
  int segments = 0;
  int exactRuns = 0;  // runs written along their pixel edges, since simplified they read back wrongly
  std::vector<uint8_t> bytes;
};

// Borders are simplified to within this many pixels of the painted grid.
constexpr double kBorderTolerance = 0.75;

// Throws SourceError for anything the game cannot take. The file is read
// back through the game's shape reader before it is returned.
BuiltCourse buildCourse(const CourseSource& source);

}  // namespace course_builder
