// scenery_bench.cpp -- the course view's full redraw with its trees and backdrop against the same redraw without them, interleaved.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game_bench_fixture.h"

namespace {

// From the tees of the five benchmark holes: the terrain redraw with the
// scenery over it as the view draws it, against the terrain alone (the
// target: a ratio of at most 1.25); trees counts those drawn, far_trees
// those of them in their smallest drawing.
void BM_CourseViewRedrawWithScenery(benchmark::State& state) {
  const int32_t hole = static_cast<int32_t>(state.range(0));
  const int32_t w = static_cast<int32_t>(state.range(1));
  const int32_t h = static_cast<int32_t>(state.range(2));
  game_bench::GameOnHole setup(hole - 1, w, h);
  Vterrain& view = *setup.game->courseView;
  Vscenery& scenery = *view.scenery;
  game_bench::timeRedrawsWithAndWithout(
      state, view, w, h,
      [&](bool with) {
        if (with) scenery.draw(view, view.frameBuffer, w, 0, 0, w, h);
      },
      true);
  state.counters["trees"] = scenery.treesDrawn;
  state.counters["far_trees"] = scenery.farTreesDrawn;
  state.SetLabel("hole " + std::to_string(hole));
}
BENCHMARK(BM_CourseViewRedrawWithScenery)
    ->ArgNames({"hole", "w", "h"})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {240}, {320}})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {480}, {640}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
