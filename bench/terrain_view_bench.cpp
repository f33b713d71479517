// terrain_view_bench.cpp -- a full course view redraw of the test course from the tee, at 240 x 320 and 480 x 640.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_budget.h"
#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "swf/course_fixture.h"
#include "swf/test_course.h"

namespace {

constexpr Fixed kUnit = 0x8000;
// The camera's distance behind the ball throughout the game.
constexpr Fixed kBehindBall = 371348;

// The course view as the game sets it up for a w x h game area (eye height
// and horizon by the height), the camera behind a ball on the tee, facing the green.
Ref<Vterrain> teeView(Ref<VpolyTerrain> course, Ref<Vilib> textures, int32_t w, int32_t h) {
  Ref<Vterrain> view = make<Vterrain>(w, h, true);
  view->terrain = course;
  view->groundTextures = textures;
  view->setHorizon(h >= 300 ? h - 220 : h - 160);
  view->setSky(static_cast<int32_t>(0xFF005995u), static_cast<int32_t>(0xFF3399FFu));
  view->setWorldPosition(test_course::kTeeX * kUnit, 0, test_course::kTeeZ * kUnit);
  view->lookAt(test_course::kGreenX * kUnit, test_course::kGreenZ * kUnit);
  view->setEyeHeight(h >= 300 ? 141986 : 101028);
  view->moveForward(-kBehindBall);
  return view;
}

// The redraw after every camera move, from a cleared column top, so the
// whole sky is written too (the most a redraw ever writes). Targets on one
// core: under 1 ms at 240 x 320, under 4 ms at 480 x 640.
void BM_CourseViewFullRedraw(benchmark::State& state) {
  const int32_t w = static_cast<int32_t>(state.range(0));
  const int32_t h = static_cast<int32_t>(state.range(1));
  Ref<Vilib> textures = course_fixture::groundTextures();
  Ref<VpolyTerrain> course = course_fixture::loadCourse(test_course::bytes(), textures);
  Ref<Vterrain> view = teeView(course, textures, w, h);
  bench::FrameShare share(state);
  for (auto _ : state) {
    for (int32_t c = 0; c < w; ++c) view->columnTop[c] = 0;
    view->drawTerrain(view->frameBuffer, w, h, 0, 0, w, h);
    benchmark::DoNotOptimize(view->frameBuffer.data);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CourseViewFullRedraw)->Args({240, 320})->Args({480, 640})->Unit(benchmark::kNanosecond);

}  // namespace
