// sdl_input.h -- the window thread's input entry: one SDL event in, key presses, releases and stylus taps out to the game.
#pragma once

#include <SDL.h>

class Viewport;

// The window thread's input translation. Keys press on key-down (auto-repeat
// presses again) and release on key-up; typed characters press and release
// at once; the left mouse button is the stylus: the position (divided by the
// scale) is stored before the action key so the game finds the tap's
// position with it.
class InputRouter {
 public:
  // Returns false for events that are not input.
  bool deliver(const SDL_Event& event, Viewport& game, int scale);

 private:
  // The digit the last key-down pressed; its text event must not type it again.
  int keyDigit_ = 0;
};
