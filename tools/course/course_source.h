// course_source.h -- the readable description of a course map: surfaces painted in order, a height field, and the holes' tees and pins.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace course_builder {

// A refusal: the message names the source and line it comes from.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Point {
  double x = 0, z = 0;
};

// One painted shape. Its kind covers every map pixel whose centre lies
// inside it, over whatever was painted before.
struct PaintedShape {
  enum Form {
    kEllipse,  // centre, radii, turn in degrees
    kRect,     // centre, width across, length along, turn in degrees
    kBand,     // a smooth curve through the points, `width` wide, round ends
    kQuadBand, // quadratic curves: start, then control and end pairs
    kArea,     // the inside of a smooth closed curve through the points
    kPolygon,  // the inside of a straight-edged closed outline
  };
  int kind = 0;
  Form form = kEllipse;
  Point centre;
  double rx = 0, rz = 0, angle = 0;
  double width = 0;
  std::vector<Point> points;
  int line = 0;
};

// Height in game units (0 to 31.9, eight height bytes to the unit).
struct HeightFeature {
  enum Form {
    kHill,   // a round bump (hollow when negative) of `rise` at the centre
    kRidge,  // the same along a segment: a ridge, or a valley when negative
    kSlope,  // rising by `rise` from a to b, level beyond either end
  };
  Form form = kHill;
  Point a, b;
  double radius = 0, rise = 0;
  // A contour shapes putting surfaces only, at its full rise: the borrow of
  // a green, which the levelling of greens would otherwise take away.
  bool contour = false;
  int line = 0;
};

struct HoleMark {
  int number = 0;
  Point tee, pin;
  int line = 0;
};

struct CourseSource {
  std::string name;          // for messages: the source file's name
  int baseKind = 0;
  double baseHeight = 16;    // units
  int baseLine = 0;
  int heightStep = 4;        // height bytes per step of the drawn heights
  int greenStep = 0;         // the same on greens; 0 while it follows heightStep
  std::vector<PaintedShape> shapes;
  std::vector<HeightFeature> heights;
  std::vector<HoleMark> holes;

  // "name:line: " for a message about that line.
  std::string where(int line) const;
};

// Course makers build sources they are sent: every number is finite and in
// its range, and a source is a regular file of at most this many bytes
// (a hundred times the largest course's).
constexpr size_t kMaxSourceBytes = 256 * 1024;
// Coordinates may run this far off the 512-yard map, and no farther.
constexpr double kMapYards = 512;
constexpr double kCoordinateMargin = 256;
// Sizes, widths and radii, in yards; heights and rises, in game units.
constexpr double kLargestSize = 1024;
constexpr double kHighestHeight = 31.9;
constexpr double kLargestTurn = 3600;  // degrees
constexpr size_t kMostPoints = 1024;   // of one shape
constexpr size_t kMostStatements = 4096;
constexpr int kHoleNumbers = 18;

// Reads the text of a source; throws SourceError naming the line of
// anything it cannot read or that lies outside its range.
CourseSource parseCourseSource(const std::string& text, const std::string& name);

// The text of the source file at path: a regular file (never a FIFO, a
// device or a folder; the open never blocks) of at most kMaxSourceBytes.
// Throws SourceError naming the path otherwise.
std::string readCourseSourceFile(const std::string& path);

}  // namespace course_builder
