// session_golf.cpp -- the game thread's takes of keys, held keys, sizes and stops, recorded or played back.
#include "shell/session_golf.h"

namespace {

// The session whose run() this thread is in: only its questions are takes.
thread_local const SessionGolf* runningHere = nullptr;

}  // namespace

void SessionGolf::setSize(int32_t w, int32_t h) {
  bool first = packedWidth(pendingSize.load(std::memory_order_acquire)) == 0;
  if (first || (!recorder_ && !player_)) {
    Golf::setSize(w, h);
    return;
  }
  if (player_) return;
  asked_.store(packSize(w, h), std::memory_order_release);
}

bool SessionGolf::applyPendingSize() {
  if (player_) {
    Take t;
    player_->take(TakeKind::Size, &t);
    if (t.x != 0) Golf::setSize(t.x, t.y);
    return Golf::applyPendingSize();
  }
  if (!recorder_) return Golf::applyPendingSize();
  uint64_t asked = asked_.load(std::memory_order_acquire);
  if (packedWidth(asked) != 0) Golf::setSize(packedWidth(asked), packedHeight(asked));
  bool resized = Golf::applyPendingSize();
  recorder_->size(resized ? width : 0, resized ? height : 0);
  return resized;
}

int32_t SessionGolf::nextKey() {
  if (player_) {
    Take t;
    player_->take(TakeKind::Key, &t);
    stylusX.store(t.x, std::memory_order_relaxed);
    stylusY.store(t.y, std::memory_order_relaxed);
    return t.value;
  }
  int32_t code = Golf::nextKey();
  if (recorder_) recorder_->key(code, stylusX.load(std::memory_order_relaxed), stylusY.load(std::memory_order_relaxed));
  return code;
}

bool SessionGolf::isKeyDown(int32_t code) {
  if (player_) {
    Take t;
    player_->take(TakeKind::Held, &t);
    return code >= 0 && code <= kLastHeldKey && ((t.held >> code) & 1u);
  }
  if (recorder_) {
    uint64_t bits = keysDown[0].load(std::memory_order_relaxed) |
                    uint64_t{keysDown[1].load(std::memory_order_relaxed)} << 32;
    recorder_->held(bits);
    return code >= 0 && code <= kLastHeldKey && ((bits >> code) & 1u);
  }
  return Golf::isKeyDown(code);
}

bool SessionGolf::isRunning() {
  bool running = Golf::isRunning();
  if (runningHere != this) return running;
  if (player_) return running && player_->stillRunning();
  if (recorder_) {
    if (running) {
      recorder_->running();
    } else {
      recorder_->stopped();
    }
  }
  return running;
}

void SessionGolf::keyPressed(int32_t code) {
  if (!player_) Golf::keyPressed(code);
}

void SessionGolf::keyReleased(int32_t code) {
  if (!player_) Golf::keyReleased(code);
}

void SessionGolf::run() {
  runningHere = this;
  Golf::run();
  // The game thread's last question found the game stopped; a game that
  // ended by itself says so here.
  if (recorder_) recorder_->stopped();
  runningHere = nullptr;
}
