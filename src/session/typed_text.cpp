// typed_text.cpp -- typed text split into key codes, a UTF-8 character at a time.
#include "session/typed_text.h"

#include <cstdint>

namespace {

// Decodes one UTF-8 sequence starting at s; returns its length (at least 1,
// so a broken byte is skipped rather than looped on) and the code point.
int decodeUtf8(const unsigned char* s, uint32_t* codePoint) {
  unsigned char lead = s[0];
  int length = 1;
  uint32_t value = lead;
  if (lead >= 0xf0) {
    length = 4;
    value = lead & 0x07;
  } else if (lead >= 0xe0) {
    length = 3;
    value = lead & 0x0f;
  } else if (lead >= 0xc0) {
    length = 2;
    value = lead & 0x1f;
  }
  for (int i = 1; i < length; i++) {
    if ((s[i] & 0xc0) != 0x80) {  // truncated sequence: take the lead byte alone
      *codePoint = lead;
      return 1;
    }
    value = (value << 6) | (s[i] & 0x3f);
  }
  *codePoint = value;
  return length;
}

}  // namespace

int textCodes(const char* utf8, bool ctrlHeld, int keyDigit, int* codes, int maxCodes) {
  int count = 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s && count < maxCodes) {
    uint32_t codePoint = 0;
    s += decodeUtf8(s, &codePoint);
    if (codePoint == '\r' || codePoint == 27) continue;
    if (keyDigit != 0 && codePoint == static_cast<uint32_t>(keyDigit)) {
      keyDigit = 0;  // only the one character that key typed
      continue;
    }
    // Some input methods still type the letter of a swallowed chord.
    if (ctrlHeld && (codePoint == 'q' || codePoint == 'Q' || codePoint == 'a' || codePoint == 'A')) continue;
    codes[count++] = static_cast<int8_t>(codePoint & 0xff);
  }
  return count;
}
