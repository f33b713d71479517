// many_edges.cpp -- zigzag polygons in a seeded scatter, written through the SWF writer.
#include "swf/many_edges.h"

#include <random>
#include <utility>

#include "swf/swf_writer.h"

namespace swf {

std::vector<uint8_t> manyEdgeDrawing(int polygons, int points, uint32_t seed) {
  constexpr int32_t kUnit = 20;  // twips per map pixel
  constexpr int32_t kSide = 512;
  std::mt19937 random(seed);
  Movie movie(Rect{0, kSide * kUnit, 0, kSide * kUnit});
  Shape shape;
  shape.fills = {{0x20, 0x80, 0x20}, {0x60, 0xA0, 0x40}, {0xD0, 0xC0, 0x80}};
  int half = points / 2 > 1 ? points / 2 : 2;
  for (int p = 0; p < polygons; ++p) {
    int32_t x = static_cast<int32_t>(random() % (kSide - 24)) * kUnit;
    int32_t width = static_cast<int32_t>(4 + random() % 16) * kUnit;
    std::vector<std::pair<int32_t, int32_t>> corners;
    // Down the left side in a zigzag, up the right side in another.
    for (int i = 0; i < half; ++i) {
      int32_t y = (kSide - 1) * kUnit * i / (half - 1);
      corners.push_back({x + static_cast<int32_t>(random() % 3) * kUnit, y});
    }
    for (int i = half - 1; i >= 0; --i) {
      int32_t y = (kSide - 1) * kUnit * i / (half - 1);
      corners.push_back({x + width - static_cast<int32_t>(random() % 3) * kUnit, y});
    }
    shape.boundaries.push_back(closedPolygon(corners, 1 + p % 3, 0));
  }
  movie.addShape(shape);
  return movie.bytes();
}

}  // namespace swf
