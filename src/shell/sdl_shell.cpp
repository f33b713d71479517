// sdl_shell.cpp -- start-up order, the event loop and the orderly end of the windowed game.
#include "shell/sdl_shell.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/vdisplay.h"
#include "shell/folders.h"
#include "shell/sdl_input.h"
#include "shell/window_icon.h"

SdlShell::~SdlShell() {
  finish();
  // The controllers, the window and the audio device go before SDL itself does.
  gamepads_.close();
  window_.reset();
  game_ = Ref<Golf>();
  device_.reset();
  if (sdlStarted_) SDL_Quit();
}

int SdlShell::start(const ShellOptions& options) {
  std::string programFolder = dataFolder(options.dataDir, executableFolder());
  std::string saveFolder = options.saveDir.empty() ? defaultSaveFolder() : options.saveDir;
  if (!saveFolder.empty() && saveFolder.back() != '/') saveFolder += '/';

  if (!lock_.acquire(instanceLockPath(saveFolder))) {
    std::fprintf(stderr, "tolvane: already running\n");
    return 0;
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
  std::string error;
  if (!window_->open(options, &error)) {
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

  device_ = std::make_unique<SdlDevice>(options.pocketPC, presentEvent_);
  device_->setProgramFolder(programFolder);
  device_->setSaveFolder(saveFolder);
  installDevice(device_.get());

  game_ = make<Golf>();
  game_->attachDisplay(make<Vdisplay>());
  game_->setSize(window_->gameWidth(), window_->gameHeight());
  Golf* game = game_.get();
  device_->setFrameSource([game] {
    FrameView view;
    view.width = game->getWidth();
    view.height = game->getHeight();
    // A framebuffer that does not match the size is not read from.
    if (view.width > 0 && view.height > 0 && game->frameBuffer.length >= int64_t{view.width} * view.height)
      view.pixels = game->frameBuffer.data;
    return view;
  });
  gameThread_ = SDL_CreateThread(&SdlShell::runGame, "game", game);
  if (!gameThread_) {
    std::fprintf(stderr, "tolvane: cannot start the game thread: %s\n", SDL_GetError());
    return 1;
  }
  return -1;
}

int SdlShell::runGame(void* game) {
  static_cast<Golf*>(game)->run();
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
        window_->present(device_->presentBuffer());
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        window_->present(device_->presentBuffer());
        break;
      case SDL_WINDOWEVENT_CLOSE:
        return false;
      default:
        break;
    }
    return true;
  }
  if (gamepads_.deliver(event, *game_, static_cast<int64_t>(SDL_GetTicks64()))) return true;
  input_.deliver(event, *game_, window_->layout());
  if (input_.takeFullscreenToggle()) window_->toggleFullscreen();
  return true;
}

void SdlShell::tick() { gamepads_.repeat(*game_, static_cast<int64_t>(SDL_GetTicks64())); }

int SdlShell::loop() {
  SDL_Event event;
  for (;;) {
    int64_t wait = gamepads_.msUntilRepeat(static_cast<int64_t>(SDL_GetTicks64()));
    if (wait < 0) {
      if (!SDL_WaitEvent(&event)) break;
      if (!handle(event)) break;
    } else if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<int64_t>(wait, INT32_MAX)))) {
      if (!handle(event)) break;
    }
    tick();
  }
  finish();
  return 0;
}

void SdlShell::finish() {
  if (game_ && game_->isRunning()) game_->stop();
  if (gameThread_) {
    SDL_WaitThread(gameThread_, nullptr);
    gameThread_ = nullptr;
  }
  if (game_) game_->releaseScene();
  if (device_) installDevice(nullptr);
}
