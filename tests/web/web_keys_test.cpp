// web_keys_test.cpp -- the browser's key events through the desktop's key table: named keys, digits, typed text, chords.
#include <gtest/gtest.h>

#include "web/web_keys.h"

namespace {

struct KeyCase {
  const char* key;
  const char* code;
  bool ctrl, alt, meta;
  WebKey::Kind kind;
  int32_t gameCode;
};

TEST(WebKeys, EachKeyEventGivesTheDesktopsCode) {
  const KeyCase cases[] = {
      {"ArrowLeft", "ArrowLeft", false, false, false, WebKey::Key, kKeyLeft},
      {"ArrowRight", "ArrowRight", false, false, false, WebKey::Key, kKeyRight},
      {"ArrowUp", "ArrowUp", false, false, false, WebKey::Key, kKeyUp},
      {"Down", "", false, false, false, WebKey::Key, kKeyDown},  // an older browser's name
      {"Enter", "NumpadEnter", false, false, false, WebKey::Key, kKeyAction},
      {"F1", "F1", false, false, false, WebKey::Key, kKeyAction},
      {"F2", "F2", false, false, false, WebKey::Key, kKeySecondSoft},
      {"Escape", "Escape", false, false, false, WebKey::Key, kKeyBack},
      // Digits are keys of their own, on the row and on the keypad, Num Lock or not.
      {"7", "Digit7", false, false, false, WebKey::Key, '7'},
      {"0", "Numpad0", false, false, false, WebKey::Key, '0'},
      {"Home", "Numpad7", false, false, false, WebKey::Key, '7'},
      // Anything else that types one character is typed text, its low 8 bits signed.
      {"n", "KeyN", false, false, false, WebKey::Typed, 'n'},
      {"N", "KeyN", false, false, false, WebKey::Typed, 'N'},
      {" ", "Space", false, false, false, WebKey::Typed, ' '},
      {"#", "Digit3", false, false, false, WebKey::Typed, '#'},  // Shift+3: the character, not the digit
      {"\xc3\xa9", "KeyE", false, false, false, WebKey::Typed, -23},  // U+00E9
      {"\xe2\x82\xac", "KeyE", false, false, false, WebKey::Typed, -84},  // U+20AC: only its low 8 bits
      // Chords: swallowed as on the handheld, fullscreen for the page, the browser's own.
      {"q", "KeyQ", true, false, false, WebKey::Swallowed, 0},
      {"A", "KeyA", true, false, false, WebKey::Swallowed, 0},
      {"F11", "F11", false, false, false, WebKey::Fullscreen, 0},
      {"Enter", "Enter", false, true, false, WebKey::Fullscreen, 0},
      {"c", "KeyC", true, false, false, WebKey::Ignored, 0},
      {"r", "KeyR", false, false, true, WebKey::Ignored, 0},
      // Not the game's at all.
      {"Tab", "Tab", false, false, false, WebKey::Ignored, 0},
      {"Shift", "ShiftLeft", false, false, false, WebKey::Ignored, 0},
      {"", "", false, false, false, WebKey::Ignored, 0},
      {"ab", "", false, false, false, WebKey::Ignored, 0},
      {"\xc3", "", false, false, false, WebKey::Ignored, 0},  // a broken UTF-8 sequence
      {"7", "Numpad", false, false, false, WebKey::Key, '7'},  // no digit after "Numpad": the key value decides
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string("key '") + c.key + "' code '" + c.code + "'");
    WebKey k = webKey(c.key, c.code, c.ctrl, c.alt, c.meta);
    EXPECT_EQ(k.kind, c.kind);
    EXPECT_EQ(k.code, c.gameCode);
  }
}

TEST(WebKeys, MissingStringsAreNoKey) {
  WebKey k = webKey(nullptr, nullptr, false, false, false);
  EXPECT_EQ(k.kind, WebKey::Ignored);
  EXPECT_EQ(webKey("Enter", nullptr, false, false, false).code, kKeyAction);
}

}  // namespace
