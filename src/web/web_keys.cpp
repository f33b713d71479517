// web_keys.cpp -- the key names of the browser mapped onto the game's codes.
#include "web/web_keys.h"

#include <cstring>

namespace {

struct NamedKey {
  const char* key;
  int32_t code;
};

// "Left" and friends are the names older browsers gave.
constexpr NamedKey kNamedKeys[] = {
    {"ArrowLeft", kKeyLeft}, {"Left", kKeyLeft},   {"ArrowRight", kKeyRight}, {"Right", kKeyRight},
    {"ArrowUp", kKeyUp},     {"Up", kKeyUp},       {"ArrowDown", kKeyDown},   {"Down", kKeyDown},
    {"Enter", kKeyAction},   {"F1", kKeyAction},   {"F2", kKeySecondSoft},    {"Escape", kKeyBack},
    {"Esc", kKeyBack},
};

bool same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The code point of a key value that is exactly one character, else -1.
int32_t singleCharacter(const char* key) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(key);
  if (!s || !s[0]) return -1;
  unsigned char lead = s[0];
  int length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
  if (length == 0) return -1;
  int32_t value = length == 1 ? lead : length == 2 ? (lead & 0x1f) : length == 3 ? (lead & 0x0f) : (lead & 0x07);
  for (int i = 1; i < length; i++) {
    if ((s[i] & 0xc0) != 0x80) return -1;
    value = (value << 6) | (s[i] & 0x3f);
  }
  return s[length] == 0 ? value : -1;
}

}  // namespace

WebKey webKey(const char* key, const char* code, bool ctrl, bool alt, bool meta) {
  WebKey result;
  if (!key) key = "";
  if (!code) code = "";
  if (same(key, "F11") || (alt && same(key, "Enter"))) {
    result.kind = WebKey::Fullscreen;
    return result;
  }
  int32_t character = singleCharacter(key);
  if (ctrl && (character == 'q' || character == 'Q' || character == 'a' || character == 'A')) {
    result.kind = WebKey::Swallowed;
    return result;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (same(key, named.key)) {
      result.kind = WebKey::Key;
      result.code = named.code;
      return result;
    }
  }
  // The keypad's digits count whether Num Lock gives digits or not.
  if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' && code[7] == 0) {
    result.kind = WebKey::Key;
    result.code = code[6];
    return result;
  }
  if (ctrl || meta || character < 0) return result;
  if (character >= '0' && character <= '9') {
    result.kind = WebKey::Key;
  } else {
    result.kind = WebKey::Typed;
  }
  result.code = static_cast<int8_t>(character & 0xff);
  return result;
}
