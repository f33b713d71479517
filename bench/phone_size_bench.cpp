// phone_size_bench.cpp -- the course view's full redraw and a steady aiming frame at 292 x 474, the game size the browser page gives a 390 x 844 phone.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_budget.h"
#include "game_bench_fixture.h"

namespace {

// A 390 x 844 phone at 3 device pixels a CSS pixel plays at 4 device pixels
// a game pixel, in the 390 x 632 CSS pixels above the keypad (the page's
// ?bench times the same two at that size).
constexpr int32_t kWidth = 292;
constexpr int32_t kHeight = 474;

// As BM_CourseViewFullRedraw: every column from a cleared column top, hole 1.
void BM_PhoneCourseViewFullRedraw(benchmark::State& state) {
  game_bench::GameOnHole setup(0, kWidth, kHeight);
  Vterrain& view = *setup.game->courseView;
  bench::FrameShare share(state);
  game_bench::timeFullRedraws(state, view, kWidth, kHeight);
}
BENCHMARK(BM_PhoneCourseViewFullRedraw)->Unit(benchmark::kMicrosecond);

// As BM_AimingFrame: the step and the redraw of what changed, the camera still.
void BM_PhoneAimingFrame(benchmark::State& state) {
  game_bench::GameOnHole setup(0, kWidth, kHeight);
  Golf& g = *setup.game;
  bench::FrameShare share(state);
  game_bench::timeAimingFrames(state, g, false);
}
BENCHMARK(BM_PhoneAimingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
