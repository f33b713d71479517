// build_course.cpp -- runs the builder's steps in order and writes the planar map with the SWF writer.
#include "course/build_course.h"

#include "course/course_checks.h"
#include "course/curve_fit.h"
#include "course/height_field.h"
#include "course/painting.h"
#include "course/readback_check.h"
#include "course/region_trace.h"
#include "course/surface_code.h"
#include "swf/swf_writer.h"

namespace course_builder {

namespace {

// Rounds of reading back and writing runs exactly; one or two suffice.
constexpr int kReadBackRounds = 6;
// Runs with a corner within this many pixels of a misread pixel.
constexpr int kNearMisread = 6;

}  // namespace

BuiltCourse buildCourse(const CourseSource& source) {
  Painting painting = paint(source);
  checkPaintedPieces(source, painting);
  checkHazardWidths(source, painting);
  checkHoles(source, painting);
  BuiltCourse built;
  built.fills = makeFillMap(painting, heightBytes(source, painting));
  checkFills(source, built.fills);
  checkPinsBelowTop(source, painting, built.fills);

  // Simplified runs that meet at a junction at a shallow angle can cross
  // each other; the reader then keeps the wrong fill along a row. Each round
  // reads the file back as the game would and writes the runs near any
  // misread pixel exactly along their pixel edges.
  std::vector<BorderRun> runs = traceBorders(built.fills.fill, kMapSide);
  std::vector<char> exact(runs.size(), 0);
  std::vector<int> misread;
  std::vector<NarrowRun> hairline;
  for (int round = 0; round < kReadBackRounds; ++round) {
    swf::Shape shape;
    shape.fills = built.fills.colours;
    built.segments = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      shape.boundaries.push_back(fitBoundary(runs[i], kBorderTolerance, exact[i] != 0));
      built.segments += static_cast<int>(shape.boundaries.back().segments.size());
    }
    built.borderRuns = static_cast<int>(shape.boundaries.size());
    const int32_t side = kMapSide * kUnitsPerPixel;
    swf::Movie movie(swf::Rect{0, side, 0, side});
    movie.addShape(shape);
    built.bytes = movie.bytes();
    ReadBack read = readBack(built.bytes, built.fills);
    misread = read.misread;
    hairline = read.hairlines;
    // A hairline the game reads comes of borders simplified off the pixel
    // edges: the runs near it are written exactly, as for a misread pixel.
    for (const NarrowRun& run : hairline) misread.insert(misread.end(), run.pixels.begin(), run.pixels.end());
    if (misread.empty()) break;
    for (int pixel : misread) {
      int x = pixel % kMapSide, z = pixel / kMapSide;
      for (size_t i = 0; i < runs.size(); ++i) {
        if (exact[i]) continue;
        for (const Corner& c : runs[i].corners) {
          if (c.x >= x - kNearMisread && c.x <= x + kNearMisread + 1 && c.z >= z - kNearMisread &&
              c.z <= z + kNearMisread + 1) {
            exact[i] = 1;
            ++built.exactRuns;
            break;
          }
        }
      }
    }
  }
  if (!hairline.empty()) {
    int pixel = hairline[0].pixels[0];
    int fill = built.fills.fill[static_cast<size_t>(pixel)];
    throw SourceError(source.where(built.fills.firstLine[static_cast<size_t>(fill)]) + "the borders round (" +
                      std::to_string(pixel % kMapSide) + ", " + std::to_string(pixel / kMapSide) + ") read back as " +
                      kindName(hairline[0].kind) + " narrower than " + std::to_string(kNarrowestHazard) + " yards");
  }
  if (!misread.empty()) {
    int pixel = misread[0];
    int fill = built.fills.fill[static_cast<size_t>(pixel)];
    throw SourceError(source.where(built.fills.firstLine[static_cast<size_t>(fill)]) + "the borders round (" +
                      std::to_string(pixel % kMapSide) + ", " + std::to_string(pixel / kMapSide) +
                      ") do not read back as painted");
  }
  return built;
}

}  // namespace course_builder
