// session_steps.h -- a scripted player for the headless game: steps that each wait for their moment, run one after another.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/golf.h"
#include "headless/headless_runner.h"

namespace session_steps {

// A step is done when it returns true, and the next is tried only after a
// pause of kSettleFrames: a wipe takes 40 frames of 10 ms and drops the keys
// typed during it. A step that must catch a moment (the meter at a power)
// comes right after the one before it: atOnce.
constexpr int kSettleFrames = 60;

struct Step {
  template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<bool, F&, HeadlessRunner&>>>
  Step(F done, int settleFrames = kSettleFrames) : done(std::move(done)), settleFrames(settleFrames) {}

  std::function<bool(HeadlessRunner&)> done;
  int settleFrames;  // frames after it is done before the next step is tried
};

// The step with no pause after it: the next one is tried on the next frame.
inline Step atOnce(Step step) {
  step.settleFrames = 0;
  return step;
}

// A step told which of its tries this is (1 the first frame it is tried):
// for a timeline of keys. Run again (in a repeat), it counts from 1 again.
inline Step counted(std::function<bool(HeadlessRunner&, int)> done) {
  auto tries = std::make_shared<int>(0);
  return Step([tries, done = std::move(done)](HeadlessRunner& r) {
    if (!done(r, ++*tries)) return false;
    *tries = 0;
    return true;
  });
}

// Steps in order, one try a frame.
class StepList {
 public:
  explicit StepList(std::vector<Step> steps) : steps_(std::move(steps)) {}

  // This frame's try; true once the last step is done and its pause over.
  bool frame(HeadlessRunner& r) {
    if (settle_ > 0) {
      --settle_;
      return false;
    }
    if (next_ == steps_.size()) return true;
    if (steps_[next_].done(r)) {
      settle_ = steps_[next_].settleFrames;
      ++next_;
    }
    return false;
  }
  void restart() {
    next_ = 0;
    settle_ = 0;
  }
  size_t next() const { return next_; }
  size_t size() const { return steps_.size(); }

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  int settle_ = 0;
};

// One step made of the body's steps, run again and again until finished
// holds; finished is asked every frame, before the body's own try.
inline Step repeatUntil(std::function<bool(HeadlessRunner&)> finished, std::vector<Step> body,
                        int settleFrames = kSettleFrames) {
  auto steps = std::make_shared<StepList>(std::move(body));
  return Step(
      [steps, finished = std::move(finished)](HeadlessRunner& r) {
        if (finished(r)) return true;
        if (steps->frame(r)) steps->restart();
        return false;
      },
      settleFrames);
}

// The menu is on the screen.
inline bool menuShown(Golf& g) { return g.gameMenu && g.gameMenu->hasParent(); }
// The aiming screen is up, its key help with it (past the hole start's wipe).
inline bool aimingShown(Golf& g) { return g.state == StateAiming && g.aimHelp->hasParent(); }

// Types the keys once the menu is up.
inline Step typeAtMenu(const char* keys) {
  return [keys](HeadlessRunner& r) {
    if (!menuShown(r.game())) return false;
    r.type(keys);
    return true;
  };
}

// Presses and releases the key at once.
inline Step pressKey(int code) {
  return [code](HeadlessRunner& r) {
    r.press(code);
    r.release(code);
    return true;
  };
}

// Runs the game until every step is done (then stops it) or it ends on its
// own, and fails the test if it ended early or with an error.
inline void runSteps(HeadlessRunner& runner, std::vector<Step> steps) {
  StepList list(std::move(steps));
  runner.onFrame = [&](HeadlessRunner& r) {
    if (list.frame(r)) r.stop();
  };
  ASSERT_EQ(runner.run(), 0) << runner.error();
  EXPECT_EQ(list.next(), list.size()) << "stopped before step " << list.next() << " in state " << runner.game().state;
}

}  // namespace session_steps
