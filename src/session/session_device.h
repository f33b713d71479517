// session_device.h -- the device of a recorded or replayed session: the clock and the sound's result taken through the session's input source.
#pragma once

#include <cstdint>

#include "engine/input_source.h"
#include "runtime/device.h"

// Stands in front of the shell's own device (the window's or the headless
// one) and hands everything else to it: repaints, JPEG decoding, the device
// kind, the folders it was given.
class SessionDevice : public Device {
 public:
  // Both outlive this device.
  SessionDevice(Device& platform, InputSource& input, bool replaying);

  // The input source's reading: the platform's clock, written down when
  // recording; the recorded reading when replaying.
  int32_t currentTimeMillis() override;
  // Recording, and replaying with replaySleeps, the platform's sleep;
  // replaying without it, nothing (the replay's clock keeps the pace).
  void sleep(int32_t ms) override;
  void requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Played on the platform either way (a replay is heard too); the result
  // the game sees is the input source's.
  bool playSound(const char* name) override;
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) override;
  bool writeFile(const std::string& path, const uint8_t* bytes, int32_t length) override;
  bool renameFile(const std::string& path, const std::string& newPath) override {
    return platform_.renameFile(path, newPath);
  }
  // Replaying, the day the recording started on (recordedDay).
  int32_t currentDay() override { return replaying_ ? recordedDay : platform_.currentDay(); }
  bool removeFile(const std::string& path) override;
  // Recording, the platform's hold (the clock readings written down already
  // leave the held time out); replaying, never: the recording's clock is
  // what it was.
  bool holdWhileAway() override;
  bool isPocketPC() override;
  // Replaying, the game's Exit ends nothing by itself: the recording's stop
  // comes where the recorded game found itself ended.
  void exitProgram() override;

  bool replaySleeps = true;
  int32_t recordedDay = 0;  // replaying: the start record's day, set by the session

 private:
  Device& platform_;
  InputSource& input_;
  bool replaying_;
};
