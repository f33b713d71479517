// hazard_edges_bench.cpp -- the course view's full redraw with the edges of its water and sand against the same redraw without them, interleaved.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "game_bench_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The terrain redraw the game makes after every camera move (from a
// cleared column top), from the tees of the five benchmark holes and from
// hole 12's, whose pond crosses the view: with the shore line, the lips and
// the faces, and without them (the plain textures), alternating which goes
// first so that other work on the machine falls on both alike. ratio is
// the mean time with them over the mean without.
void BM_CourseViewRedrawWithHazardEdges(benchmark::State& state) {
  const int32_t hole = static_cast<int32_t>(state.range(0));
  const int32_t w = static_cast<int32_t>(state.range(1));
  const int32_t h = static_cast<int32_t>(state.range(2));
  game_bench::GameOnHole setup(hole - 1, w, h);
  Vterrain& view = *setup.game->courseView;
  Ref<HazardEdges> edges = view.hazardEdges;
  double withTotal = 0, withoutTotal = 0;
  auto redraw = [&](bool withEdges, double& total) {
    view.hazardEdges = withEdges ? edges : nullptr;
    Clock::time_point start = Clock::now();
    for (int32_t c = 0; c < w; ++c) view.columnTop[c] = 0;
    view.drawTerrain(view.frameBuffer, w, h, 0, 0, w, h);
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
  view.hazardEdges = edges;
  double n = static_cast<double>(state.iterations());
  state.counters["with_us"] = withTotal / n;
  state.counters["without_us"] = withoutTotal / n;
  state.counters["ratio"] = withTotal / withoutTotal;
  state.SetLabel("hole " + std::to_string(hole));
}
BENCHMARK(BM_CourseViewRedrawWithHazardEdges)
    ->ArgNames({"hole", "w", "h"})
    ->ArgsProduct({{1, 5, 9, 12, 13, 17}, {240}, {320}})
    ->ArgsProduct({{1, 5, 9, 12, 13, 17}, {480}, {640}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
