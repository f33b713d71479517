// web_device.h -- the device of the browser build: the page's clock, yields to the browser, the canvas, Web Audio, the JPEG table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/device.h"
#include "session/frame_source.h"
#include "web/jpeg_table.h"

// One thread: the game loop runs on the browser's, and every sleep hands the
// browser back its turn (its events, the keys and taps among them, run
// then). Nothing here is shared with another thread.
class WebDevice : public Device {
 public:
  explicit WebDevice(bool pocketPC) : pocketPC_(pocketPC) {}

  // Before the game starts.
  void setFrameSource(FrameSource source) { frameSource_ = std::move(source); }
  void setStep(int32_t step, int32_t deviceRatioTimes100) {
    step_ = step;
    ratio_ = deviceRatioTimes100;
  }
  bool loadJpegTable(const std::string& path) { return jpegs_.load(path); }

  // The page's clock. A game that runs late every frame never sleeps, so the
  // clock hands the browser its turn when it has had none for a while.
  int32_t currentTimeMillis() override;
  // Yields to the browser for ms (at least its next turn), then looks
  // whether the game saved while it ran.
  void sleep(int32_t ms) override;
  // The rectangle, as RGBA bytes, into the canvas. The bytes are kept in a
  // buffer of the frame's size, made again only when the size changes.
  void requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  bool playSound(const char* name) override;
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) override;
  bool isPocketPC() override { return pocketPC_; }
  bool writeFile(const std::string& path, const uint8_t* bytes, int32_t length) override;
  bool renameFile(const std::string& path, const std::string& newPath) override;
  int32_t currentDay() override;
  bool removeFile(const std::string& path) override;
  // While the page is hidden: a short yield, its time left out of the clock.
  // A script's virtual clock never holds.
  bool holdWhileAway() override;
  // The page: hidden (true) or shown again.
  void setAway(bool away) { away_ = away; }
  void exitProgram() override;

  // A script's run: the clock is virtual, as on the headless runner. It
  // starts at 0 and only sleeping moves it, at once, by the time asked for;
  // then onAdvance has its turn (the script's events that fell due). The
  // browser still gets its turns, as the real time passes.
  void useVirtualClock() { virtualClock_ = true; }
  // The virtual clock runs as fast as the page can go until this is set;
  // then each sleep takes its real time too (the game goes on at its pace).
  void keepRealPace() { realPace_ = true; }
  int64_t virtualMs() const { return virtualMs_; }
  std::function<void()> onAdvance;

  bool exitRequested() const { return exitRequested_; }
  // The menu's Exit: the game is stopped from here.
  std::function<void()> onExit;
  // Yields when the browser has had no turn for kLongestTurnMs.
  void yieldIfLong();

  static constexpr int32_t kLongestTurnMs = 50;
  // On the virtual clock the browser gets a turn (to show the frames) once a frame's worth of real time.
  static constexpr int32_t kVirtualTurnMs = 16;

 private:
  void yieldToBrowser(int32_t ms);

  bool pocketPC_;
  FrameSource frameSource_;
  int32_t step_ = 1;
  int32_t ratio_ = 100;
  std::vector<uint32_t> rgba_;
  int32_t rgbaWidth_ = 0;
  int32_t rgbaHeight_ = 0;
  JpegTable jpegs_;
  double lastYield_ = 0;
  bool exitRequested_ = false;
  bool virtualClock_ = false;
  bool realPace_ = false;
  int64_t virtualMs_ = 0;
  bool away_ = false;
  double heldMs_ = 0;  // real time held while away, left out of the clock
};
