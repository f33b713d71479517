// course_load_bench.cpp -- a course file read and scan-converted: the game's own courses and a many-edge drawing of the size that once took minutes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "course/vswf.h"
#include "game_bench_fixture.h"
#include "runtime/device.h"
#include "headless/headless_device.h"
#include "swf/many_edges.h"
#include "swf/swf_writer.h"

namespace {

// Argument 0: the first course file of the game; 1: an 82 KB drawing of 360
// scattered zigzag polygons (every row crossed by each), written first; 2:
// the same near the size limit, 1 MB of 4,500 polygons, whose crossings pass
// what a drawing may hold: the longest a hole's start can take.
void BM_CourseFileLoad(benchmark::State& state) {
  HeadlessDevice device(false);
  std::string folder = game_bench::dataFolder();
  const char* name = "holes_1-3";
  if (state.range(0) >= 1) {
    folder = (std::filesystem::temp_directory_path() / "tolvane-bench-many-edges/").string();
    std::filesystem::create_directories(folder);
    swf::saveFile(folder + "many", swf::manyEdgeDrawing(state.range(0) == 1 ? 360 : 4500, 84, 20261224));
    name = "many";
  }
  device.setProgramFolder(folder);
  installDevice(&device);
  Ref<Vswf> reader = make<Vswf>();
  Ref<Vpolyn> course = make<Vpolyn>();
  for (auto _ : state) {
    // The game's course: 512 x 512 map pixels, its first store and palette.
    reader->load(course, String::literal(name), 512, 512, 12469, 48, 0);
    benchmark::DoNotOptimize(course->edges.data);
  }
  installDevice(nullptr);
  state.SetLabel(std::string(name) + ", " + std::to_string(course->rowStart[512]) + " crossings");
}
BENCHMARK(BM_CourseFileLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
