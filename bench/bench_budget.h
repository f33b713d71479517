// bench_budget.h -- reports a benchmark's time per call as a share of the game's 16 ms frame.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// The game loop's frame: one frame per 16 ms at the most.
constexpr double kFrameSeconds = 0.016;

// Made just before a benchmark's loop and dropped after it: sets the
// counter "frame_%", the time of one call as a percentage of perCall
// seconds of frames (one frame by default; for a call that simulates one
// second of play, that second's frames, so the counter is the share of
// every frame the simulation takes).
class FrameShare {
 public:
  explicit FrameShare(benchmark::State& state, double perCall = kFrameSeconds)
      : state_(state), perCall_(perCall), start_(std::chrono::steady_clock::now()) {}
  ~FrameShare() {
    if (state_.iterations() == 0) return;
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    state_.counters["frame_%"] = 100.0 * elapsed.count() / static_cast<double>(state_.iterations()) / perCall_;
  }
  FrameShare(const FrameShare&) = delete;
  FrameShare& operator=(const FrameShare&) = delete;

 private:
  benchmark::State& state_;
  double perCall_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bench
