// sdl_threads_test.cpp -- the windowed game with two threads under SDL's dummy driver: input, resizes and presents while the game renders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sdl/sdl_shell.h"
#include "support/scratch_folder.h"

namespace {

// Asked from the test's thread: the viewport's own state, not the game
// thread's takes of its input source (which a live session keeps).
bool heldNow(const Viewport& game, int32_t code) { return (game.heldKeys() >> code & 1) != 0; }

class SdlThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A lock folder of its own: tests running at once must not see each other as a running game.
    std::string runtime = ::testing::TempDir() + "sdl-threads-" + std::to_string(getpid());
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    options.saveDir = scratchPath("sdl-threads-save/");
  }
  ShellOptions options;
};

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, uint16_t mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event mouseEvent(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Runs the window loop until the window's texture has the size, for at most
// five seconds: the game takes a new size only between its frames, and a
// loading screen or a swing holds one frame for a second or more.
void pumpUntilTexture(SdlShell& shell, int w, int h);

// Runs the window loop for about ms of real time.
void pump(SdlShell& shell, int ms) {
  Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
  SDL_Event event;
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
    if (SDL_WaitEventTimeout(&event, 5)) {
      ASSERT_TRUE(shell.handle(event));
    }
  }
}

void pumpUntilTexture(SdlShell& shell, int w, int h) {
  for (int i = 0; i < 100; ++i) {
    if (shell.window().textureWidth() == w && shell.window().textureHeight() == h) return;
    pump(shell, 50);
  }
}

// Runs the window loop until done() holds, for at most 20 s (a sanitized
// build on a loaded machine is slow); whether it held. done() runs on the
// window thread, between events.
bool pumpUntil(SdlShell& shell, const std::function<bool()>& done) {
  Uint32 end = SDL_GetTicks() + 20000;
  SDL_Event event;
  while (!done()) {
    if (SDL_TICKS_PASSED(SDL_GetTicks(), end)) return false;
    if (SDL_WaitEventTimeout(&event, 5) && !shell.handle(event)) return false;
  }
  return true;
}

// Waits off the window thread until done() holds, for at most 20 s; whether it held.
bool waitUntil(const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Whether the window shows the menu: its panel, teal at half opacity over
// the title gradient, in the middle of the 480 x 640 window. Window thread.
bool menuShown(SdlShell& shell) {
  std::vector<uint32_t> shown;
  int w = 0, h = 0;
  if (!shell.window().readBack(&shown, &w, &h) || w != 480 || h != 640) return false;
  auto channel = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); };
  int panel = 0;
  for (int y = 300; y < 540; ++y) {
    uint32_t behind = shown[static_cast<size_t>(y) * w + 10];  // the gradient beside the menu
    for (int x = 140; x < 340; ++x) {
      uint32_t p = shown[static_cast<size_t>(y) * w + x];
      panel += std::abs(channel(p, 16) - channel(behind, 16) / 2) <= 2 &&
               std::abs(channel(p, 8) - (channel(behind, 8) + 0x80) / 2) <= 2 &&
               std::abs(channel(p, 0) - (channel(behind, 0) + 0x80) / 2) <= 2;
    }
  }
  return panel > 5000;
}

TEST_F(SdlThreads, InputResizesAndPresentsWhileTheGameRenders) {
  SdlShell shell;
  ASSERT_EQ(shell.start(options), -1) << "the dummy-driver window did not open";
  EXPECT_EQ(shell.window().scale(), 2);
  EXPECT_TRUE(pumpUntil(shell, [&] { return shell.presentCount() > 0; }))
      << "the game's first frames never reached the window";
  EXPECT_EQ(shell.window().textureWidth(), 240);
  EXPECT_EQ(shell.window().textureHeight(), 320);

  const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_RETURN, SDLK_7, SDLK_F2};
  for (int round = 0; round < 20; round++) {
    for (SDL_Keycode k : keys) {
      SDL_Event down = keyEvent(SDL_KEYDOWN, k), up = keyEvent(SDL_KEYUP, k);
      SDL_PushEvent(&down);
      SDL_PushEvent(&up);
    }
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "N *", sizeof text.text.text);
    SDL_PushEvent(&text);
    SDL_Event tapDown = mouseEvent(SDL_MOUSEBUTTONDOWN, 300 + round, 200), tapUp = mouseEvent(SDL_MOUSEBUTTONUP, 300 + round, 200);
    SDL_PushEvent(&tapDown);
    SDL_PushEvent(&tapUp);
    // Resizes replace the game's framebuffer on the game thread while the window uploads frames.
    if (round % 5 == 2) SDL_SetWindowSize(shell.window().window(), 640, 480);
    if (round % 5 == 4) SDL_SetWindowSize(shell.window().window(), 480, 640);
    pump(shell, 25);
  }
  // Every event pushed is handled, the last tap among them.
  ASSERT_TRUE(pumpUntil(shell, [] { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0; }));
  EXPECT_EQ(shell.game().stylusX.load(), (300 + 19) / 2) << "the tap's position divided by the scale";
  EXPECT_EQ(shell.game().stylusY.load(), 100);

  SDL_SetWindowSize(shell.window().window(), 640, 480);
  pumpUntilTexture(shell, 320, 240);
  EXPECT_EQ(shell.window().textureWidth(), 320) << "the game's new size never reached the window";
  EXPECT_EQ(shell.window().textureHeight(), 240);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(shell.loop(), 0);
  EXPECT_TRUE(shell.game().isStopped());
}

