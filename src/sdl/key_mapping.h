// key_mapping.h -- turns desktop keys, typed text and the mouse chord rules into the game's key codes.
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

// Splits typed UTF-8 text into the codes to press and release at once, each
// a character's low 8 bits as a signed 8-bit value. Enter and Escape are left
// out (their key events deliver them), and so is the digit keyDigit, which
// the key event of this very text already pressed (0 for none). Any other
// digit is typed text: on keyboards whose digits need Shift, no key event
// delivers it. Writes at most maxCodes codes and returns how many it wrote.
int textCodes(const char* utf8, uint16_t mod, int keyDigit, int* codes, int maxCodes);

// F11, and Alt with Enter or keypad Enter, switch the window between
// fullscreen and windowed; the game sees neither (Enter here is not the
// action key).
bool isFullscreenChord(SDL_Keycode key, uint16_t mod);
