// terrain_view_bench.cpp -- a full course view redraw from the tees of holes 1, 5, 9, 13 and 17, at 240 x 320 and 480 x 640.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_budget.h"
#include "game_bench_fixture.h"

namespace {

// The redraw after every camera move, from a cleared column top, so the
// whole sky is written too (the most a redraw ever writes): the course view
// as the game sets it up for the screen, behind the ball on the tee, aiming
// at the hole's first aim point, over the real course file and ground
// textures. Targets on one core: 0.5 ms at 240 x 320, 2 ms at 480 x 640.
// threads: 1 marches every column on this thread, 2 half of them on the
// view's worker (give the process two cores: taskset -c 3,4).
void BM_CourseViewFullRedraw(benchmark::State& state) {
  const int32_t hole = static_cast<int32_t>(state.range(0));
  const int32_t w = static_cast<int32_t>(state.range(1));
  const int32_t h = static_cast<int32_t>(state.range(2));
  game_bench::GameOnHole setup(hole - 1, w, h);
  Vterrain& view = *setup.game->courseView;
  view.marchThreads = static_cast<int32_t>(state.range(3));
  {
    bench::FrameShare share(state);
    for (auto _ : state) {
      for (int32_t c = 0; c < w; ++c) view.columnTop[c] = 0;
      view.drawTerrain(view.frameBuffer, w, h, 0, 0, w, h);
      benchmark::DoNotOptimize(view.frameBuffer.data);
      benchmark::ClobberMemory();
    }
  }
  state.SetLabel("hole " + std::to_string(hole));
}
BENCHMARK(BM_CourseViewFullRedraw)
    ->ArgNames({"hole", "w", "h", "threads"})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {240}, {320}, {1, 2}})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {480}, {640}, {1, 2}})
    ->ArgsProduct({{1, 9}, {176}, {220}, {1, 2}})
    ->ArgsProduct({{1, 9}, {960}, {540}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