// The real game on SDL's offscreen driver while another thread floods the
// event queue with keys, clicks, motion and resizes, until the window thread
// has handled 100000 of them; under ThreadSanitizer this is the race check of
// the whole shell.
TEST_F(SdlThreads, TheGamePlaysOnUnderAFloodOfEventsFromAnotherThread) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // SDL's own software renderer on plain memory: the offscreen driver would
  // otherwise draw through Mesa, whose uninstrumented threads and JIT code
  // the sanitizers cannot follow.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  SdlShell shell;
  ASSERT_EQ(shell.start(options), -1) << "the offscreen window did not open";
  // Window calls belong to the window thread: the flood asks for a resize
  // with an event of its own, and the loop below carries it out, as a
  // window system's resize would arrive.
  const Uint32 resizeAsked = SDL_RegisterEvents(1);
  ASSERT_NE(resizeAsked, static_cast<Uint32>(-1));
  std::atomic<bool> flooding{true};
  long pushed = 0;
  // Events the window thread has taken; the flood keeps at most kAhead
  // pushes in front of it, so that little is left queued when it ends.
  std::atomic<long> handled{0};
  constexpr long kAhead = 1000;
  std::thread flood([&] {
    std::mt19937 random(20);
    // Every key but the ones that could end the game from its menu: the game
    // must run the whole time. Escape, Enter and F1 are left out, and so are
    // Up and Down, which would walk the menu's highlight round to Exit, where
    // any click off the items would choose it (the clicks below never reach
    // Exit itself, the lowest item).
    const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_F2, SDLK_SPACE, SDLK_0, SDLK_1, SDLK_2,
                                SDLK_3,    SDLK_4,     SDLK_5,  SDLK_6,     SDLK_7, SDLK_8, SDLK_9};
    const char* texts[] = {"N", "1", "5", "7", "9", "S", "F", "R"};
    auto push = [&](SDL_Event* e) {
      if (SDL_PushEvent(e) > 0) pushed++;
    };
    while (flooding.load()) {
      // As fast as the window thread takes them; one in a hundred is about
      // the window's size, F11 among them (each costs the window thread a
      // whole present at the new size).
      for (int burst = 0; burst < 5; ++burst) {
        SDL_Event e{};
        int kind = static_cast<int>(random() % 100);
        if (kind < 40) {
          SDL_Keycode k = keys[random() % std::size(keys)];
          e = keyEvent(SDL_KEYDOWN, k);
          push(&e);
          e = keyEvent(SDL_KEYUP, k);
        } else if (kind < 55) {
          e.type = SDL_TEXTINPUT;
          SDL_strlcpy(e.text.text, texts[random() % std::size(texts)], sizeof e.text.text);
        } else if (kind < 75) {
          // Clicks along the top, above where the menu's items are.
          int x = static_cast<int>(random() % 480), y = static_cast<int>(random() % 180);
          e = mouseEvent(SDL_MOUSEBUTTONDOWN, x, y);
          push(&e);
          e = mouseEvent(SDL_MOUSEBUTTONUP, x, y);
        } else if (kind < 99) {
          e.type = SDL_MOUSEMOTION;
          e.motion.x = static_cast<int>(random() % 1920);
          e.motion.y = static_cast<int>(random() % 1920);
        } else if (random() % 4 == 0) {
          e = keyEvent(SDL_KEYDOWN, SDLK_F11);
          push(&e);
          e = keyEvent(SDL_KEYUP, SDLK_F11);
        } else if (random() % 3 == 0) {
          e.type = resizeAsked;
          e.user.code = static_cast<Sint32>(256 + random() % (1920 - 256));
          e.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(256 + random() % (1920 - 256)));
        } else {
          // A window system repeats size notices; the window's size decides.
          e.type = SDL_WINDOWEVENT;
          e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        }
        push(&e);
      }
      while (flooding.load() && pushed - handled.load() > kAhead) std::this_thread::yield();
    }
  });
  constexpr long kFloodEvents = 100000;
  // A bound only for a window thread that stops taking events.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  SDL_Event event;
  bool open = true;
  while (open && handled < kFloodEvents && std::chrono::steady_clock::now() < end) {
    if (!SDL_WaitEventTimeout(&event, 5)) continue;
    ++handled;
    if (event.type == resizeAsked) {
      SDL_SetWindowSize(shell.window().window(), event.user.code,
                        static_cast<int>(reinterpret_cast<intptr_t>(event.user.data1)));
      continue;
    }
    open = shell.handle(event);
    shell.tick();
  }
  flooding = false;
  flood.join();
  ASSERT_TRUE(open) << "the window closed under the flood";
  EXPECT_EQ(handled.load(), kFloodEvents) << "the window thread stopped taking events; " << pushed << " were pushed";
  EXPECT_FALSE(shell.game().isStopped());

  // Afterwards it answers as ever: frames still reach the window, and a
  // new size reaches the game. What the flood left queued goes first (an
  // F11 among it would switch fullscreen on again); SDL_PollEvent stops at
  // a marker of each pump, so the queue is counted.
  for (long left = 1000000; left > 0 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
       --left) {
    if (SDL_PollEvent(&event) && event.type != resizeAsked) {
      ASSERT_TRUE(shell.handle(event));
    }
  }
  SDL_SetWindowFullscreen(shell.window().window(), 0);
  pump(shell, 200);
  long presents = shell.presentCount();
  SDL_SetWindowSize(shell.window().window(), 640, 480);
  // (Up to 20 s: on a loaded machine the flood may have left the game in a
  // swing or a loading screen, and a sanitized build is slow.)
  for (int i = 0; i < 4; ++i) pumpUntilTexture(shell, 320, 240);
  EXPECT_EQ(shell.window().textureWidth(), 320) << "in state " << shell.game().state;
  EXPECT_EQ(shell.window().textureHeight(), 240);
  EXPECT_GT(shell.presentCount(), presents) << "no frame reached the window after the flood";
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(shell.loop(), 0);
  EXPECT_TRUE(shell.game().isStopped());
}

