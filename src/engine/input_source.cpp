// input_source.cpp -- the live input source: the viewport's own keys, stylus and stop flag, and the machine's clock.
#include "engine/input_source.h"

#include "engine/viewport.h"
#include "runtime/device.h"

InputSource& InputSource::live() {
  static InputSource source;
  return source;
}

int32_t InputSource::nextKey(Viewport& game) { return game.takeQueuedKey(); }

uint64_t InputSource::keysHeld(Viewport& game) { return game.heldKeys(); }

bool InputSource::isRunning(Viewport& game) { return !game.isStopped(); }

bool InputSource::heldSize(int32_t*, int32_t*) { return false; }

void InputSource::frameSized(int32_t, int32_t) {}

int32_t InputSource::currentTimeMillis(Device& platform) { return platform.currentTimeMillis(); }

bool InputSource::soundPlayed(bool played) { return played; }

bool InputSource::takesWindowKeys() { return true; }

bool InputSource::takesWindowSize(int32_t, int32_t) { return true; }
