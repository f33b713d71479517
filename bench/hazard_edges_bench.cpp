// hazard_edges_bench.cpp -- the course view's full redraw with the edges of its water and sand against the same redraw without them, interleaved.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game_bench_fixture.h"

namespace {

// From the tees of the five benchmark holes and from hole 12's, whose pond
// crosses the view: the terrain redraw with the shore line, the lips and
// the faces, against the same redraw with the plain textures.
void BM_CourseViewRedrawWithHazardEdges(benchmark::State& state) {
  const int32_t hole = static_cast<int32_t>(state.range(0));
  const int32_t w = static_cast<int32_t>(state.range(1));
  const int32_t h = static_cast<int32_t>(state.range(2));
  game_bench::GameOnHole setup(hole - 1, w, h);
  Vterrain& view = *setup.game->courseView;
  Ref<HazardEdges> edges = view.hazardEdges;
  // The edges are the terrain's own: set before it is drawn.
  game_bench::timeRedrawsWithAndWithout(
      state, view, w, h, [&](bool with) { view.hazardEdges = with ? edges : nullptr; }, false);
  view.hazardEdges = edges;
  state.SetLabel("hole " + std::to_string(hole));
}
BENCHMARK(BM_CourseViewRedrawWithHazardEdges)
    ->ArgNames({"hole", "w", "h"})
    ->ArgsProduct({{1, 5, 9, 12, 13, 17}, {240}, {320}})
    ->ArgsProduct({{1, 5, 9, 12, 13, 17}, {480}, {640}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