TEST_F(SdlThreads, TheWindowShowsTheTitleGradientScaledTwice) {
  SdlShell shell;
  ASSERT_EQ(shell.start(options), -1);
  std::vector<uint32_t> shown;
  int w = 0, h = 0;
  // The first frames may still be on their way: the window shows the title
  // gradient once its top-left pixel has the gradient's top colour.
  ASSERT_TRUE(pumpUntil(shell, [&] {
    return shell.window().readBack(&shown, &w, &h) && w == 480 && h == 640 && (shown[0] & 0xffffff) == 0x005995u;
  })) << "the window never showed the title gradient: " << w << " x " << h << ", " << std::hex
      << (shown.empty() ? 0u : shown[0]);
  // Nearest-neighbour doubling: each game row fills two window rows exactly.
  for (int y = 0; y < h; y += 2) ASSERT_EQ(shown[y * w], shown[(y + 1) * w]) << "rows " << y << " and " << y + 1;
  uint32_t bottom = shown[(h - 1) * w] & 0xffffff;
  EXPECT_NEAR(static_cast<int>(bottom & 0xff), 0xff, 8) << std::hex << bottom;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(shell.loop(), 0);
}

TEST_F(SdlThreads, F11AndAltEnterSwitchFullscreenAndTheGameFollowsTheDesktop) {
  SdlShell shell;
  ASSERT_EQ(shell.start(options), -1);
  int desktopWidth = 0, desktopHeight = 0;
  {
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
    desktopWidth = mode.w;
    desktopHeight = mode.h;
  }
  SDL_Event f11 = keyEvent(SDL_KEYDOWN, SDLK_F11), f11Up = keyEvent(SDL_KEYUP, SDLK_F11);
  SDL_PushEvent(&f11);
  SDL_PushEvent(&f11Up);
  EXPECT_TRUE(pumpUntil(shell, [&] { return shell.window().isFullscreen(); }));
  pumpUntilTexture(shell, desktopWidth / 2, desktopHeight / 2);
  EXPECT_EQ(shell.window().scale(), 2) << "the scale is decided once, at start";
  EXPECT_EQ(shell.window().textureWidth(), desktopWidth / 2);
  EXPECT_EQ(shell.window().textureHeight(), desktopHeight / 2);

  SDL_Event altEnter = keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
  SDL_Event altEnterUp = keyEvent(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
  SDL_PushEvent(&altEnter);
  SDL_PushEvent(&altEnterUp);
  // (The dummy driver leaves the window at the desktop's size; a window
  // manager gives the old size back.)
  EXPECT_TRUE(pumpUntil(shell, [&] { return !shell.window().isFullscreen(); })) << "Alt+Enter left it fullscreen";
  EXPECT_FALSE(heldNow(shell.game(), kKeyAction)) << "Alt+Enter is not the action key";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(shell.loop(), 0);
}

TEST_F(SdlThreads, FullscreenFromTheStart) {
  options.fullscreen = true;
  SdlShell shell;
  ASSERT_EQ(shell.start(options), -1);
  EXPECT_TRUE(shell.window().isFullscreen());
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
  EXPECT_EQ(shell.window().layout().drawableWidth, mode.w);
  EXPECT_TRUE(pumpUntil(shell, [&] { return shell.window().textureWidth() == shell.window().gameWidth(); }))
      << "the game's frames never came at the fullscreen size: " << shell.window().textureWidth();
  EXPECT_EQ(shell.window().gameWidth(), mode.w / shell.window().scale());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(shell.loop(), 0);
}

TEST_F(SdlThreads, APluggedInPadDrivesTheGameThroughTheWindowLoop) {
  // The dummy driver's window never has the keyboard focus, without which SDL
  // holds back controller input.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SdlShell shell;
  ASSERT_EQ(shell.start(options), -1);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
  // The pad is announced and opened, and the game is past its loading screen
  // (which drops the keys typed meanwhile) and on the menu.
  // The game's scene belongs to the game thread: the window's pixels tell.
  ASSERT_TRUE(pumpUntil(shell, [&] { return menuShown(shell); })) << "the menu never showed";
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  ASSERT_TRUE(pumpUntil(shell, [&] { return SDL_JoystickFromInstanceID(id) != nullptr; }))
      << "the shell did not open the plugged-in pad";
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(id);

  // The stick held left through the real loop, whose waits end at each
  // repeat: held from the push on, through two repeated presses, let go at
  // the centre. Each step waits for what the game sees, not for a time.
  Golf& game = shell.game();
  auto queued = [&] { return game.keyQueueWrite.load(); };
  bool heldWhilePushed = false, repeated = false, heldThroughRepeats = false, letGo = false, pressedA = false,
       taken = false;
  std::thread player([&] {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    heldWhilePushed = waitUntil([&] { return heldNow(game, kKeyLeft); });
    int32_t first = queued();
    int presses = 0;
    repeated = waitUntil([&] {
      int32_t now = queued();
      if (now != first) {
        ++presses;
        first = now;
      }
      return presses >= 2;
    });
    heldThroughRepeats = heldNow(game, kKeyLeft);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    letGo = waitUntil([&] { return !heldNow(game, kKeyLeft); });
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    pressedA = waitUntil([&] { return heldNow(game, kKeyAction); });
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    // The game thread has taken every queued key, A's press the last.
    taken = waitUntil([&] { return !heldNow(game, kKeyAction) && game.keyQueueRead.load() == queued(); });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  EXPECT_EQ(shell.loop(), 0);
  player.join();
  EXPECT_TRUE(heldWhilePushed);
  EXPECT_TRUE(repeated) << "the held stick repeated no presses";
  EXPECT_TRUE(heldThroughRepeats);
  EXPECT_TRUE(letGo) << "the centred stick still holds left";
  EXPECT_TRUE(pressedA);
  EXPECT_TRUE(taken) << "the game never took A's press";
  // The menu takes the stick's lefts (they move nothing) and A chooses its
  // first item, "New game": the game has left the menu.
  EXPECT_NE(shell.game().state, StateMenu) << "A never reached the menu";
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
