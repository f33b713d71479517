// game_frame_bench.cpp -- whole frames of the game: aiming, ball flight, the overhead map drawn and panned, a hole group's load.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_budget.h"
#include "game/course_tables.h"
#include "game_bench_fixture.h"

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

// One frame of the aiming screen on hole 1, as the loop runs it: the step
// (wind, keys, the aim marker moved on) and the redraw of what changed (the
// marker's rectangles, the wind readout when it changes). The camera stands
// still, so the terrain is not redrawn. Target: 0.16 ms.
void BM_AimingFrame(benchmark::State& state) {
  game_bench::GameOnHole setup(0, kWidth, kHeight);
  Golf& g = *setup.game;
  bench::FrameShare share(state);
  // The virtual clock: the marker runs on by one frame each time.
  game_bench::timeAimingFrames(state, g, false);
}
BENCHMARK(BM_AimingFrame)->Unit(benchmark::kMicrosecond);

// The same frame when the HUD changes too (a new wind speed, say): the HUD
// panel with its five readouts and the wind arrow redrawn as well as the
// marker. The worst aiming frame short of a camera move.
void BM_AimingFrameWithHud(benchmark::State& state) {
  game_bench::GameOnHole setup(0, kWidth, kHeight);
  Golf& g = *setup.game;
  bench::FrameShare share(state);
  game_bench::timeAimingFrames(state, g, true);
}
BENCHMARK(BM_AimingFrameWithHud)->Unit(benchmark::kMicrosecond);

// One frame of a drive in flight, seen in the course view from the tee of
// hole 1: the physics step, the ball and its shadow moved, their redraw.
// The drive starts again (outside the timing) once the ball comes to rest.
void BM_BallFlightFrame(benchmark::State& state) {
  game_bench::GameOnHole setup(0, kWidth, kHeight);
  Golf& g = *setup.game;
  Fixed teeX = g.ballSprite->getWorldX();
  Fixed teeY = g.ballSprite->getWorldY();
  Fixed teeZ = g.ballSprite->getWorldZ();
  auto drive = [&] {
    g.ballSprite->setWorldPosition(teeX, teeY, teeZ);
    g.swingPower = 0x500000;  // 80 of 100
    g.strikeBall();
    g.render();
  };
  drive();
  bench::FrameShare share(state);
  for (auto _ : state) {
    bool moving = g.stepBall();
    g.render();
    g.waitFrame(Golf::kFramePeriodMs);
    if (!moving) {
      state.PauseTiming();
      drive();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BallFlightFrame)->Unit(benchmark::kMicrosecond);

// The overhead map of hole 1 opened from the tee, every pixel of the screen
// drawn: the map, the ball, the flag, the key help and the HUD over it.
void BM_OverheadMapFullScreen(benchmark::State& state) {
  game_bench::GameOnHole setup(0, kWidth, kHeight);
  Golf& g = *setup.game;
  g.openMap(StateMapView);
  g.render();
  bench::FrameShare share(state);
  for (auto _ : state) {
    g.invalidateRect(0, 0, kWidth, kHeight);
    g.render();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OverheadMapFullScreen)->Unit(benchmark::kMicrosecond);

// One map frame while panning: zoomed in once, each frame the map steps 32
// pixels left or right (in turn, so it never reaches an edge) and the
// screen is redrawn where it moved.
void BM_OverheadMapPanFrame(benchmark::State& state) {
  game_bench::GameOnHole setup(0, kWidth, kHeight);
  Golf& g = *setup.game;
  g.openMap(StateMapView);
  setup.press('1');  // zoom in
  g.mapViewStep();
  g.render();
  bool left = true;
  bench::FrameShare share(state);
  for (auto _ : state) {
    setup.press(left ? '4' : '6');
    left = !left;
    g.mapViewStep();
    g.render();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OverheadMapPanFrame)->Unit(benchmark::kMicrosecond);

// A hole group's load as the hole start does it: the course file read from
// disk, each fill's surface (and texture) assigned, the height map built
// and the map view made. Target: 10 ms.
void BM_HoleGroupLoad(benchmark::State& state) {
  const int32_t group = static_cast<int32_t>(state.range(0));
  game_bench::GameOnHole setup(0, kWidth, kHeight);
  Golf& g = *setup.game;
  Ref<String> name = holeGroupName(group * 3);
  {
    bench::FrameShare share(state);
    for (auto _ : state) {
      g.loadedHoleGroup = nullptr;
      if (g.mapView) g.mapView->dismantle();
      g.loadHoleGroup(name);
      benchmark::DoNotOptimize(g.course->heights.data);
    }
  }
  state.SetLabel(name->c_str());
}
BENCHMARK(BM_HoleGroupLoad)->ArgName("group")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
