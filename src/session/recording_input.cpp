// recording_input.cpp -- the live answers to the game thread's questions, each written to the replay file.
#include "session/recording_input.h"

#include "engine/viewport.h"
#include "runtime/device.h"

// Gets each answer from the live game or device and gives the recorder the same value before
// returning it, so takes are written in the order the game asked. A window size goes another way:
// takesWindowSize only stores it, heldSize hands it out when asked, and frameSized records the
// size it is given.
int32_t RecordingInput::nextKey(Viewport& game) {
  int32_t code = game.takeQueuedKey();
  recorder_.key(code, game.stylusX.load(std::memory_order_relaxed), game.stylusY.load(std::memory_order_relaxed));
  return code;
}

uint64_t RecordingInput::keysHeld(Viewport& game) {
  uint64_t bits = game.heldKeys();
  recorder_.held(bits);
  return bits;
}

bool RecordingInput::isRunning(Viewport& game) {
  bool running = !game.isStopped();
  if (running) {
    recorder_.running();
  } else {
    recorder_.stopped();
  }
  return running;
}

bool RecordingInput::heldSize(int32_t* width, int32_t* height) {
  uint64_t asked = asked_.load(std::memory_order_acquire);
  *width = static_cast<int32_t>(asked >> 32);
  *height = static_cast<int32_t>(asked & 0xFFFFFFFFu);
  // Before a size is stored, both outputs are set to 0 and the answer is false. The stored size is
  // not cleared, so later calls give it again.
  return *width != 0;
}

void RecordingInput::frameSized(int32_t width, int32_t height) { recorder_.size(width, height); }

int32_t RecordingInput::currentTimeMillis(Device& platform) {
  int32_t tick = platform.currentTimeMillis();
  recorder_.clock(tick);
  return tick;
}

bool RecordingInput::soundPlayed(bool played) {
  recorder_.sound(played);
  return played;
}

bool RecordingInput::takesWindowSize(int32_t width, int32_t height) {
  asked_.store(uint64_t{static_cast<uint32_t>(width)} << 32 | static_cast<uint32_t>(height), std::memory_order_release);
  return false;
}
