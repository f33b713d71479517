// course_preview.cpp -- draws a course file as the game's overhead map (the terrain's own drawing) into a PNG, to look at it.
#include <cstdio>
#include <vector>

#include "course/vpolyterrain.h"
#include "headless/png_writer.h"
#include "swf/course_fixture.h"

namespace {

std::vector<uint8_t> readFile(const char* path) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

}  // namespace

// With the stand-in ground textures: the game's own come from its image library.
int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: course_preview COURSE OUTPUT.png [WIDTH HEIGHT]\n");
    return 2;
  }
  std::vector<uint8_t> bytes = readFile(argv[1]);
  if (bytes.empty()) {
    std::fprintf(stderr, "course_preview: cannot read %s\n", argv[1]);
    return 1;
  }
  int32_t width = argc == 5 ? std::atoi(argv[3]) : 512;
  int32_t height = argc == 5 ? std::atoi(argv[4]) : 512;
  if (width < 1 || height < 1 || width > 4096 || height > 4096) return 2;
  Ref<VpolyTerrain> terrain = course_fixture::loadCourse(bytes, course_fixture::groundTextures());
  // The map fitted into the smaller side and centred, as large as it fits.
  int32_t side = width < height ? width : height;
  Fixed scale = static_cast<Fixed>((static_cast<int64_t>(side) << 15) / course_fixture::kCourseSide);
  IntArray frame(width * height);
  int32_t left = (width - side) / 2;
  int32_t top = (height - side) / 2;
  terrain->computeBounds(left << 15, top << 15, scale);
  int32_t right = terrain->right < width ? terrain->right : width;
  int32_t bottom = terrain->bottom < height ? terrain->bottom : height;
  terrain->draw(frame, width, height, terrain->left, terrain->top, right, bottom);
  if (!writePng(argv[2], frame.data, width, height)) {
    std::fprintf(stderr, "course_preview: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
