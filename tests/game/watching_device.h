// watching_device.h -- a virtual clock for game tests that calls the test at every sleep and records the cues, and a game run on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "runtime/device.h"
#include "support/disk_device.h"

namespace game_fixture {

// The clock moves only when the game sleeps (every frame, and every strip
// of a wipe); the test may look, press keys or stop the game at each sleep.
class WatchingDevice : public DiskDevice {
 public:
  int32_t currentTimeMillis() override { return now; }
  void sleep(int32_t ms) override {
    if (ms > 0) now += ms;
    if (onSleep) onSleep();
  }
  void requestRepaint(int32_t, int32_t, int32_t, int32_t) override {}
  bool playSound(const char* name) override {
    cues.emplace_back(name);
    return true;
  }
  bool decodeJpeg(const uint8_t*, int32_t, int32_t*, int32_t) override { return false; }
  bool isPocketPC() override { return false; }
  int32_t currentDay() override { return day; }

  int32_t now = 0;
  int32_t day = -1;  // days since 1970: no calendar unless a test sets one
  std::vector<std::string> cues;
  std::function<void()> onSleep;
};

// A game on hole 1 whose loop runs on the watching clock until the test
// says it is done (or the virtual time runs out).
class WatchedGame : public GameOnHole {
 protected:
  // Installed for the whole test: a table of cases tears its games down and starts new ones.
  void SetUp() override { installDevice(&watcher); }
  ~WatchedGame() override { installDevice(nullptr); }
  // Runs the game loop until done() holds (checked at every sleep) or the
  // virtual minutes run out; the loop can be run again afterwards.
  void runUntil(const std::function<bool()>& done, int32_t mostMs = 5 * 60 * 1000) {
    int32_t end = watcher.now + mostMs;
    watcher.onSleep = [&] {
      if (done() || watcher.now > end) game->stop();
    };
    game->run();
    watcher.onSleep = nullptr;
    game->stopped.store(false);
  }

  WatchingDevice watcher;
};

}  // namespace game_fixture
