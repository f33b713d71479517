// web_bench.cpp -- timing the course view's redraw and the aiming frame in the browser, beside the native figures.
#include "web/web_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/vdisplay.h"
#include "engine/vilib.h"
#include "game/golf.h"
#include "shell/session.h"
#include "web/web_device.h"
#include "web/web_page.h"

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
// Each figure is the median of kBatches batches (the best is printed too):
// one batch can fall on a busy moment of the machine.
constexpr int kBatches = 5;
constexpr int kRedraws = 60;        // a batch of redraws
constexpr int kAimingFrames = 600;  // a batch of aiming frames

template <class Work>
void timeBatches(Work&& work, int perBatch, double* median, double* best) {
  double us[kBatches];
  for (int b = 0; b < kBatches; ++b) {
    double start = webPage::nowMs();
    for (int i = 0; i < perBatch; ++i) work();
    us[b] = (webPage::nowMs() - start) * 1000.0 / perBatch;
  }
  std::sort(us, us + kBatches);
  *median = us[kBatches / 2];
  *best = us[0];
}

void report(const char* what, double median, double best, const char* nativeName) {
  char line[240];
  std::string native = webPage::option(nativeName);
  double nativeUs = native.empty() ? 0 : std::atof(native.c_str());
  if (nativeUs > 0) {
    std::snprintf(line, sizeof line, "bench %s %.1f us, best %.1f us (native best %.1f us: %.2f x native)", what,
                  median, best, nativeUs, best / nativeUs);
  } else {
    std::snprintf(line, sizeof line, "bench %s %.1f us, best %.1f us", what, median, best);
  }
  webPage::note(line);
}

}  // namespace

int runWebBench(const char* dataFolder) {
  WebDevice device(false);
  SessionPlan plan;
  plan.gameWidth = kWidth;
  plan.gameHeight = kHeight;
  plan.programFolder = dataFolder;
  plan.saveFolder = "/tmp/bench-save/";
  if (!device.loadJpegTable(std::string(dataFolder) + "golf.jpegs")) webPage::note("bench: no JPEG table");
  Session session(device, plan);
  Golf& game = session.game();
  // The game as the loop leaves it on the first tee: sound off, so no cue plays.
  game.images = make<Vilib>(game.display, String::literal("golf"), 0);
  game.setup();
  game.soundOff = 1;
  game.createCourseView();
  game.holeIndex = 0;
  game.startHole();
  game.render();
  if (!game.courseView || game.courseView->frameBuffer.length < kWidth * kHeight) {
    webPage::note("bench: the course view could not be set up");
    webPage::ended("The benchmark could not run.");
    return 1;
  }

  // The redraw after every camera move, from a cleared column top (the whole sky written too).
  Vterrain& view = *game.courseView;
  double median = 0, best = 0;
  timeBatches([&view] {
    for (int32_t c = 0; c < kWidth; ++c) view.columnTop[c] = 0;
    view.drawTerrain(view.frameBuffer, kWidth, kHeight, 0, 0, kWidth, kHeight);
  }, kRedraws, &median, &best);
  report("course-view-redraw-240x320", median, best, "nativeRedraw");

  // A steady aiming frame: the step and the redraw of what changed; the camera stands still.
  timeBatches([&game] {
    game.aimingStep();
    game.render();
  }, kAimingFrames, &median, &best);
  report("aiming-frame-240x320", median, best, "nativeAiming");
  session.end();
  webPage::ended("The benchmark is done.");
  return 0;
}
