// headless_runner.h -- runs the real game with no window on a virtual clock, feeding it scripted or injected input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/golf.h"
#include "runtime/object.h"
#include "headless/headless_device.h"
#include "session/headless_script.h"
#include "session/replay_player.h"
#include "session/replay_recorder.h"
#include "session/session.h"

// The session (size, device kind, folders, recorder or player) and what the
// headless run adds. With a player the size and device kind are the
// recording's (runHeadless takes them from it), and the script adds only
// screenshots and the quit, at the recorded session's times; recording
// starts with the saved game in saveFolder.
struct HeadlessConfig : SessionPlan {
  int scale = 1;  // screen pixels a game pixel is wide in the window's picture
  std::vector<ScriptEvent> script;
  int64_t maxMs = -1;              // stop after this many virtual ms; -1: when the script quits
  // Stop one frame after the script's last event (the game takes its keys
  // first): a script with no quit must not run for ever.
  bool endAfterScript = false;
  std::FILE* trace = nullptr;      // state changes and sound cues, one line each; null: none
  // "timing first-frame T" when the first frame has been shown and "timing
  // menu T" when the menu first has, T the wall clock in microseconds since
  // 1970 (the virtual waits take no wall time); null: none.
  std::FILE* timing = nullptr;
};

// Owns the game and the headless device for one run; the device is
// installed from construction to destruction, so one runner at a time.
// Everything happens on the calling thread: the game's run() sleeps, each
// sleep advances the virtual clock, and at every advance the runner delivers
// the script's events that fell due and then calls onFrame.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(HeadlessConfig config);
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;
  ~HeadlessRunner();

  // Runs the game until it stops: at the script's quit, at maxMs, by stop()
  // or by the game's own exit. 0 normally, 1 when an event failed (the
  // reason is in error()).
  int run();

  // Called at every clock advance (once a frame), after the script events
  // that fell due. Tests inspect the game and inject input from here.
  std::function<void(HeadlessRunner&)> onFrame;

  Golf& game() { return *game_; }
  HeadlessDevice& headlessDevice() { return device_; }
  int64_t nowMs() const { return device_.elapsedMs(); }
  const std::string& error() const { return error_; }

  // Input as the window would deliver it.
  void press(int code);
  void release(int code);
  void type(const std::string& text);  // every character pressed and released at once
  void tap(int32_t x, int32_t y);      // game pixels
  void resize(int32_t width, int32_t height);
  // The framebuffer's colours as a PNG, each game pixel scale x scale pixels
  // (the picture a window shows at that scale); false (and error()) when it
  // cannot be written.
  bool screenshot(const std::string& path, int scale = 1);
  void stop();

 private:
  void advanced();
  void deliver(const ScriptEvent& event);
  void traceState();
  bool gameRunning();
  void noteTimes();
  // Sets the error when the run ended before a script event other than quit.
  void noteUndelivered();

  HeadlessConfig config_;
  HeadlessDevice device_;
  std::unique_ptr<Session> session_;  // the game on device_
  Golf* game_ = nullptr;               // the session's
  size_t nextEvent_ = 0;
  int lastState_ = -1;
  bool firstFrameNoted_ = false;
  bool menuNoted_ = false;
  bool quitByScript_ = false;
  bool scriptPlayed_ = false;  // every event delivered, by an earlier frame
  std::string error_;
};

struct ShellOptions;

// tolvane --headless: reads the script (a file, or standard input for "-"),
// runs the game with it (recording it, or replaying a recording) and returns
// the exit status: 0 after a normal run, 1 when an event failed, a replay
// went out of step or the recording could not be written, 2 when the script
// or the replay cannot be read or is bad, or the recording cannot be made.
int runHeadless(const ShellOptions& options);
