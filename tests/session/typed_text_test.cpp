// typed_text_test.cpp -- typed text split into the game's key codes.
#include "session/typed_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TextCase {
  const char* text;
  bool ctrlHeld;
  int keyDigit;
  std::vector<int> codes;
};

TEST(TypedText, GivesSignedCharacterCodes) {
  const TextCase cases[] = {
      {"N", false, 0, {78}},
      {"n", false, 0, {110}},
      {" ", false, 0, {32}},
      {"*#", false, 0, {42, 35}},
      {"7", false, '7', {}},       // its key-down already pressed it
      {"7", false, 0, {'7'}},      // a digit no key event delivered (Shift+& on some keyboards)
      {"77", false, '7', {'7'}},   // only the one character that key typed is dropped
      {"3", false, '7', {'3'}},
      {"a1b", false, 0, {97, '1', 98}},
      {"\r", false, 0, {}},
      {"\x1b", false, 0, {}},
      {"\xc3\xa9", false, 0, {-23}},      // U+00E9: code 0xE9, negative as a signed byte
      {"\xe2\x82\xac", false, 0, {-84}},  // U+20AC: low 8 bits 0xAC
      {"\xc3", false, 0, {-61}},          // a broken sequence is taken byte by byte
      {"q", true, 0, {}},
      {"w", true, 0, {119}},
  };
  for (const TextCase& c : cases) {
    int codes[8] = {};
    int n = textCodes(c.text, c.ctrlHeld, c.keyDigit, codes, 8);
    EXPECT_EQ(std::vector<int>(codes, codes + n), c.codes) << "text '" << c.text << "' after key digit " << c.keyDigit;
  }
}

TEST(TypedText, TextStopsAtTheCodeLimit) {
  int codes[2] = {};
  EXPECT_EQ(textCodes("abcdef", false, 0, codes, 2), 2);
  EXPECT_EQ(codes[1], 'b');
}

}  // namespace
