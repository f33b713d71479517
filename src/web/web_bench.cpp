// web_bench.cpp -- timing the course view's redraw and the aiming frame in the browser, at the handheld's size and a phone's, beside the native figures.
#include "web/web_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/vdisplay.h"
#include "engine/vilib.h"
#include "game/golf.h"
#include "session/session.h"
#include "web/web_device.h"
#include "web/web_layout.h"
#include "web/web_page.h"

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr int32_t kPhoneRoomWidth = 390;  // CSS pixels
constexpr int32_t kPhoneRoomHeight = 632;
constexpr int32_t kPhoneRatioTimes100 = 300;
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

// The game set up on the first tee at width x height, its redraw and an
// aiming frame timed; false when it could not be set up.
bool benchAt(const char* dataFolder, int32_t width, int32_t height, const char* nativeRedraw, const char* nativeAiming) {
  WebDevice device(false);
  SessionPlan plan;
  plan.gameWidth = width;
  plan.gameHeight = height;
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
  if (!game.courseView || game.courseView->frameBuffer.length < width * height) {
    webPage::note("bench: the course view could not be set up");
    return false;
  }
  char name[64];

  // The redraw after every camera move, from a cleared column top (the whole sky written too).
  Vterrain& view = *game.courseView;
  double median = 0, best = 0;
  timeBatches([&view, width, height] {
    for (int32_t c = 0; c < width; ++c) view.columnTop[c] = 0;
    view.drawTerrain(view.frameBuffer, width, height, 0, 0, width, height);
  }, kRedraws, &median, &best);
  std::snprintf(name, sizeof name, "course-view-redraw-%dx%d", width, height);
  report(name, median, best, nativeRedraw);

  // A steady aiming frame: the step and the redraw of what changed; the camera stands still.
  timeBatches([&game] {
    game.aimingStep();
    game.render();
  }, kAimingFrames, &median, &best);
  std::snprintf(name, sizeof name, "aiming-frame-%dx%d", width, height);
  report(name, median, best, nativeAiming);
  session.end();
  return true;
}

}  // namespace

int runWebBench(const char* dataFolder) {
  // The handheld's size, and the size the page gives a 390 x 844 phone at 3
  // device pixels a CSS pixel (the room above the keypad: 390 x 632).
  WebLayout phone;
  phone.startForHands(kPhoneRoomWidth, kPhoneRatioTimes100, 0);
  if (!benchAt(dataFolder, kWidth, kHeight, "nativeRedraw", "nativeAiming") ||
      !benchAt(dataFolder, phone.gameWidth(kPhoneRoomWidth), phone.gameHeight(kPhoneRoomHeight), "nativePhoneRedraw",
               "nativePhoneAiming")) {
    webPage::ended("The benchmark could not run.");
    return 1;
  }
  webPage::ended("The benchmark is done.");
  return 0;
}
