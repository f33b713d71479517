// sdl_input_test.cpp -- SDL key, text and mouse events as the game's viewport receives them.
#include "shell/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/viewport.h"
#include "runtime/object.h"

namespace {

// Checks how SDL events turn into the key codes and stylus position a viewport hands to the game.
// The tests describe input as short scripts of steps, turn each into an SDL event and pass it
// through a router to a viewport, together with the scale that mouse coordinates are divided by.
// They then read back the viewport's key queue, held keys and stylus position. Order matters
// within a script, because a digit's key-down and the text event after it must together queue one
// code.
struct Step {
  enum Kind { Down, Up, Text, MouseDown, MouseUp } kind;
  SDL_Keycode key = SDLK_UNKNOWN;
  uint16_t mod = 0;
  const char* text = "";
  int x = 0, y = 0;
  Uint8 button = SDL_BUTTON_LEFT;
};

// The event starts zeroed and gets only the fields its kind uses, so a step's other fields have no
// effect.
SDL_Event eventFor(const Step& s) {
  SDL_Event e{};
  switch (s.kind) {
    case Step::Down:
    case Step::Up:
      e.type = s.kind == Step::Down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = s.key;
      e.key.keysym.mod = s.mod;
      break;
    case Step::Text:
      e.type = SDL_TEXTINPUT;
      // The copy is cut to the event's fixed array and always ends in a zero byte.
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

// These helpers fill Step by position, so reordering its fields would change what they build;
// fields left out keep their defaults.
Step down(SDL_Keycode k, uint16_t mod = 0) { return Step{Step::Down, k, mod}; }
Step up(SDL_Keycode k, uint16_t mod = 0) { return Step{Step::Up, k, mod}; }
Step text(const char* t) { return Step{Step::Text, SDLK_UNKNOWN, 0, t}; }
Step mouse(Step::Kind kind, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  return Step{kind, SDLK_UNKNOWN, 0, "", x, y, button};
}

struct InputCase {
  const char* what;
  std::vector<Step> steps;
  std::vector<int> queued;  // what the game takes from its queue afterwards
  // Listed in ascending order, since the test probes the codes upwards from 0.
  std::vector<int> held;    // codes still held afterwards
};

TEST(SdlInput, EventsBecomeTheGamesKeys) {
  // Codes are worked out per case: the UTF-8 bytes c3 a9 are character 233, which as a signed byte
  // is 233 - 256 = -23.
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
  };
  for (const InputCase& c : cases) {
    // A new viewport and router for each case keep held keys and queued codes from leaking into
    // the next.
    Ref<Viewport> game = make<Viewport>();
    InputRouter router;
    // Delivery must report true even where nothing is queued, as with Ctrl+Q or the right button.
    for (const Step& s : c.steps) EXPECT_TRUE(router.deliver(eventFor(s), *game, 2)) << c.what;
    std::vector<int> queued;
    // A 0 means the queue is empty; negative codes are real keys and keep the loop going.
    for (int code; (code = game->nextKey()) != 0;) queued.push_back(code);
    std::vector<int> held;
    for (int code = 0; code <= Viewport::kLastHeldKey; code++)
      if (game->isKeyDown(code)) held.push_back(code);
    EXPECT_EQ(queued, c.queued) << c.what;
    EXPECT_EQ(held, c.held) << c.what;
  }
}

TEST(SdlInput, TheTapsPositionIsStoredFirstAndDividedByTheScale) {
  Ref<Viewport> game = make<Viewport>();
  InputRouter router;
  router.deliver(eventFor(mouse(Step::MouseDown, 300, 200)), *game, 2);
  EXPECT_EQ(game->stylusX.load(), 150);
  EXPECT_EQ(game->stylusY.load(), 100);
  EXPECT_TRUE(game->isKeyDown(5));
  // A release moves the stylus too, using the scale given with that call: 91 / 3 drops its
  // remainder and gives 30.
  router.deliver(eventFor(mouse(Step::MouseUp, 91, 45)), *game, 3);
  EXPECT_EQ(game->stylusX.load(), 30);
  EXPECT_EQ(game->stylusY.load(), 15);
  EXPECT_FALSE(game->isKeyDown(5));
  router.deliver(eventFor(mouse(Step::MouseDown, 301, 7)), *game, 1);
  EXPECT_EQ(game->stylusX.load(), 301);
  EXPECT_EQ(game->stylusY.load(), 7);
}

// Motion and window events return false and leave the queue empty, unlike a handled event that
// merely yields no key.
TEST(SdlInput, OtherEventsAreNotInput) {
  Ref<Viewport> game = make<Viewport>();
  InputRouter router;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  EXPECT_FALSE(router.deliver(e, *game, 2));
  e.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(router.deliver(e, *game, 2));
  EXPECT_EQ(game->nextKey(), 0);
}

}  // namespace
