// game_bench_fixture.h -- the game with its real data files, set up on a hole as the loop leaves it, for benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/golf.h"
#include "runtime/device.h"
#include "headless/headless_device.h"

namespace game_bench {

// The game's own data files (image library, fonts, the six course files):
// those the build made beside the executable.
inline std::string dataFolder() { return TOLVANE_DATA_DIR; }

// The headless device (its JPEG decoder gives the pictures their colours)
// and a game on hole `hole` (0-17) at w x h, aiming from the tee: the state
// after New game or the previous hole's scorecard, with the hole's course
// file read from disk. Sound is off, so no cue is recorded.
class GameOnHole {
 public:
  GameOnHole(int32_t hole, int32_t w, int32_t h) : device_(false) {
    namespace fs = std::filesystem;
    saveFolder_ = (fs::temp_directory_path() / "tolvane-bench-save").string();
    fs::create_directories(saveFolder_);
    device_.setProgramFolder(dataFolder());
    device_.setSaveFolder(saveFolder_);
    installDevice(&device_);
    game = make<Golf>();
    game->attachDisplay(make<Vdisplay>());
    game->setSize(w, h);
    game->images = make<Vilib>(game->display, String::literal("golf"), 0);
    game->setup();
    game->soundOff = 1;
    game->createCourseView();
    game->holeIndex = hole;
    game->startHole();
    game->render();
  }
  ~GameOnHole() {
    // Sprites link parent and child both ways: the game's end takes them apart.
    game->releaseScene();
    game = nullptr;
    installDevice(nullptr);
  }
  GameOnHole(const GameOnHole&) = delete;
  GameOnHole& operator=(const GameOnHole&) = delete;

  // A key as the window delivers it: pressed and let go.
  void press(int32_t code) {
    game->keyPressed(code);
    game->keyReleased(code);
  }

  Ref<Golf> game;

 private:
  HeadlessDevice device_;
  std::string saveFolder_;
};

// The terrain redraw the game makes after every camera move, from a
// cleared column top (the whole sky written too), once an iteration.
inline void timeFullRedraws(benchmark::State& state, Vterrain& view, int32_t w, int32_t h) {
  for (auto _ : state) {
    for (int32_t c = 0; c < w; ++c) view.columnTop[c] = 0;
    view.drawTerrain(view.frameBuffer, w, h, 0, 0, w, h);
    benchmark::DoNotOptimize(view.frameBuffer.data);
    benchmark::ClobberMemory();
  }
}

// One frame of the aiming screen as the loop runs it, once an iteration:
// the step, the redraw of what changed (all of the HUD too when
// withHud), and the virtual clock on by a frame.
inline void timeAimingFrames(benchmark::State& state, Golf& g, bool withHud) {
  for (auto _ : state) {
    g.aimingStep();
    if (withHud) g.hudPanel->invalidate();
    g.render();
    g.waitFrame(Golf::kFramePeriodMs);
    benchmark::ClobberMemory();
  }
}

// The terrain redraw the game makes after every camera move (from a
// cleared column top, the whole sky written too), timed in pairs: one with
// something, one without, alternating which goes first so that a burst of
// other work on the machine falls on both alike. drawWith(bool) sets the
// view up for one of them and draws what the terrain alone does not;
// before it is called for a drawing, the terrain is drawn if terrainFirst,
// and after it otherwise. Reports with_us and without_us, each drawing's
// mean, and ratio, the mean with over the mean without.
template <typename DrawWith>
void timeRedrawsWithAndWithout(benchmark::State& state, Vterrain& view, int32_t w, int32_t h, DrawWith drawWith,
                               bool terrainFirst) {
  using Clock = std::chrono::steady_clock;
  double withTotal = 0, withoutTotal = 0;
  auto redraw = [&](bool with, double& total) {
    Clock::time_point start = Clock::now();
    if (!terrainFirst) drawWith(with);
    for (int32_t c = 0; c < w; ++c) view.columnTop[c] = 0;
    view.drawTerrain(view.frameBuffer, w, h, 0, 0, w, h);
    if (terrainFirst) drawWith(with);
    benchmark::DoNotOptimize(view.frameBuffer.data);
    benchmark::ClobberMemory();
    total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  bool withFirst = true;
  for (auto _ : state) {
    redraw(withFirst, withFirst ? withTotal : withoutTotal);
    redraw(!withFirst, withFirst ? withoutTotal : withTotal);
    withFirst = !withFirst;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["with_us"] = withTotal / n;
  state.counters["without_us"] = withoutTotal / n;
  state.counters["ratio"] = withTotal / withoutTotal;
}

}  // namespace game_bench
