// gamepad_test.cpp -- controller buttons and the stick as the game's keys: the table, the stick's timing, several pads, and SDL's virtual controller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/viewport.h"
#include "runtime/keys.h"
#include "runtime/object.h"
#include "sdl/gamepad_input.h"
#include "sdl/gamepad_mapping.h"
#include "sdl/stick_repeat.h"

namespace {

// What the game took from its queue, and what it still holds.
struct Seen {
  std::vector<int> queued;
  std::vector<int> held;
};

Seen drain(Viewport& game) {
  Seen seen;
  for (int code; (code = game.nextKey()) != 0;) seen.queued.push_back(code);
  for (int code = 0; code <= Viewport::kLastHeldKey; code++)
    if (game.isKeyDown(code)) seen.held.push_back(code);
  return seen;
}

TEST(GamepadMapping, ButtonsGiveTheirGameCodes) {
  const struct {
    SDL_GameControllerButton button;
    int code;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 3},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 4},
      {SDL_CONTROLLER_BUTTON_A, 5},            {SDL_CONTROLLER_BUTTON_B, 7},
      {SDL_CONTROLLER_BUTTON_X, 6},            {SDL_CONTROLLER_BUTTON_Y, '7'},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, '1'}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, '1'},
      {SDL_CONTROLLER_BUTTON_START, '9'},      {SDL_CONTROLLER_BUTTON_BACK, 0},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0},        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0},   {SDL_CONTROLLER_BUTTON_MISC1, 0},
      {SDL_CONTROLLER_BUTTON_INVALID, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gamepadButtonCode(c.button), c.code) << SDL_GameControllerGetStringForButton(c.button);
}

TEST(GamepadMapping, StickDirectionHasADeadZoneAndOneAxis) {
  const struct {
    int x, y, direction;
  } cases[] = {
      {0, 0, 0},          {8000, 0, 0},       {-8000, 8000, 0},  {8001, 0, 2},      {-8001, 0, 1},
      {0, -8001, 3},      {0, 8001, 4},       {-32768, 0, 1},    {32767, 0, 2},     {0, -32768, 3},
      {20000, -19999, 2}, {19999, -20000, 3}, {-20000, 20000, 1}, {100, 9000, 4},    {-32768, -32768, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(stickDirection(c.x, c.y), c.direction) << "(" << c.x << ", " << c.y << ")";
}

// One step of a stick's timeline: at a time, move to a direction (or, with
// direction -1, just ask for a repeat), and what comes out.
struct StickStep {
  int64_t ms;
  int direction;  // -1: only repeat(ms)
  int released, pressed;
};

TEST(StickRepeat, PressThenRepeatsWhileHeldThenRelease) {
  const StickStep steps[] = {
      {0, -1, 0, 0},      // nothing held: nothing repeats
      {1000, 1, 0, 1},    // left pressed
      {1000, 1, 0, 0},    // the same direction again: no news
      {1399, -1, 0, 0},   // not yet: the delay is 400 ms
      {1400, -1, 0, 1},   // first repeat
      {1400, -1, 0, 0},   // once per due time
      {1499, -1, 0, 0},
      {1500, -1, 0, 1},   // then every 100 ms
      {1850, -1, 0, 1},   // woken late: one repeat, not three
      {1949, -1, 0, 0},
      {1950, -1, 0, 1},
      {2000, 3, 1, 3},    // straight to up: left let go, up pressed, the delay starts again
      {2399, -1, 0, 0},
      {2400, -1, 0, 3},
      {2450, 0, 3, 0},    // back in the dead zone
      {5000, -1, 0, 0},
  };
  StickRepeat stick;
  for (const StickStep& s : steps) {
    int released = 0, pressed = 0;
    if (s.direction >= 0) {
      StickRepeat::Change change = stick.move(s.direction, s.ms);
      released = change.released;
      pressed = change.pressed;
    } else {
      pressed = stick.repeat(s.ms);
    }
    EXPECT_EQ(released, s.released) << "at " << s.ms << " ms";
    EXPECT_EQ(pressed, s.pressed) << "at " << s.ms << " ms";
  }
  EXPECT_EQ(stick.nextRepeatMs(), -1);
}

SDL_Event buttonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event axisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(value);
  return e;
}

SDL_Event removedEvent(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}

class Gamepads : public ::testing::Test {
 protected:
  void send(const SDL_Event& e, int64_t ms = 0) { EXPECT_TRUE(pads.deliver(e, *game, ms)); }
  Ref<Viewport> game = make<Viewport>();
  GamepadInput pads;
};

TEST_F(Gamepads, ButtonsPressOnDownAndReleaseOnUp) {
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_A, true));
  Seen seen = drain(*game);
  EXPECT_EQ(seen.queued, std::vector<int>{5});
  EXPECT_EQ(seen.held, std::vector<int>{5});
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_A, true));  // a repeated report is no new press
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_A, false));
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_START, true));
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_START, false));
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_GUIDE, true));
  seen = drain(*game);
  EXPECT_EQ(seen.queued, std::vector<int>{'9'});
  EXPECT_TRUE(seen.held.empty());
}

