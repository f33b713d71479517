// course_sheet.cpp -- lays PNG pictures out in a grid on one contact sheet, so that a whole course's tee views or maps are seen at once.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ilib/png_image.h"

namespace {

// The gap between pictures and round the sheet, in pixels, and its colour.
constexpr int kGap = 4;
constexpr uint32_t kBackground = 0xFF202020u;

}  // namespace

// Arguments: the sheet to write, the number of columns, then the pictures
// in reading order (left to right, then down). Every cell is as large as
// the largest picture; a smaller one sits in its cell's top left corner.
int main(int argc, char** argv) {
  if (argc < 4 || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: course_sheet OUT.png COLUMNS IN.png...\n");
    return 2;
  }
  const int columns = std::atoi(argv[2]);
  std::vector<RgbaImage> pictures;
  int cellW = 0, cellH = 0;
  for (int i = 3; i < argc; ++i) {
    RgbaImage image;
    std::string error;
    if (!readPng(argv[i], image, error)) {
      std::fprintf(stderr, "course_sheet: %s: %s\n", argv[i], error.c_str());
      return 1;
    }
    cellW = std::max(cellW, image.width);
    cellH = std::max(cellH, image.height);
    pictures.push_back(std::move(image));
  }
  const int count = static_cast<int>(pictures.size());
  const int cols = std::min(columns, count), rows = (count + columns - 1) / columns;
  RgbaImage sheet;
  sheet.width = kGap + cols * (cellW + kGap);
  sheet.height = kGap + rows * (cellH + kGap);
  sheet.argb.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height), kBackground);
  for (int i = 0; i < count; ++i) {
    const RgbaImage& p = pictures[static_cast<size_t>(i)];
    int left = kGap + (i % columns) * (cellW + kGap), top = kGap + (i / columns) * (cellH + kGap);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        sheet.argb[static_cast<size_t>(top + y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(left + x)] =
            p.argb[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
      }
    }
  }
  std::string error;
  if (!writePng(argv[1], sheet, error)) {
    std::fprintf(stderr, "course_sheet: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
