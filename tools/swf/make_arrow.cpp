// make_arrow.cpp -- writes the wind arrow of the HUD: one filled arrow pointing up, on a frame centred on it.
#include <cstdio>
#include <utility>
#include <vector>

#include "swf/swf_writer.h"

namespace {

// The game draws the arrow into a 24 x 24 polygon and turns it about the
// centre. Sixteen file units per target pixel make the reader's fit of the
// frame to the target exact (24 << 15 divides by 384).
constexpr int32_t kUnitsPerPixel = 16;
constexpr int32_t kSize = 24;

// Pixels of the 24 x 24 picture; y grows downward, so the tip at the top
// points up the screen at angle 0. The outline's bounding box (4..20 by
// 2..22) is centred on the frame, and no point lies farther than 11 pixels
// from the centre, so every turn stays inside the polygon.
const std::vector<std::pair<int32_t, int32_t>> kOutline = {
    {12, 2}, {20, 11}, {15, 11}, {15, 22}, {9, 22}, {9, 11}, {4, 11},
};

// A warm yellow: it stands out on the half-transparent teal HUD panel and on
// the green of the course under it.
constexpr swf::Colour kArrowColour{0xFF, 0xE0, 0x40, 0xFF};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_arrow OUTPUT\n");
    return 2;
  }
  std::vector<std::pair<int32_t, int32_t>> points;
  for (auto [x, y] : kOutline) points.emplace_back(x * kUnitsPerPixel, y * kUnitsPerPixel);
  swf::Shape shape;
  shape.fills.push_back(kArrowColour);
  shape.boundaries.push_back(swf::closedPolygon(points, 1, 0));
  swf::Movie movie(swf::Rect{0, kSize * kUnitsPerPixel, 0, kSize * kUnitsPerPixel});
  movie.addShape(shape);
  if (!swf::saveFile(argv[1], movie.bytes())) {
    std::fprintf(stderr, "make_arrow: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
