// sdl_input_test.cpp -- SDL key, text and mouse events as the game's viewport receives them.
#include "sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/viewport.h"
#include "runtime/keys.h"
#include "runtime/object.h"

namespace {

// Feeds made-up SDL key, text and mouse events to an InputRouter and compares what the Viewport
// then has queued and held. Small helpers build Steps, eventFor turns each into an SDL_Event, and
// the table test plays a row's steps in order, asking after each one whether a fullscreen toggle
// was requested. The order within a row matters, because how a release or repeat is treated can
// depend on the press before it. The other tests cover pointer coordinates and the events that
// deliver turns down.
struct Step {
  enum Kind { Down, Up, Text, MouseDown, MouseUp } kind;
  SDL_Keycode key = SDLK_UNKNOWN;
  uint16_t mod = 0;
  const char* text = "";
  int x = 0, y = 0;
  Uint8 button = SDL_BUTTON_LEFT;
  Uint8 repeat = 0;
};

SDL_Event eventFor(const Step& s) {
  // Zeroed first, so the fields that a kind of step doesn't set reach the router as 0.
  SDL_Event e{};
  switch (s.kind) {
    case Step::Down:
    case Step::Up:
      e.type = s.kind == Step::Down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = s.key;
      e.key.keysym.mod = s.mod;
      e.key.repeat = s.repeat;
      break;
    case Step::Text:
      e.type = SDL_TEXTINPUT;
      // The event holds its text in a fixed array; SDL_strlcpy cuts longer text to fit and always
      // ends it with a null.
      SDL_strlcpy(e.text.text, s.text, sizeof e.text.text);
      break;
    case Step::MouseDown:
    case Step::MouseUp:
      e.type = s.kind == Step::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = s.button;
      e.button.x = s.x;
      e.button.y = s.y;
      break;
  }
  return e;
}

Step down(SDL_Keycode k, uint16_t mod = 0) { return Step{Step::Down, k, mod}; }
Step up(SDL_Keycode k, uint16_t mod = 0) { return Step{Step::Up, k, mod}; }
// Differs from down only in repeat being 1, which is how SDL marks a key-down sent because the key
// stays pressed. The values are positional, so they must follow the order of Step's fields.
Step again(SDL_Keycode k, uint16_t mod = 0) { return Step{Step::Down, k, mod, "", 0, 0, SDL_BUTTON_LEFT, 1}; }
Step text(const char* t) { return Step{Step::Text, SDLK_UNKNOWN, 0, t}; }
Step mouse(Step::Kind kind, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  return Step{kind, SDLK_UNKNOWN, 0, "", x, y, button};
}

struct InputCase {
  const char* what;
  std::vector<Step> steps;
  std::vector<int> queued;  // what the game takes from its queue afterwards
  // Listed in ascending order, because the test collects held codes by counting up from 0.
  std::vector<int> held;    // codes still held afterwards
  int toggles = 0;          // fullscreen toggles asked for
};

// A window whose drawable is its own size, at scale 2.
const WindowLayout kPlainLayout{2, 480, 640, 480, 640};

TEST(SdlInput, EventsBecomeTheGamesKeys) {
  const InputCase cases[] = {
      {"Enter queues 5 once; its key-up only lets go", {down(SDLK_RETURN), up(SDLK_RETURN)}, {5}, {}},
      {"Enter held", {down(SDLK_RETURN)}, {5}, {5}},
      {"F1 queues 5 once: a keyboard sends its key-down too", {down(SDLK_F1), up(SDLK_F1)}, {5}, {}},
      {"Escape queues 7 once", {down(SDLK_ESCAPE), up(SDLK_ESCAPE)}, {7}, {}},
      {"auto-repeat presses again", {down(SDLK_LEFT), down(SDLK_LEFT), down(SDLK_LEFT)}, {1, 1, 1}, {1}},
      {"typing N: the letter's key does nothing, its text queues 78", {down(SDLK_n, KMOD_LSHIFT), text("N"), up(SDLK_n)}, {78}, {}},
      {"typing n queues 110", {down(SDLK_n), text("n"), up(SDLK_n)}, {110}, {}},
      {"typing 7 queues 55 once, from the key", {down(SDLK_7), text("7")}, {'7'}, {'7'}},
      {"keypad 3 is the phone's 3", {down(SDLK_KP_3), text("3"), up(SDLK_KP_3)}, {'3'}, {}},
      {"Shift+3 typing # queues only 35", {down(SDLK_3, KMOD_LSHIFT), text("#"), up(SDLK_3, KMOD_LSHIFT)}, {35}, {}},
      {"a digit that needs Shift comes from its text", {down(SDLK_AMPERSAND, KMOD_LSHIFT), text("1")}, {'1'}, {}},
      {"a digit let go after Shift went down is no longer held", {down(SDLK_4), text("4"), up(SDLK_4, KMOD_LSHIFT)}, {'4'}, {}},
      {"space comes through its text only", {down(SDLK_SPACE), text(" "), up(SDLK_SPACE)}, {32}, {}},
      {"a character above 127 is a negative code", {text("\xc3\xa9")}, {-23}, {}},
      {"Ctrl+Q reaches the game as nothing", {down(SDLK_q, KMOD_LCTRL), up(SDLK_q, KMOD_LCTRL)}, {}, {}},
      {"Ctrl+A reaches the game as nothing", {down(SDLK_a, KMOD_RCTRL), up(SDLK_a, KMOD_RCTRL)}, {}, {}},
      {"a tap is the action key", {mouse(Step::MouseDown, 300, 200), mouse(Step::MouseUp, 300, 200)}, {5}, {}},
      {"the right button is not the stylus", {mouse(Step::MouseDown, 10, 10, SDL_BUTTON_RIGHT)}, {}, {}},
      {"F11 toggles fullscreen and reaches the game as nothing", {down(SDLK_F11), up(SDLK_F11)}, {}, {}, 1},
      {"Alt+Enter toggles once, its repeats and release deliver nothing",
       {down(SDLK_RETURN, KMOD_LALT), again(SDLK_RETURN, KMOD_LALT), again(SDLK_RETURN, KMOD_LALT),
        up(SDLK_RETURN, KMOD_LALT)}, {}, {}, 1},
      {"Alt let go before Enter: Enter's release is still swallowed",
       {down(SDLK_LALT, KMOD_LALT), down(SDLK_RETURN, KMOD_LALT), up(SDLK_LALT), up(SDLK_RETURN)}, {}, {}, 1},
      {"Alt+keypad Enter toggles too", {down(SDLK_KP_ENTER, KMOD_RALT), up(SDLK_KP_ENTER, KMOD_RALT)}, {}, {}, 1},
      {"Enter held before Alt stays the action key", {down(SDLK_RETURN), again(SDLK_RETURN, KMOD_LALT),
        up(SDLK_RETURN, KMOD_LALT)}, {5, 5}, {}, 0},
      {"Enter after a chord is the action key again",
       {down(SDLK_RETURN, KMOD_LALT), up(SDLK_RETURN, KMOD_LALT), down(SDLK_RETURN), up(SDLK_RETURN)}, {5}, {}, 1},
  };
  for (const InputCase& c : cases) {
    // The game and the router both carry state from one event to the next, so each row gets a new
    // pair and a key left held can't leak into the following row.
    Ref<Viewport> game = make<Viewport>();
    InputRouter router;
    int toggles = 0;
    for (const Step& s : c.steps) {
      // True means that the event was of an input kind, not that the game got a key: Ctrl+Q also
      // returns true, yet queues nothing.
      EXPECT_TRUE(router.deliver(eventFor(s), *game, kPlainLayout)) << c.what;
      // Asking also clears the request. In the Alt+Enter row the press sets it once, so the two
      // repeats and the release that follow find nothing and the count stays 1; a request that
      // lingered would be counted 4 times.
      if (router.takeFullscreenToggle()) toggles++;
    }
    std::vector<int> queued;
    // 0 marks an empty queue, so only 0 ends the loop and negative codes are collected too. The
    // bytes c3 a9 are the character 233, which comes out as 233 - 256 = -23.
    for (int code; (code = game->nextKey()) != 0;) queued.push_back(code);
    std::vector<int> held;
    for (int code = 0; code <= Viewport::kLastHeldKey; code++)
      if (game->isKeyDown(code)) held.push_back(code);
    EXPECT_EQ(queued, c.queued) << c.what;
    EXPECT_EQ(held, c.held) << c.what;
    EXPECT_EQ(toggles, c.toggles) << c.what;
  }
}

TEST(SdlInput, TheTapsPositionIsStoredFirstInGamePixels) {
  Ref<Viewport> game = make<Viewport>();
  InputRouter router;
  router.deliver(eventFor(mouse(Step::MouseDown, 300, 200)), *game, kPlainLayout);
  // Window and drawable are the same size here, so only the scale of 2 counts: 300 / 2 = 150 and
  // 200 / 2 = 100.
  EXPECT_EQ(game->stylusX.load(), 150);
  EXPECT_EQ(game->stylusY.load(), 100);
  EXPECT_TRUE(game->isKeyDown(kKeyAction));
  // A hi-DPI window of 400 x 300 coordinates over 800 x 600 pixels, at scale 2.
  router.deliver(eventFor(mouse(Step::MouseUp, 91, 45)), *game, WindowLayout{2, 400, 300, 800, 600});
  // The drawable has two pixels for each window coordinate and the scale halves them again: 91 *
  // 800 / 400 / 2 = 91 and 45 * 600 / 300 / 2 = 45. The release moves the stylus as well as
  // letting go of the action key.
  EXPECT_EQ(game->stylusX.load(), 91);
  EXPECT_EQ(game->stylusY.load(), 45);
  EXPECT_FALSE(game->isKeyDown(kKeyAction));
  router.deliver(eventFor(mouse(Step::MouseDown, 301, 7)), *game, WindowLayout{1, 480, 640, 480, 640});
  // At scale 1 with equal sizes the position passes through unchanged, odd values included.
  EXPECT_EQ(game->stylusX.load(), 301);
  EXPECT_EQ(game->stylusY.load(), 7);
}

TEST(SdlInput, OtherEventsAreNotInput) {
  Ref<Viewport> game = make<Viewport>();
  InputRouter router;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  EXPECT_FALSE(router.deliver(e, *game, kPlainLayout));
  e.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(router.deliver(e, *game, kPlainLayout));
  // The refused events must leave no key behind either; 0 is what an empty queue gives.
  EXPECT_EQ(game->nextKey(), 0);
}

}  // namespace
