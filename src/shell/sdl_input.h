// sdl_input.h -- the window thread's input entry: one SDL event in, key presses, releases and stylus taps out to the game.
#pragma once

#include <SDL.h>

class Viewport;

// Window thread. Keys press on key-down (auto-repeat presses again) and
// release on key-up; typed characters press and release at once; the left
// mouse button is the stylus: the position (divided by the scale) is stored
// before the action key so the game finds the tap's position with it.
// Returns false for events that are not input.
bool deliverInput(const SDL_Event& event, Viewport& game, int scale);
