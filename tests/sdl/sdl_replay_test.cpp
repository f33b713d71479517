// sdl_replay_test.cpp -- a session recorded in the window (SDL's dummy driver, two threads, real time) and played back headless and in the window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/frame_hash.h"
#include "headless/headless_runner.h"
#include "sdl/sdl_shell.h"

namespace {

class SdlReplayThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string runtime = ::testing::TempDir() + "sdl-replay-" + std::to_string(getpid());
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Names of this process's own, so that two runs at once never share them.
    options.saveDir = runtime + "/save/";
    std::filesystem::remove_all(options.saveDir);
    path = runtime + "/session.tvr";
  }
  ShellOptions options;
  std::string path;
};

void push(SDL_Event e) { SDL_PushEvent(&e); }

void pushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  push(e);
}

void pushTap(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
}

// Runs the window loop for about ms of real time, or until done says so
// (done may read only what the window thread may: the stop flag).
template <class Done>
void pumpUntil(SdlShell& shell, int ms, Done done) {
  Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
  SDL_Event event;
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), end) && !done()) {
    if (SDL_WaitEventTimeout(&event, 5)) {
      ASSERT_TRUE(shell.handle(event));
    }
  }
}

void pump(SdlShell& shell, int ms) {
  pumpUntil(shell, ms, [] { return false; });
}

TEST_F(SdlReplayThreads, AWindowSessionReplaysToTheSameScreensHeadlessAndInTheWindow) {
  uint64_t recordedFinal = 0;
  {
    options.recordPath = path;
    SdlShell shell;
    ASSERT_EQ(shell.start(options), -1);
    Golf& g = shell.game();
    // The game's own fields are the game thread's until it has ended, so the
    // session goes by time: the menu comes up after a second's loading
    // screen, the first tee a moment after New game.
    pump(shell, 2500);
    pushKey(SDLK_RETURN, true);  // New game
    pushKey(SDLK_RETURN, false);
    pump(shell, 2500);
    pushKey(SDLK_LEFT, true);
    pushKey(SDLK_LEFT, false);
    pump(shell, 200);
    pushKey(SDLK_RIGHT, true);  // held: the aim turns on
    pump(shell, 400);
    pushKey(SDLK_RIGHT, false);
    pushTap(60, 400);
    pump(shell, 300);
    SDL_SetWindowSize(shell.window().window(), 640, 480);
    pump(shell, 600);
    push(SDL_Event{.type = SDL_QUIT});
    ASSERT_EQ(shell.loop(), 0);
    ASSERT_EQ(g.state, StateAiming) << "the session never reached the first tee";
    EXPECT_EQ(g.getWidth(), 320) << "the resize never reached the game";
    recordedFinal = frameHash(g);
  }

  std::string error;
  std::unique_ptr<ReplayPlayer> player = openReplay(path, &error);
  ASSERT_TRUE(player) << error;
  EXPECT_TRUE(player->data().stopped);
  {
    ReplaySaveFolder saves;
    ASSERT_TRUE(saves.make(player->start(), &error)) << error;
    HeadlessConfig config;
    config.programFolder = std::string(TOLVANE_DATA_DIR) + "/";
    config.saveFolder = saves.path();
    config.gameWidth = player->start().gameWidth;
    config.gameHeight = player->start().gameHeight;
    config.player = player.get();
    HeadlessRunner runner(std::move(config));
    EXPECT_EQ(runner.run(), 0);
    EXPECT_EQ(player->error(), "");
    EXPECT_TRUE(player->finished());
    EXPECT_EQ(frameHash(runner.game()), recordedFinal) << "the headless replay ended on another screen";
  }

  ShellOptions replayOptions = options;
  replayOptions.recordPath.clear();
  replayOptions.replayPath = path;
  SdlShell shell;
  ASSERT_EQ(shell.start(replayOptions), -1);
  Golf& g = shell.game();
  // The window's own keys reach nothing while it replays.
  pushKey(SDLK_ESCAPE, true);
  pushKey(SDLK_ESCAPE, false);
  pushTap(10, 10);
  pumpUntil(shell, 30000, [&] { return g.isStopped(); });
  ASSERT_TRUE(g.isStopped()) << "the replay in the window never ended";
  pump(shell, 100);
  push(SDL_Event{.type = SDL_QUIT});
  EXPECT_EQ(shell.loop(), 0) << "the window replay went out of step";
  EXPECT_EQ(frameHash(g), recordedFinal) << "the window replay ended on another screen";
}

}  // namespace
