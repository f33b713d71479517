// headless_device.h -- the device of a headless run: a virtual clock that sleeping advances, recorded sound cues, no window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/device.h"

class HeadlessDevice : public Device {
 public:
  // Room for the cues of a long session from the start, so that recording
  // one during play allocates nothing.
  static constexpr size_t kCuesReserved = 1024;

  explicit HeadlessDevice(bool pocketPC) : pocketPC_(pocketPC) { cues_.reserve(kCuesReserved); }

  // The virtual clock, wrapping like a tick count.
  int32_t currentTimeMillis() override { return static_cast<int32_t>(static_cast<uint32_t>(nowMs_)); }
  // Advances the clock at once by ms (no real waiting) and then calls the
  // advance hook, where the runner delivers the input that fell due.
  void sleep(int32_t ms) override;
  void requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Records the cue (and hands it to the cue hook); nothing is played.
  bool playSound(const char* name) override;
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) override;
  bool writeFile(const std::string& path, const uint8_t* bytes, int32_t length) override;
  bool renameFile(const std::string& path, const std::string& newPath) override;
  // The calendar stands still on kHeadlessDay, so that a run gives the same
  // screens on any day.
  int32_t currentDay() override { return kHeadlessDay; }
  static constexpr int32_t kHeadlessDay = 20605;  // 1 June 2026
  bool isPocketPC() override { return pocketPC_; }
  void exitProgram() override;

  // Virtual milliseconds since the run started, without wrapping.
  int64_t elapsedMs() const { return nowMs_; }
  // A replay moves the clock on to the recorded session's time (which a
  // window's real sleeps made run a little ahead of the sleeps alone); it
  // never goes back.
  void followClock(int64_t ms) {
    if (ms > nowMs_) nowMs_ = ms;
  }
  // The cues heard, oldest first: all of them in a short run, the latest
  // kCuesReserved / 2 to kCuesReserved of a long one (a soak of a hundred
  // rounds would otherwise keep every one).
  const std::vector<std::string>& cues() const { return cues_; }
  int64_t cueCount() const { return cueCount_; }  // every cue of the run
  int64_t repaintCount() const { return repaintCount_; }
  bool exitRequested() const { return exitRequested_; }

  std::function<void()> onAdvance;
  std::function<void(const std::string& cue)> onCue;
  std::function<void()> onExit;

 private:
  bool pocketPC_;
  int64_t nowMs_ = 0;
  int64_t repaintCount_ = 0;
  int64_t cueCount_ = 0;
  bool exitRequested_ = false;
  std::vector<std::string> cues_;
};
