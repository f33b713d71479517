// stick_repeat.cpp -- the stick's press, repeat and release timing.
#include "sdl/stick_repeat.h"

// Both calls share one deadline: a changed direction sets it, a repeat moves it on, and an
// unchanged direction leaves it alone.
StickRepeat::Change StickRepeat::move(int direction, int64_t nowMs) {
  Change change;
  if (direction == direction_) return change;
  change.released = direction_;
  change.pressed = direction;
  direction_ = direction;
  nextRepeatMs_ = nowMs + kDelayMs;
  return change;
}

int StickRepeat::repeat(int64_t nowMs) {
  if (!direction_ || nowMs < nextRepeatMs_) return 0;
  // Due at 1400 but polled at 1430, the next falls at 1530.
  nextRepeatMs_ = nowMs + kIntervalMs;
  return direction_;
}
