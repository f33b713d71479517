// session_device.h -- the device of a recorded or replayed session: the clock and the sound's result recorded or played back.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/device.h"
#include "shell/replay_player.h"
#include "shell/replay_recorder.h"

// Stands in front of the shell's own device (the window's or the headless
// one) and hands everything else to it: repaints, JPEG decoding, the device
// kind, the folders it was given.
class SessionDevice : public Device {
 public:
  // One of recorder and player; both outlive this device.
  SessionDevice(Device& platform, ReplayRecorder* recorder, ReplayPlayer* player);

  // Recording, the platform's clock, written down; replaying, the recorded
  // reading, after onReplayClock has had the session's time.
  int32_t currentTimeMillis() override;
  // Recording, and replaying with replaySleeps, the platform's sleep;
  // replaying without it, nothing (onReplayClock keeps the pace).
  void sleep(int32_t ms) override;
  void requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Played on the platform either way (a replay is heard too); the result
  // the game sees is the recorded one when replaying.
  bool playSound(const char* name) override;
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) override;
  bool writeFile(const std::string& path, const uint8_t* bytes, int32_t length) override;
  bool removeFile(const std::string& path) override;
  // Recording, the platform's hold (the clock readings written down already
  // leave the held time out); replaying, never: the recording's clock is
  // what it was.
  bool holdWhileAway() override;
  bool isPocketPC() override;
  // Replaying, the game's Exit ends nothing by itself: the recording's stop
  // comes where the recorded game found itself ended.
  void exitProgram() override;

  // Replaying: called with the milliseconds of the recorded clock since its
  // first reading, before each reading is handed to the game.
  std::function<void(int64_t sessionMs)> onReplayClock;
  bool replaySleeps = true;

 private:
  Device& platform_;
  ReplayRecorder* recorder_;
  ReplayPlayer* player_;
};
