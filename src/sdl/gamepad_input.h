// gamepad_input.h -- game controllers on the window thread: hot-plugged pads whose buttons and left sticks reach the game as keys.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "sdl/stick_repeat.h"

class Viewport;

// Delivers through the viewport's keyPressed/keyReleased, like the keyboard.
// Pads are opened as they are plugged in (SDL announces those present at
// start the same way) and closed when pulled out. All pads act as one: a
// code is released only when no button or stick of any pad holds it any
// more, so a direction held on two pads is let go when both let go.
// Everything here runs on the window thread.
class GamepadInput {
 public:
  GamepadInput() = default;
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;
  ~GamepadInput() { close(); }

  // A controller event in: device added or removed, button, axis. False for
  // every other event. nowMs times the stick's repeats.
  bool deliver(const SDL_Event& event, Viewport& game, int64_t nowMs);
  // Presses again the stick directions whose repeat fell due by nowMs. The
  // window loop calls it whenever it wakes.
  void repeat(Viewport& game, int64_t nowMs);
  // How long the window loop may wait before the next repeat: -1 while no
  // stick is held.
  int64_t msUntilRepeat(int64_t nowMs) const;
  // Closes every controller; before SDL shuts down, which frees them itself.
  void close();

  int padCount() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;  // null for a pad whose events came without its announcement
    uint32_t buttonsDown = 0;                  // bit n: SDL button n is down
    int stickX = 0;
    int stickY = 0;
    StickRepeat stick;
  };

  Pad* find(SDL_JoystickID id);
  Pad& findOrAdd(SDL_JoystickID id);
  void added(int deviceIndex);
  void removed(SDL_JoystickID id, Viewport& game);
  void button(SDL_JoystickID id, int button, bool down, Viewport& game);
  void axis(SDL_JoystickID id, int axis, int value, Viewport& game, int64_t nowMs);
  // True while some button or stick of any pad holds code.
  bool held(int code) const;
  // Releases code unless another button or pad still holds it.
  void letGo(int code, Viewport& game) const;

  std::vector<Pad> pads_;
};
