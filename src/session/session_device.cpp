// session_device.cpp -- the clock and sound results of a session, asked of its input source; the rest is the platform's.
#include "session/session_device.h"

// Forwards the game's device calls to the platform, except where a replay must repeat what the
// recording had. Clock readings and sound results pass through the input source, which can note
// them or put recorded ones in their place. Sleeping, holding, exiting and the day depend on
// replaying_ instead.
SessionDevice::SessionDevice(Device& platform, InputSource& input, bool replaying)
    : platform_(platform), input_(input), replaying_(replaying) {
  // The folders are copied once, so the platform must have them before this device is made;
  // Session's constructor sets them first.
  setProgramFolder(platform.programFolder());
  setSaveFolder(platform.saveFolder());
}

int32_t SessionDevice::currentTimeMillis() { return input_.currentTimeMillis(platform_); }

void SessionDevice::sleep(int32_t ms) {
  if (!replaying_ || replaySleeps) platform_.sleep(ms);
}

void SessionDevice::requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  platform_.requestRepaint(left, top, right, bottom);
}

bool SessionDevice::playSound(const char* name) { return input_.soundPlayed(platform_.playSound(name)); }

bool SessionDevice::decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) {
  return platform_.decodeJpeg(bytes, length, pixels, pixelCount);
}

bool SessionDevice::writeFile(const std::string& path, const uint8_t* bytes, int32_t length) {
  return platform_.writeFile(path, bytes, length);
}

bool SessionDevice::removeFile(const std::string& path) { return platform_.removeFile(path); }

bool SessionDevice::holdWhileAway() { return !replaying_ && platform_.holdWhileAway(); }

bool SessionDevice::isPocketPC() { return platform_.isPocketPC(); }

void SessionDevice::exitProgram() {
  if (!replaying_) platform_.exitProgram();
}
