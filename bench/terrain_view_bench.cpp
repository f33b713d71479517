// terrain_view_bench.cpp -- a full course view redraw from the tees at the game's sizes, on one thread and on two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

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
    game_bench::timeFullRedraws(state, view, w, h);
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

// The same redraw on one thread and on two in turn, in one loop, so that
// a burst of other work on the machine falls on both alike: the median
// time of each and the median of the rounds' ratios (two over one).
void BM_CourseViewTwoThreadsAgainstOne(benchmark::State& state) {
  const int32_t hole = static_cast<int32_t>(state.range(0));
  const int32_t w = static_cast<int32_t>(state.range(1));
  const int32_t h = static_cast<int32_t>(state.range(2));
  game_bench::GameOnHole setup(hole - 1, w, h);
  Vterrain& view = *setup.game->courseView;
  auto redraw = [&](int32_t threads) {
    view.marchThreads = threads;
    auto start = std::chrono::steady_clock::now();
    for (int32_t c = 0; c < w; ++c) view.columnTop[c] = 0;
    view.drawTerrain(view.frameBuffer, w, h, 0, 0, w, h);
    benchmark::DoNotOptimize(view.frameBuffer.data);
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> one, two, ratios;
  bool oneFirst = true;
  for (auto _ : state) {
    double a = oneFirst ? redraw(1) : 0;
    double b = redraw(2);
    if (!oneFirst) a = redraw(1);
    oneFirst = !oneFirst;
    one.push_back(a);
    two.push_back(b);
    ratios.push_back(b / a);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["one_us"] = median(one);
  state.counters["two_us"] = median(two);
  state.counters["ratio"] = median(ratios);
  state.SetLabel("hole " + std::to_string(hole));
}
BENCHMARK(BM_CourseViewTwoThreadsAgainstOne)
    ->ArgNames({"hole", "w", "h"})
    ->ArgsProduct({{1, 9}, {176}, {220}})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {240}, {320}})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {480}, {640}})
    ->ArgsProduct({{1, 9}, {960}, {540}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
