// typed_text.h -- typed UTF-8 text as the game's key codes, on every backend.
#pragma once

// Splits typed UTF-8 text into the codes to press and release at once, each
// a character's low 8 bits as a signed 8-bit value. Enter and Escape are left
// out (their key events deliver them), and so is the digit keyDigit, which
// the key event of this very text already pressed (0 for none). Any other
// digit is typed text: on keyboards whose digits need Shift, no key event
// delivers it. With Ctrl held, the letters of the swallowed chords (Ctrl+Q,
// Ctrl+A) are left out too. Writes at most maxCodes codes and returns how
// many it wrote.
int textCodes(const char* utf8, bool ctrlHeld, int keyDigit, int* codes, int maxCodes);
