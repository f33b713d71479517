// readback_check.cpp -- loads the course bytes into a terrain as the game does, compares each inner pixel's fill with the painting and looks for hairline hazards.
#include "course/readback_check.h"

#include "course/painting.h"
#include "swf/course_fixture.h"

namespace course_builder {

ReadBack readBack(const std::vector<uint8_t>& bytes, const FillMap& fills) {
  Ref<VpolyTerrain> terrain = course_fixture::loadCourse(bytes, course_fixture::groundTextures());
  auto fillAt = [&](int x, int z) { return fills.fill[static_cast<size_t>(z * kMapSide + x)]; };
  ReadBack result;
  std::vector<int>& misread = result.misread;
  std::vector<int> readKinds(static_cast<size_t>(kMapSide * kMapSide));
  for (int z = 0; z < kMapSide; ++z) {
    for (int x = 0; x < kMapSide; ++x) {
      int32_t read = terrain->fillIndexAt((x << 15) + 0x4000, (z << 15) + 0x4000);
      readKinds[static_cast<size_t>(z * kMapSide + x)] = terrain->textureIndex[read];
      int fill = fillAt(x, z);
      bool inner = true;
      for (int dz = -2; dz <= 2 && inner; ++dz) {
        for (int dx = -2; dx <= 2 && inner; ++dx) {
          int nx = x + dx, nz = z + dz;
          // The map's edge is no border of ours: off the map counts as inside.
          if (nx >= 0 && nz >= 0 && nx < kMapSide && nz < kMapSide) inner = fillAt(nx, nz) == fill;
        }
      }
      if (!inner) continue;
      if (terrain->textureIndex[read] != fills.kind[static_cast<size_t>(fill)] ||
          terrain->palette[read] != fills.height[static_cast<size_t>(fill)]) {
        misread.push_back(z * kMapSide + x);
      }
    }
  }
  result.hairlines = narrowHazardRuns(readKinds);
  return result;
}

}  // namespace course_builder