TEST_F(Gamepads, SeveralPadsActAsOne) {
  // Left held on pad 1's D-pad and pad 2's stick: let go only when both are.
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  send(axisEvent(2, SDL_CONTROLLER_AXIS_LEFTX, -30000));
  EXPECT_EQ(drain(*game).queued, (std::vector<int>{1, 1}));
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
  EXPECT_TRUE(game->isKeyDown(kKeyLeft)) << "pad 2 still holds left";
  send(axisEvent(2, SDL_CONTROLLER_AXIS_LEFTX, -2000));
  EXPECT_FALSE(game->isKeyDown(kKeyLeft));
  // Both shoulders give '1': the club list stays held until the second is let go.
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false));
  EXPECT_TRUE(game->isKeyDown(kKeyClubList));
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false));
  EXPECT_FALSE(game->isKeyDown(kKeyClubList));
  EXPECT_EQ(drain(*game).queued, (std::vector<int>{'1', '1'}));
}

TEST_F(Gamepads, APadPulledOutLetsGoOfWhatOnlyItHeld) {
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_B, true));
  send(buttonEvent(1, SDL_CONTROLLER_BUTTON_X, true));
  send(axisEvent(1, SDL_CONTROLLER_AXIS_LEFTY, 30000));
  send(buttonEvent(2, SDL_CONTROLLER_BUTTON_X, true));
  EXPECT_EQ(pads.padCount(), 2);
  send(removedEvent(1));
  EXPECT_EQ(pads.padCount(), 1);
  Seen seen = drain(*game);
  EXPECT_EQ(seen.held, std::vector<int>{6}) << "pad 2 still holds X; B and the stick's down went with pad 1";
  EXPECT_EQ(pads.msUntilRepeat(0), -1) << "no stick left to repeat";
  send(removedEvent(7));  // a pad never seen
  EXPECT_EQ(pads.padCount(), 1);
}

TEST_F(Gamepads, TheStickRepeatsOnTheWindowLoopsClock) {
  send(axisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, 20000), 100);
  EXPECT_EQ(pads.msUntilRepeat(100), StickRepeat::kDelayMs);
  EXPECT_EQ(pads.msUntilRepeat(450), 50);
  pads.repeat(*game, 499);
  pads.repeat(*game, 500);
  EXPECT_EQ(pads.msUntilRepeat(500), StickRepeat::kIntervalMs);
  EXPECT_EQ(pads.msUntilRepeat(700), 0) << "overdue waits not at all";
  pads.repeat(*game, 600);
  // The other axis taking over turns the direction: right let go, down pressed.
  send(axisEvent(3, SDL_CONTROLLER_AXIS_LEFTY, 25000), 650);
  Seen seen = drain(*game);
  EXPECT_EQ(seen.queued, (std::vector<int>{2, 2, 2, 4}));
  EXPECT_EQ(seen.held, std::vector<int>{4});
  // Other axes and other events are not the stick's business.
  send(axisEvent(3, SDL_CONTROLLER_AXIS_RIGHTX, -32768), 700);
  send(axisEvent(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), 700);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(pads.deliver(key, *game, 700));
  EXPECT_TRUE(drain(*game).queued.empty());
}

// SDL's virtual controller under the dummy video driver: the real event path
// from a plugged-in pad to the game's keys.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no controller support: " << SDL_GetError();
    started = true;
  }
  void TearDown() override {
    pads.close();
    if (started) SDL_Quit();
  }
  // Delivers every pending controller event; returns how many there were.
  int pump() {
    int n = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (pads.deliver(e, *game, SDL_GetTicks64())) n++;
    return n;
  }
  bool started = false;
  Ref<Viewport> game = make<Viewport>();
  GamepadInput pads;
};

TEST_F(VirtualPad, PluggedInPressedAndPulledOut) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Tolvane test pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  pump();
  ASSERT_EQ(pads.padCount(), 1) << "the plugged-in pad was not opened";
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr);

  ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0) << SDL_GetError();
  ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED), 0);
  pump();
  Seen seen = drain(*game);
  EXPECT_EQ(seen.queued, (std::vector<int>{5, 4})) << "A, then the D-pad's down";
  EXPECT_EQ(seen.held, (std::vector<int>{4, 5}));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  pump();
  seen = drain(*game);
  EXPECT_EQ(seen.queued, std::vector<int>{1}) << "the stick pushed left";
  EXPECT_EQ(seen.held, (std::vector<int>{1, 4}));

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  pump();
  EXPECT_EQ(pads.padCount(), 0) << "the pulled-out pad is still open";
  EXPECT_TRUE(drain(*game).held.empty()) << "what the pad held went with it";
}

}  // namespace
