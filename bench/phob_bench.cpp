// phob_bench.cpp -- one second of the ball's physics: the first second of a drive in the air, and of a putt rolling.
#include <benchmark/benchmark.h>

#include "bench_budget.h"
#include "course/vphob.h"
#include "swf/course_fixture.h"
#include "swf/test_course.h"

namespace {

using namespace course_fixture;

// The game steps the ball once a frame: 60 frames of 16 ms (32 x the ms).
constexpr int32_t kFramesPerSecond = 60;
constexpr Fixed kFrameTime = 16 << 5;

// Plays the first second of a shot from the map pixel (x, z) again and
// again, as the game does frame by frame. The frame share is of the
// second's frames: the part of every frame the ball's physics takes.
void oneSecondOfShot(benchmark::State& state, int32_t x, int32_t z, int32_t nominal, int32_t angle, int32_t power,
                     int32_t aim) {
  Fixed savedGravity = gravity;
  gravity = kCourseGravity;
  Ref<VpolyTerrain> course = loadCourse(test_course::bytes(), groundTextures());
  Ref<Vphob> body = make<Vphob>();
  body->setTerrain(course);
  {
    bench::FrameShare share(state, kFramesPerSecond * bench::kFrameSeconds);
    for (auto _ : state) {
      body->setPosition(x << 15, course->heightAt(x << 15, z << 15), z << 15);
      launchShot(*body, nominal, angle, power, aim);
      body->onGround = false;
      for (int32_t frame = 0; frame < kFramesPerSecond; ++frame) body->step(kFrameTime);
      benchmark::DoNotOptimize(body->position->z);
    }
  }
  gravity = savedGravity;
}

void BM_DriveOneSecond(benchmark::State& state) {
  oneSecondOfShot(state, test_course::kFairwayStartX, test_course::kFairwayStartZ, kDriverDistance, kDriverAngle,
                  kFullPower, 0);
}
BENCHMARK(BM_DriveOneSecond)->Unit(benchmark::kMicrosecond);

// A putt from the green's near edge across it, rolling all the second.
void BM_PuttOneSecond(benchmark::State& state) {
  oneSecondOfShot(state, test_course::kGreenX, test_course::kGreenZ + test_course::kGreenRadius - 4, kPutterDistance,
                  0, 80, 0);
}
BENCHMARK(BM_PuttOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
