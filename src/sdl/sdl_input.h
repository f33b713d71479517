// sdl_input.h -- the window thread's input entry: one SDL event in, key presses, releases and stylus taps out to the game.
#pragma once

#include <SDL.h>

#include "session/window_layout.h"

class Viewport;

// The window thread's input translation. Keys press on key-down (auto-repeat
// presses again) and release on key-up; typed characters press and release
// at once; the left mouse button is the stylus: the position (in game
// pixels, through the layout) is stored before the action key so the game
// finds the tap's position with it. The fullscreen chords (F11, Alt+Enter)
// reach the game as nothing: they are remembered for the shell to act on.
class InputRouter {
 public:
  // Returns false for events that are not input.
  bool deliver(const SDL_Event& event, Viewport& game, const WindowLayout& layout);

  // True once after a fullscreen chord went down (not for its auto-repeats).
  bool takeFullscreenToggle();

 private:
  // The digit the last key-down pressed; its text event must not type it again.
  int keyDigit_ = 0;
  // The key of the fullscreen chord still down: its key-up is swallowed too,
  // even when Alt was let go first, so the game never sees Enter's release.
  SDL_Keycode chordKey_ = SDLK_UNKNOWN;
  bool fullscreenToggle_ = false;
};
