// sdl_shell.cpp -- start-up order, the event loop and the orderly end of the windowed game.
#include "sdl/sdl_shell.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/vdisplay.h"
#include "headless/quit_signals.h"
#include "sdl/sdl_input.h"
#include "sdl/window_icon.h"
#include "session/folders.h"
#include "session/game_frame.h"

SdlShell::~SdlShell() {
  finish();
  // The controllers, the window and the audio device go before SDL itself does.
  gamepads_.close();
  window_.reset();
  game_ = nullptr;
  session_.reset();
  device_.reset();
  files_.reset();
  if (sdlStarted_) SDL_Quit();
}

int SdlShell::start(const ShellOptions& options) {
  files_ = std::make_unique<SessionFiles>(options);
  std::string programFolder = files_->plan.programFolder;
  ShellOptions windowOptions = options;
  std::string error;
  if (!files_->openReplay(&error)) {
    std::fprintf(stderr, "tolvane: %s\n", error.c_str());
    return 2;
  }
  ReplayPlayer* player = files_->player();
  if (player) {
    // A window that shows the recorded game at the scale asked for, else doubled.
    windowOptions.scale = options.scale > 0 ? options.scale : 2;
    windowOptions.windowWidth = player->start().gameWidth * windowOptions.scale;
    windowOptions.windowHeight = player->start().gameHeight * windowOptions.scale;
    windowOptions.pocketPC = player->start().pocketPC;
  } else {
    // One game to a save folder, whatever runtime folder each was given.
    std::string runtimeLock = instanceLockPath(files_->plan.saveFolder);
    std::string saveLock = saveFolderLockPath(files_->plan.saveFolder);
    if (!lock_.acquire(runtimeLock) || (saveLock != runtimeLock && !saveLock_.acquire(saveLock))) {
      std::fprintf(stderr, "tolvane: already running\n");
      return 0;
    }
  }
  if (!files_->openRecording(&error)) {
    std::fprintf(stderr, "tolvane: %s\n", error.c_str());
    return 2;
  }

  // Without X or Wayland, SDL would only fall back to drivers that show
  // nothing (and its probing prints noise of its own): say so plainly. A
  // driver asked for by name (SDL_VIDEODRIVER=kmsdrm, say) is still tried.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool driverAsked = asked && *asked;
  if (!driverAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "tolvane: no display to open a window on; use --headless to run without one\n");
    return 1;
  }
  // The quit signals are the shell's own (quit_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "tolvane: no display to open a window on (%s); use --headless to run without one\n",
                 SDL_GetError());
    return 1;
  }
  sdlStarted_ = true;
  // Controllers are a bonus: without them (no joystick support, no access
  // to the devices) the keyboard and mouse still play.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // A display that went away leaves SDL with the same invisible fallbacks.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !driverAsked) {
    std::fprintf(stderr, "tolvane: no display to open a window on; use --headless to run without one\n");
    return 1;
  }
  if (!window_->open(windowOptions, &error)) {
    std::fprintf(stderr, "tolvane: %s; use --headless to run without a window\n", error.c_str());
    return 1;
  }
  setWindowIcon(window_->window(),
                programFolder + (programFolder.empty() || programFolder.back() == '/' ? "" : "/") + "tolvane.png");
  presentEvent_ = SDL_RegisterEvents(1);
  if (presentEvent_ == static_cast<Uint32>(-1)) {
    std::fprintf(stderr, "tolvane: %s\n", SDL_GetError());
    return 1;
  }
  SDL_StartTextInput();

  device_ = std::make_unique<SdlDevice>(windowOptions.pocketPC, presentEvent_);
  SessionPlan plan = files_->plan;
  if (!player) {
    plan.gameWidth = window_->gameWidth();
    plan.gameHeight = window_->gameHeight();
  }
  ReplayPace pace;
  if (player) {
    ignoredInput_ = make<Viewport>();
    // The recording's own pace: each clock reading waits until as much real
    // time has passed since the first one as had in the session.
    pace.replaySleeps = false;
    pace.onReplayClock = [this, startTicks = uint64_t{0}, started = false](int64_t sessionMs) mutable {
      uint64_t now = SDL_GetTicks64();
      if (!started) {
        startTicks = now - static_cast<uint64_t>(sessionMs);
        started = true;
      }
      constexpr uint64_t kLongestWait = 20;  // so that closing the window stops a long wait soon
      uint64_t due = startTicks + static_cast<uint64_t>(sessionMs);
      // The first reading (at start-up, before game_ is set) never waits.
      while (now < due && !(game_ && game_->stopped.load(std::memory_order_acquire))) {
        SDL_Delay(static_cast<Uint32>(std::min(due - now, kLongestWait)));
        now = SDL_GetTicks64();
      }
    };
  }
  session_ = std::make_unique<Session>(*device_, plan, std::move(pace));
  Golf* game = &session_->game();
  game_ = game;
  device_->setFrameSource(gameFrameSource(*game));
  gameThread_ = SDL_CreateThread(&SdlShell::runGame, "game", this);
  if (!gameThread_) {
    std::fprintf(stderr, "tolvane: cannot start the game thread: %s\n", SDL_GetError());
    return 1;
  }
  return -1;
}

