// scenery_bench.cpp -- the course view's full redraw with its trees and backdrop against the same redraw without them, interleaved.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "game_bench_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The redraw the game makes after every camera move, from the tees of the
// five benchmark holes: the terrain from a cleared column top (the whole
// sky written too), then, in the other half of the pairs, the scenery over
// it as the view draws it. The two alternate which goes first, so that a
// burst of other work on the machine falls on both alike. ratio is the
// mean time with scenery over the mean without (the target: at most 1.25);
// trees counts those drawn, far_trees those of them in their smallest
// drawing.
void BM_CourseViewRedrawWithScenery(benchmark::State& state) {
  const int32_t hole = static_cast<int32_t>(state.range(0));
  const int32_t w = static_cast<int32_t>(state.range(1));
  const int32_t h = static_cast<int32_t>(state.range(2));
  game_bench::GameOnHole setup(hole - 1, w, h);
  Vterrain& view = *setup.game->courseView;
  Vscenery& scenery = *view.scenery;
  double withTotal = 0, withoutTotal = 0;
  auto redraw = [&](bool withScenery, double& total) {
    Clock::time_point start = Clock::now();
    for (int32_t c = 0; c < w; ++c) view.columnTop[c] = 0;
    view.drawTerrain(view.frameBuffer, w, h, 0, 0, w, h);
    if (withScenery) scenery.draw(view, view.frameBuffer, w, 0, 0, w, h);
    benchmark::DoNotOptimize(view.frameBuffer.data);
    benchmark::ClobberMemory();
    total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  bool withFirst = true;
  for (auto _ : state) {
    redraw(withFirst, withFirst ? withTotal : withoutTotal);
    redraw(!withFirst, withFirst ? withoutTotal : withTotal);
    withFirst = !withFirst;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["with_us"] = withTotal / n;
  state.counters["without_us"] = withoutTotal / n;
  state.counters["ratio"] = withTotal / withoutTotal;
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
