// session_device.cpp -- the clock and sound results of a session, recorded from the platform or played back from the file.
#include "shell/session_device.h"

// Wraps the platform device so that a session's clock readings and sound results are written to a
// recorder or taken from a player, while other calls pass through, some of them held back in
// replay. The player is tested first, so it wins over a recorder.
SessionDevice::SessionDevice(Device& platform, ReplayRecorder* recorder, ReplayPlayer* player)
    : platform_(platform), recorder_(recorder), player_(player) {
  // Both folders are read once, here, so the platform needs them set beforehand.
  setProgramFolder(platform.programFolder());
  setSaveFolder(platform.saveFolder());
}

int32_t SessionDevice::currentTimeMillis() {
  if (player_) {
    Take t;
    // The take comes first, so sessionMs() is asked only after a successful one.
    if (player_->take(TakeKind::Clock, &t) && onReplayClock) onReplayClock(player_->sessionMs());
    return t.value;
  }
  int32_t tick = platform_.currentTimeMillis();
  // One reading serves both recorder and game, so the two cannot differ.
  if (recorder_) recorder_->clock(tick);
  return tick;
}

void SessionDevice::sleep(int32_t ms) {
  if (!player_ || replaySleeps) platform_.sleep(ms);
}

void SessionDevice::requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  platform_.requestRepaint(left, top, right, bottom);
}

bool SessionDevice::playSound(const char* name) {
  bool played = platform_.playSound(name);
  if (player_) {
    Take t;
    player_->take(TakeKind::Sound, &t);
    return t.value != 0;
  }
  if (recorder_) recorder_->sound(played);
  return played;
}

bool SessionDevice::decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) {
  return platform_.decodeJpeg(bytes, length, pixels, pixelCount);
}

bool SessionDevice::writeFile(const std::string& path, const uint8_t* bytes, int32_t length) {
  // Not held back in replay: a replayed save still reaches the platform.
  return platform_.writeFile(path, bytes, length);
}

bool SessionDevice::removeFile(const std::string& path) { return platform_.removeFile(path); }

bool SessionDevice::holdWhileAway() { return !player_ && platform_.holdWhileAway(); }

bool SessionDevice::isPocketPC() { return platform_.isPocketPC(); }

void SessionDevice::exitProgram() {
  if (!player_) platform_.exitProgram();
}
