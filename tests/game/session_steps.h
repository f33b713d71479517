// session_steps.h -- a scripted player for the headless game: steps that each wait for their moment, run one after another.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "shell/headless_runner.h"

namespace session_steps {

// A step is done when it returns true, and the next is tried only after a
// pause of kSettleFrames: a wipe takes 40 frames of 10 ms and drops the keys
// typed during it.
constexpr int kSettleFrames = 60;
using Step = std::function<bool(HeadlessRunner&)>;

// Runs the game until every step is done (then stops it) or it ends on its
// own, and fails the test if it ended early or with an error.
inline void runSteps(HeadlessRunner& runner, std::vector<Step> steps) {
  size_t next = 0;
  int settle = 0;
  runner.onFrame = [&](HeadlessRunner& r) {
    if (settle > 0) {
      --settle;
      return;
    }
    if (next == steps.size()) {
      r.stop();
      return;
    }
    if (steps[next](r)) {
      ++next;
      settle = kSettleFrames;
    }
  };
  ASSERT_EQ(runner.run(), 0) << runner.error();
  EXPECT_EQ(next, steps.size()) << "stopped before step " << next << " in state " << runner.game().state;
}

}  // namespace session_steps
