// course_view_ratio_bench.cpp -- our full course view redraw against the plain height-map renderer, interleaved.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "game_bench_fixture.h"
#include "plain_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Both renderers draw the same tee, camera and frame size in turn, in one
// loop, the one that goes first alternating, so that a burst of other work
// on the machine falls on both alike. Both are built with the same flags
// and neither runs wider vector code than the other. The counters are the
// median time of each per frame and the median of the rounds' ratios
// (ours over the plain one's: at or below 1 our redraw is no slower).
// ground_px is the number of terrain pixels in our frame (for instructions
// per ground pixel), same_px the share of pixels that both draw as ground
// or both as sky (the two pictures differ in detail, not in what they show).
void BM_CourseViewAgainstPlainRenderer(benchmark::State& state) {
  const int32_t hole = static_cast<int32_t>(state.range(0));
  const int32_t w = static_cast<int32_t>(state.range(1));
  const int32_t h = static_cast<int32_t>(state.range(2));
  game_bench::GameOnHole setup(hole - 1, w, h);
  Vterrain& view = *setup.game->courseView;
  view.marchThreads = 1;  // one core against one core
  bench::PlainRenderer plain(view);
  std::vector<int32_t> plainFrame(static_cast<size_t>(w) * h);
  std::vector<double> oursTimes, plainTimes, ratios;
  auto timed = [](auto&& draw) {
    Clock::time_point start = Clock::now();
    draw();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  auto ours = [&] {
    for (int32_t c = 0; c < w; ++c) view.columnTop[c] = 0;
    view.drawTerrain(view.frameBuffer, w, h, 0, 0, w, h);
    benchmark::DoNotOptimize(view.frameBuffer.data);
  };
  auto theirs = [&] {
    plain.render(view, plainFrame.data(), w, h, view.sky.data);
    benchmark::DoNotOptimize(plainFrame.data());
  };
  bool oursFirst = true;
  for (auto _ : state) {
    double a, b;
    if (oursFirst) {
      a = timed(ours);
      b = timed(theirs);
    } else {
      b = timed(theirs);
      a = timed(ours);
    }
    oursFirst = !oursFirst;
    oursTimes.push_back(a);
    plainTimes.push_back(b);
    ratios.push_back(a / b);
  }
  // The ground pixels of our frame: each column's rows below its sky.
  int32_t ground = 0;
  for (int32_t c = 0; c < w; ++c) ground += h - view.skyTo[c];
  int32_t same = 0;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t c = 0; c < w; ++c) {
      bool oursGround = y >= view.skyTo[c];
      bool plainGround = plainFrame[static_cast<size_t>(y) * w + c] != view.sky[y];
      same += oursGround == plainGround;
    }
  }
  state.counters["ground_px"] = ground;
  state.counters["same_px"] = static_cast<double>(same) / (static_cast<double>(w) * h);
  state.counters["ours_us"] = median(oursTimes);
  state.counters["plain_us"] = median(plainTimes);
  state.counters["ratio"] = median(ratios);
  state.SetLabel("hole " + std::to_string(hole));
}
BENCHMARK(BM_CourseViewAgainstPlainRenderer)
    ->ArgNames({"hole", "w", "h"})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {240}, {320}})
    ->ArgsProduct({{1, 5, 9, 13, 17}, {480}, {640}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