int SdlShell::runGame(void* shellPointer) {
  SdlShell* shell = static_cast<SdlShell*>(shellPointer);
  shell->game_->run();
  if (ReplayPlayer* player = shell->files_->player()) {
    // The last frame stays in the window until it is closed.
    if (player->over()) {
      if (!reportReplayEnd(*player, shell->files_->replayPath())) shell->replayFailed_.store(true);
      std::printf("tolvane: the replay is over; close the window to end\n");
      std::fflush(stdout);
    }
    return 0;
  }
  // The game ended by itself: nothing more to show, so the window closes too.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

bool SdlShell::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return false;
  if (event.type == presentEvent_) {
    window_->present(device_->presentBuffer());
    presentCount_++;
    return true;
  }
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        window_->resized();
        game_->setSize(window_->gameWidth(), window_->gameHeight());
        window_->exposed(device_->presentBuffer());
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        window_->exposed(device_->presentBuffer());
        break;
      case SDL_WINDOWEVENT_CLOSE:
        return false;
      // Away, the meter and the flight hold (holdWhileAway).
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED:
        device_->setAway(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_RESTORED:
        device_->setAway(false);
        break;
      default:
        break;
    }
    return true;
  }
  Viewport& input = ignoredInput_ ? *ignoredInput_ : *game_;
  if (gamepads_.deliver(event, input, static_cast<int64_t>(SDL_GetTicks64()))) return true;
  input_.deliver(event, input, window_->layout());
  if (input_.takeFullscreenToggle()) window_->toggleFullscreen();
  return true;
}

void SdlShell::tick() {
  gamepads_.repeat(ignoredInput_ ? *ignoredInput_ : *game_, static_cast<int64_t>(SDL_GetTicks64()));
}

int SdlShell::loop() {
  SDL_Event event;
  // A quit signal is seen within this long, however quiet the window.
  constexpr int64_t kSignalLookMs = 100;
  while (!quitSignal()) {
    int64_t wait = gamepads_.msUntilRepeat(static_cast<int64_t>(SDL_GetTicks64()));
    if (wait < 0 || wait > kSignalLookMs) wait = kSignalLookMs;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait)) && !handle(event)) break;
    tick();
  }
  finish();
  int status = 0;
  if (files_ && files_->recorder()) {
    if (recordingFailed_) {
      status = 1;
    } else {
      std::printf("tolvane: the session is recorded in %s\n", files_->recordPath().c_str());
    }
  }
  if (replayFailed_.load()) status = 1;
  return status;
}

void SdlShell::finish() {
  if (game_ && !game_->isStopped()) game_->stop();
  if (gameThread_) {
    SDL_WaitThread(gameThread_, nullptr);
    gameThread_ = nullptr;
  }
  if (files_ && !files_->finishRecording()) recordingFailed_ = true;
  if (session_) session_->end();
}
