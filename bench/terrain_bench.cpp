// terrain_bench.cpp -- the course read with its height map, and the overhead map drawn at 240 x 320.
#include <benchmark/benchmark.h>

#include "bench_budget.h"
#include "course/vpolyterrain.h"
#include "swf/course_fixture.h"
#include "swf/test_course.h"

namespace {

// A hole group's load: the course file read into the terrain the game keeps
// (from memory here, so the disk does not count), its surfaces assigned and
// its height map built. Target: well under 15 ms.
void BM_CourseReadAndHeightMap(benchmark::State& state) {
  const std::vector<uint8_t> bytes = test_course::bytes();
  Ref<Vilib> textures = course_fixture::groundTextures();
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  bench::FrameShare share(state);
  for (auto _ : state) {
    course_fixture::readCourse(*terrain, bytes, textures);
    benchmark::DoNotOptimize(terrain->heights.data);
  }
}
BENCHMARK(BM_CourseReadAndHeightMap)->Unit(benchmark::kMillisecond);

void BM_BuildHeightMap(benchmark::State& state) {
  Ref<VpolyTerrain> terrain = course_fixture::loadCourse(test_course::bytes(), course_fixture::groundTextures());
  bench::FrameShare share(state);
  for (auto _ : state) {
    terrain->buildHeightMap();
    benchmark::DoNotOptimize(terrain->heights.data);
  }
}
BENCHMARK(BM_BuildHeightMap)->Unit(benchmark::kMillisecond);

// The map view on a 240 x 320 screen: the 512-pixel course at the scale that
// spans the longer side (320 << 6), centred across, the whole screen drawn.
void BM_OverheadMapDraw240x320(benchmark::State& state) {
  constexpr int32_t kWidth = 240;
  constexpr int32_t kHeight = 320;
  Ref<VpolyTerrain> terrain = course_fixture::loadCourse(test_course::bytes(), course_fixture::groundTextures());
  terrain->computeBounds(-40 << 15, 0, kHeight << 6);
  IntArray frame(kWidth * kHeight);
  bench::FrameShare share(state);
  for (auto _ : state) {
    terrain->draw(frame, kWidth, kHeight, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(frame.data);
  }
}
BENCHMARK(BM_OverheadMapDraw240x320)->Unit(benchmark::kMicrosecond);

}  // namespace
