// stick_repeat.h -- a stick direction held like a key: a press, auto-repeated presses after a delay, a release at the centre.
#pragma once

#include <cstdint>

// The timing of one stick, driven by explicit times so that it is tested
// without a clock. A direction entered presses its code; held on, it presses
// again after kDelayMs and then every kIntervalMs, as a keyboard's
// auto-repeat does; back in the dead zone it is released; moved straight to
// another direction, the old one is released and the new one pressed.
class StickRepeat {
 public:
  static constexpr int64_t kDelayMs = 400;
  static constexpr int64_t kIntervalMs = 100;

  // What a move asks for: a code to release and a code to press, 0 for none
  // (the release comes first).
  struct Change {
    int released = 0;
    int pressed = 0;
  };

  // The stick now points to direction (an arrow code, 0 in the dead zone).
  Change move(int direction, int64_t nowMs);
  // The code to press again if a repeat fell due by nowMs, else 0. A loop
  // that woke late gets one repeat, not a burst: the next is an interval
  // after this one.
  int repeat(int64_t nowMs);
  // The held direction, 0 for none.
  int direction() const { return direction_; }
  // When the next repeat falls due; -1 while nothing is held.
  int64_t nextRepeatMs() const { return direction_ ? nextRepeatMs_ : -1; }

 private:
  int direction_ = 0;
  int64_t nextRepeatMs_ = 0;
};
