// web_keys.h -- the browser's key events turned into the game's key codes, by the desktop's table.
#pragma once

#include <cstdint>

#include "runtime/keys.h"

// What one key event does. The page calls this for every key-down and
// key-up the document sees, with the event's `key` and `code` strings.
struct WebKey {
  enum Kind {
    Ignored,     // not the game's: the browser keeps it (Tab, Ctrl+R, ...)
    Key,         // a game key: pressed on key-down (auto-repeats again), released on key-up
    Typed,       // a typed character: pressed and released at once on key-down
    Swallowed,   // Ctrl+Q, Ctrl+A: taken from the browser, given to nobody
    Fullscreen,  // F11, Alt+Enter: the page goes fullscreen or back; the game sees neither
  };
  Kind kind = Ignored;
  int32_t code = 0;  // the game code for Key and Typed
};

// `key` is the event's key value ("ArrowLeft", "Enter", "a", "#"), `code`
// its physical key ("Numpad7", "KeyA"); either may be empty. The digit keys
// and the keypad's digits are keys of their own (down, then up), as on the
// phone keypad; any other single character is typed text, as its low 8 bits
// taken as a signed 8-bit value. With Ctrl or Meta held nothing is typed:
// those chords are the browser's.
WebKey webKey(const char* key, const char* code, bool ctrl, bool alt, bool meta);
