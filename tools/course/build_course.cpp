// build_course.cpp -- runs the builder's steps in order and writes the planar map with the SWF writer.
#include "course/build_course.h"

#include "course/course_checks.h"
#include "course/curve_fit.h"
#include "course/height_field.h"
#include "course/painting.h"
#include "course/region_trace.h"
#include "swf/swf_writer.h"

namespace course_builder {

BuiltCourse buildCourse(const CourseSource& source) {
  Painting painting = paint(source);
  checkPaintedPieces(source, painting);
  checkHoles(source, painting);
  BuiltCourse built;
  built.fills = makeFillMap(painting, heightBytes(source, painting));
  checkFills(source, built.fills);

  swf::Shape shape;
  shape.fills = built.fills.colours;
  for (const BorderRun& run : traceBorders(built.fills.fill, kMapSide)) {
    shape.boundaries.push_back(fitBoundary(run, kBorderTolerance));
    built.segments += static_cast<int>(shape.boundaries.back().segments.size());
  }
  built.borderRuns = static_cast<int>(shape.boundaries.size());
  const int32_t side = kMapSide * kUnitsPerPixel;
  swf::Movie movie(swf::Rect{0, side, 0, side});
  movie.addShape(shape);
  built.bytes = movie.bytes();
  return built;
}

}  // namespace course_builder
