// course_source_fuzz.cpp -- fuzzes the course builder's source reader: what it accepts is finite, in range and paints without harm.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "course/course_source.h"
#include "course/height_field.h"
#include "course/painting.h"

namespace {

using namespace course_builder;

// Both ends count as in range; a NaN or an infinity never does.
bool inRange(double v, double least, double most) { return std::isfinite(v) && v >= least && v <= most; }

// Points may lie off the map, by at most kCoordinateMargin beyond each edge.
bool coordinate(const Point& p) {
  return inRange(p.x, -kCoordinateMargin, kMapYards + kCoordinateMargin) &&
         inRange(p.z, -kCoordinateMargin, kMapYards + kCoordinateMargin);
}

// A handful of shapes is painted whole; more would slow the search for
// nothing the first few do not reach.
constexpr size_t kMostShapesPainted = 4;

}  // namespace

// An abort is how a broken promise of the parser reaches the fuzzer; a refused source simply
// returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxSourceBytes) return 0;
  CourseSource source;
  try {
    // SourceError is the one accepted way to refuse a source; an exception of another type leaves
    // this function uncaught and ends the run as a failure.
    source = parseCourseSource(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  } catch (const SourceError&) {
    return 0;
  }
  if (!inRange(source.baseHeight, 0, kHighestHeight)) std::abort();
  // The limit holds for the three lists together, not for each alone.
  if (source.shapes.size() + source.heights.size() + source.holes.size() > kMostStatements) std::abort();
  for (const PaintedShape& s : source.shapes) {
    if (!coordinate(s.centre) || !inRange(s.angle, -kLargestTurn, kLargestTurn) || s.points.size() > kMostPoints) {
      std::abort();
    }
    if (!inRange(s.rx, 0, kLargestSize) || !inRange(s.rz, 0, kLargestSize) || !inRange(s.width, 0, kLargestSize)) {
      std::abort();
    }
    for (const Point& p : s.points) {
      if (!coordinate(p)) std::abort();
    }
  }
  for (const HeightFeature& f : source.heights) {
    if (!coordinate(f.a) || !coordinate(f.b) || !inRange(f.radius, 0, kLargestSize) ||
        !inRange(f.rise, -kHighestHeight, kHighestHeight)) {
      std::abort();
    }
  }
  for (const HoleMark& h : source.holes) {
    if (h.number < 1 || h.number > kHoleNumbers || !inRange(h.tee.x, 0, kMapYards) || !inRange(h.pin.z, 0, kMapYards)) {
      std::abort();
    }
  }
  // Only shapes count here: a source with few shapes but many height features is still painted.
  if (source.shapes.size() <= kMostShapesPainted) {
    Painting painting = paint(source);
    for (int z = 0; z < kMapSide; z += 64) {
      // Samples lie half a cell in, at 0.5, 64.5, 128.5 and so on; the results are dropped, as
      // only a crash on the way matters.
      for (int x = 0; x < kMapSide; x += 64) quantise(fieldHeight(source, x + 0.5, z + 0.5), source.heightStep);
    }
    if (painting.kind.size() != static_cast<size_t>(kMapSide) * kMapSide) std::abort();
  }
  return 0;
}
