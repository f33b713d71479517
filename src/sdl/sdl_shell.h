// sdl_shell.h -- the windowed game: start-up in order, the game thread, and the window thread's event loop.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>

#include "game/golf.h"
#include "runtime/object.h"
#include "sdl/gamepad_input.h"
#include "sdl/instance_lock.h"
#include "session/session.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_window.h"
#include "session/shell_options.h"

class SdlShell {
 public:
  SdlShell() = default;
  SdlShell(const SdlShell&) = delete;
  SdlShell& operator=(const SdlShell&) = delete;
  // Stops and joins the game thread if it still runs, and shuts SDL down.
  ~SdlShell();

  // Start-up, on the thread that will be the window thread: the folders, the
  // device kind, the single-instance lock, SDL and the window, the display,
  // the game (title state, sized), and the game thread. -1 when the game is
  // running; otherwise the exit status to end with at once (a message has
  // been printed).
  //
  // With --record the session is written to the replay file as it is
  // played. With --replay the game plays the recording back at its own pace
  // in a window of its size, on a save folder of its own (so it takes no
  // single-instance lock and touches no saved game); the window's input
  // reaches nothing but the fullscreen chords, and the last frame stays in
  // the window when the replay is over.
  int start(const ShellOptions& options);

  // The window thread's handling of one event: input to the game, sizes to
  // Golf::setSize, frames to the screen, the fullscreen chords to the
  // window. False once the window should close.
  bool handle(const SDL_Event& event);
  // The window thread's timed work between events: the held sticks' repeats.
  void tick();

  // The event loop, until the window is closed or the game exits; then the
  // game is stopped and its thread joined. Returns the exit status: 0, or 1
  // when a replay went out of step or the recording could not be written.
  // It waits for events, but never past a held stick's next repeat.
  int loop();

  Golf& game() { return *game_; }
  SdlWindow& window() { return *window_; }
  long presentCount() const { return presentCount_; }

 private:
  // The game thread's body (of this shell): the game loop, then the window
  // is asked to close; after a replay it stays open on the last frame.
  static int runGame(void* shell);
  void finish();

  InstanceLock lock_;
  InstanceLock saveLock_;  // the save folder's own, when lock_ is the runtime folder's
  bool sdlStarted_ = false;
  Uint32 presentEvent_ = 0;
  std::unique_ptr<SdlDevice> device_;
  std::unique_ptr<SdlWindow> window_ = std::make_unique<SdlWindow>();
  std::unique_ptr<SessionFiles> files_;  // the recording or the replay, and the replay's save folder
  std::atomic<bool> replayFailed_{false};  // set by the game thread when its replay went out of step
  bool recordingFailed_ = false;
  std::unique_ptr<Session> session_;  // the game on device_
  // Replaying, the window's input goes here, where nothing reads it.
  Ref<Viewport> ignoredInput_;
  Golf* game_ = nullptr;  // the session's
  InputRouter input_;
  GamepadInput gamepads_;
  // An SDL thread, so that SDL frees what it keeps per thread (its error
  // text, for one) when the game thread ends.
  SDL_Thread* gameThread_ = nullptr;
  long presentCount_ = 0;
};
