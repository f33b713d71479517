// replay_input.cpp -- each of the game thread's questions answered by the recording's next take.
#include "session/replay_input.h"

#include "engine/viewport.h"

int32_t ReplayInput::nextKey(Viewport& game) {
  Take t;
  player_.take(TakeKind::Key, &t);
  // The game reads the tap right after the key, as it would the window's.
  game.stylusX.store(t.x, std::memory_order_relaxed);
  game.stylusY.store(t.y, std::memory_order_relaxed);
  return t.value;
}

uint64_t ReplayInput::keysHeld(Viewport&) {
  Take t;
  player_.take(TakeKind::Held, &t);
  return t.held;
}

bool ReplayInput::isRunning(Viewport& game) { return !game.isStopped() && player_.stillRunning(); }

bool ReplayInput::heldSize(int32_t* width, int32_t* height) {
  Take t;
  player_.take(TakeKind::Size, &t);
  *width = t.x;
  *height = t.y;
  return t.x != 0;
}

int32_t ReplayInput::currentTimeMillis(Device&) {
  Take t;
  if (player_.take(TakeKind::Clock, &t) && onReplayClock) onReplayClock(player_.sessionMs());
  return t.value;
}

bool ReplayInput::soundPlayed(bool) {
  Take t;
  player_.take(TakeKind::Sound, &t);
  return t.value != 0;
}
