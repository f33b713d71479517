// key_mapping.cpp -- the desktop keyboard's translation table into game key codes.
#include "shell/key_mapping.h"

namespace {

bool ctrlHeld(uint16_t mod) { return (mod & KMOD_CTRL) != 0; }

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

bool isSwallowedChord(SDL_Keycode key, uint16_t mod) {
  return ctrlHeld(mod) && (key == SDLK_q || key == SDLK_a);
}

bool isFullscreenChord(SDL_Keycode key, uint16_t mod) {
  if (key == SDLK_F11) return true;
  return (mod & KMOD_ALT) != 0 && (key == SDLK_RETURN || key == SDLK_KP_ENTER);
}

int keyCode(SDL_Keycode key, uint16_t mod) {
  if (isSwallowedChord(key, mod)) return 0;
  switch (key) {
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_F1: return kKeyAction;
    case SDLK_F2: return kKeySecondSoft;
    case SDLK_ESCAPE: return kKeyBack;
    case SDLK_KP_0: return '0';
    default: break;
  }
  if (key >= SDLK_0 && key <= SDLK_9) return (mod & KMOD_SHIFT) ? 0 : '0' + (key - SDLK_0);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return '1' + (key - SDLK_KP_1);
  return 0;
}

int textCodes(const char* utf8, uint16_t mod, int keyDigit, int* codes, int maxCodes) {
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
    if (ctrlHeld(mod) && (codePoint == 'q' || codePoint == 'Q' || codePoint == 'a' || codePoint == 'A')) continue;
    codes[count++] = static_cast<int8_t>(codePoint & 0xff);
  }
  return count;
}
