// course_view_ratio_bench.cpp -- our full course view redraw against the plain bilinear column renderer, interleaved.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "game_bench_fixture.h"
#include "plain_column_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both renderers draw the same tee, camera and frame size in turn, in one
// loop, the one that goes first alternating, so that a burst of other work
// on the machine falls on both alike. The counters are each one's mean and
// best time per frame and the ratios (ours over the plain one's): at or
// below 1 our redraw is no slower. ground_px is the number of terrain
// pixels in the frame (for instructions per ground pixel).
void BM_CourseViewAgainstPlainRenderer(benchmark::State& state) {
  const int32_t hole = static_cast<int32_t>(state.range(0));
  const int32_t w = static_cast<int32_t>(state.range(1));
  const int32_t h = static_cast<int32_t>(state.range(2));
  game_bench::GameOnHole setup(hole - 1, w, h);
  Vterrain& view = *setup.game->courseView;
  bench::PlainColumnRenderer plain(*view.terrain);
  std::vector<int32_t> plainFrame(static_cast<size_t>(w) * h);
  double oursTotal = 0, plainTotal = 0;
  double oursBest = 1e9, plainBest = 1e9;
  auto ours = [&] {
    Clock::time_point start = Clock::now();
    for (int32_t c = 0; c < w; ++c) view.columnTop[c] = 0;
    view.drawTerrain(view.frameBuffer, w, h, 0, 0, w, h);
    benchmark::DoNotOptimize(view.frameBuffer.data);
    benchmark::ClobberMemory();
    double t = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    oursTotal += t;
    oursBest = std::min(oursBest, t);
  };
  auto theirs = [&] {
    Clock::time_point start = Clock::now();
    plain.render(view, plainFrame.data(), w, h, view.sky.data);
    benchmark::DoNotOptimize(plainFrame.data());
    benchmark::ClobberMemory();
    double t = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    plainTotal += t;
    plainBest = std::min(plainBest, t);
  };
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      ours();
      theirs();
    } else {
      theirs();
      ours();
    }
    oursFirst = !oursFirst;
  }
  // The ground pixels of our frame: each column's rows below its sky.
  int32_t ground = 0;
  for (int32_t c = 0; c < w; ++c) ground += h - view.skyTo[c];
  double n = static_cast<double>(state.iterations());
  state.counters["ground_px"] = ground;
  state.counters["ours_us"] = oursTotal / n;
  state.counters["plain_us"] = plainTotal / n;
  state.counters["ratio"] = oursTotal / plainTotal;
  state.counters["best_ratio"] = oursBest / plainBest;
  state.SetLabel("hole " + std::to_string(hole));
}
BENCHMARK(BM_CourseViewAgainstPlainRenderer)
    ->ArgNames({"hole", "w", "h"})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {240}, {320}})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {480}, {640}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
