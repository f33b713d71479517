// test_course.cpp -- draws the test course as a planar map of filled regions, each colour coding a surface and its height.
#include "swf/test_course.h"

#include <cmath>
#include <utility>

#include "swf/swf_writer.h"

namespace test_course {

namespace {

// Sixteen file units per map pixel make the reader's fit of the frame to
// the 512-pixel course exact.
constexpr int32_t kUnit = 16;

using Points = std::vector<std::pair<int32_t, int32_t>>;

Points scaled(const Points& pixels) {
  Points points;
  for (auto [x, z] : pixels) points.emplace_back(x * kUnit, z * kUnit);
  return points;
}

// An ellipse as a 32-sided polygon, in file units.
Points ellipse(int32_t cx, int32_t cz, int32_t rx, int32_t rz) {
  Points points;
  constexpr int kSides = 32;
  for (int i = 0; i < kSides; ++i) {
    double a = 2.0 * M_PI * i / kSides;
    points.emplace_back(static_cast<int32_t>(std::lround((cx + rx * std::cos(a)) * kUnit)),
                        static_cast<int32_t>(std::lround((cz + rz * std::sin(a)) * kUnit)));
  }
  return points;
}

// Fill colours code the ground (which of red, green and blue are non-zero
// gives the surface, one of them the height byte): rough has all three
// (height in blue), fairway only green (height in green), the green green
// and blue (height in blue), water only blue, sand red and green (height in
// red), the tee red and blue, deep rough only red.
swf::Colour rough(uint8_t height) { return {0x40, 0x80, height, 0xFF}; }
swf::Colour fairway(uint8_t height) { return {0, height, 0, 0xFF}; }

}  // namespace

std::vector<uint8_t> bytes() {
  swf::Shape shape;
  auto fill = [&shape](swf::Colour colour) {
    shape.fills.push_back(colour);
    return static_cast<int>(shape.fills.size());
  };
  auto region = [&shape](const Points& points, int inside, int outside) {
    shape.boundaries.push_back(swf::closedPolygon(points, inside, outside));
  };

  int roughFill = fill(rough(128));
  region(scaled({{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}}), roughFill, 0);

  int fairwayFill = fill(fairway(128));
  region(scaled({{176, 20}, {336, 20}, {340, 170}, {312, 250}, {300, 432}, {204, 432}, {196, 250}, {172, 170}}),
         fairwayFill, roughFill);
  // The hill: rings of fairway 5 pixels apart, each 5 steps higher, up to
  // the green; the smoothing of the height map turns them into a slope.
  int outside = fairwayFill;
  for (int i = 0; i < 8; ++i) {
    int ring = fill(fairway(static_cast<uint8_t>(133 + 5 * i)));
    region(ellipse(kGreenX, kGreenZ, kHillRadius - 5 * i, kHillRadius - 5 * i), ring, outside);
    outside = ring;
  }
  region(ellipse(kGreenX, kGreenZ, kGreenRadius, kGreenRadius), fill({0, 0xB0, kGreenHeight, 0xFF}), outside);
  // A fairway bunker off the middle line.
  int sand = fill({0x7C, 0x64, 0, 0xFF});
  region(ellipse(290, 330, 10, 8), sand, fairwayFill);

  // In the rough: the tee, the pond, the greenside bunker, deep rough and a
  // mound in the corner.
  region(scaled({{236, 444}, {276, 444}, {276, 462}, {236, 462}}), fill({0x50, 0, 0x84, 0xFF}), roughFill);
  region(ellipse(kPondX, kPondZ, 40, 28), fill({0, 0, kPondHeight, 0xFF}), roughFill);
  region(ellipse(kBunkerX, kBunkerZ, 18, 14), sand, roughFill);
  region(ellipse(80, 140, 36, 50), fill({0x80, 0, 0, 0xFF}), roughFill);
  outside = roughFill;
  for (int i = 0; i < 8; ++i) {
    int ring = fill(rough(static_cast<uint8_t>(133 + 5 * i)));
    region(ellipse(60, 440, 44 - 5 * i, 44 - 5 * i), ring, outside);
    outside = ring;
  }

  swf::Movie movie(swf::Rect{0, kSize * kUnit, 0, kSize * kUnit});
  movie.addShape(shape);
  return movie.bytes();
}

}  // namespace test_course
