// key_mapping.h -- turns desktop keys and the chord rules into the game's key codes.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "runtime/keys.h"

// Ctrl+Q and Ctrl+A reach the game as nothing: on the handheld they were
// accelerator chords that the window swallowed.
bool isSwallowedChord(SDL_Keycode key, uint16_t mod);

// The game code of a key event (down or up alike), 0 for keys that are not
// mapped here: those arrive, if at all, as typed text. Digits and keypad
// digits give '0'-'9' (the numeric keypad doubles as the phone keypad). A
// digit-row key with Shift gives 0: it types another character ('#' is
// Shift+3 on many keyboards), which comes as text, and the game must not
// see the digit as well.
int keyCode(SDL_Keycode key, uint16_t mod);

// F11, and Alt with Enter or keypad Enter, switch the window between
// fullscreen and windowed; the game sees neither (Enter here is not the
// action key).
bool isFullscreenChord(SDL_Keycode key, uint16_t mod);
