// terrain_view_bench.cpp -- a full redraw of the course view over the test course, from the tee, at the game's two screen sizes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "swf/course_fixture.h"
#include "swf/test_course.h"

namespace {

constexpr Fixed kUnit = 0x8000;
constexpr Fixed kBehindBall = 371348;
// A frame of the game loop, in nanoseconds.
constexpr double kFrameNs = 16e6;

// The view the game would make for a w x h game area (a 480 x 640 window is
// played at half size; the larger size is measured all the same), with the
// camera behind a ball on the tee, facing the green.
Ref<Vterrain> teeView(Ref<VpolyTerrain> course, Ref<Vilib> textures, int32_t w, int32_t h) {
  Ref<Vterrain> view = make<Vterrain>(w, h, true);
  view->terrain = course;
  view->groundTextures = textures;
  Fixed eye = h >= 300 ? 141986 : 101028;
  view->setHorizon(h >= 300 ? h - 220 : h - 160);
  view->setSky(static_cast<int32_t>(0xFF005995u), static_cast<int32_t>(0xFF3399FFu));
  view->setWorldPosition(test_course::kTeeX * kUnit, 0, test_course::kTeeZ * kUnit);
  view->lookAt(test_course::kGreenX * kUnit, test_course::kGreenZ * kUnit);
  view->setEyeHeight(eye);
  view->moveForward(-kBehindBall);
  return view;
}

void fullRedraw(benchmark::State& state) {
  int32_t w = static_cast<int32_t>(state.range(0));
  int32_t h = static_cast<int32_t>(state.range(1));
  Ref<Vilib> textures = course_fixture::groundTextures();
  Ref<VpolyTerrain> course = course_fixture::loadCourse(test_course::bytes(), textures);
  Ref<Vterrain> view = teeView(course, textures, w, h);
  for (auto _ : state) {
    // Every redraw after a camera move starts from a clear sky.
    for (int32_t c = 0; c < w; ++c) view->columnTop[c] = 0;
    view->drawTerrain(view->frameBuffer, w, h, 0, 0, w, h);
    benchmark::DoNotOptimize(view->frameBuffer.data);
    benchmark::ClobberMemory();
  }
  // Inverted rates: elapsed time over (iterations x unit), so the counters
  // read as nanoseconds per redraw and as the share of a 16 ms frame.
  const auto kPerCall = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
  double n = static_cast<double>(state.iterations());
  state.counters["ns_per_call"] = benchmark::Counter(n * 1e-9, kPerCall);
  state.counters["frame_share"] = benchmark::Counter(n * kFrameNs * 1e-9, kPerCall);
}

}  // namespace

BENCHMARK(fullRedraw)->Args({240, 320})->Args({480, 640})->Unit(benchmark::kMicrosecond);
