// key_mapping_test.cpp -- the desktop keyboard's translation into game key codes.
#include "sdl/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct KeyCase {
  SDL_Keycode key;
  uint16_t mod;
  int code;
};

TEST(KeyMapping, KeysGiveTheirGameCodes) {
  const KeyCase cases[] = {
      {SDLK_LEFT, 0, 1},        {SDLK_RIGHT, 0, 2},      {SDLK_UP, 0, 3},         {SDLK_DOWN, 0, 4},
      {SDLK_RETURN, 0, 5},      {SDLK_KP_ENTER, 0, 5},   {SDLK_F1, 0, 5},         {SDLK_F2, 0, 6},
      {SDLK_ESCAPE, 0, 7},      {SDLK_0, 0, '0'},        {SDLK_7, 0, '7'},        {SDLK_9, 0, '9'},
      {SDLK_KP_0, 0, '0'},      {SDLK_KP_1, 0, '1'},     {SDLK_KP_5, 0, '5'},     {SDLK_KP_9, 0, '9'},
      // A shifted digit types another character, which comes as text.
      {SDLK_7, KMOD_LSHIFT, 0},  {SDLK_3, KMOD_RSHIFT, 0},  {SDLK_KP_3, KMOD_LSHIFT, '3'},
      // Keys that arrive as typed text instead, or not at all.
      {SDLK_SPACE, 0, 0},       {SDLK_n, 0, 0},          {SDLK_KP_MULTIPLY, 0, 0}, {SDLK_F3, 0, 0},
      {SDLK_LSHIFT, 0, 0},      {SDLK_BACKSPACE, 0, 0},
      // Swallowed chords, and the same letters without Ctrl.
      {SDLK_q, KMOD_LCTRL, 0},  {SDLK_a, KMOD_RCTRL, 0}, {SDLK_q, 0, 0},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(keyCode(c.key, c.mod), c.code) << "key " << SDL_GetKeyName(c.key) << " mod " << c.mod;
}

TEST(KeyMapping, OnlyCtrlQAndCtrlAAreSwallowed) {
  EXPECT_TRUE(isSwallowedChord(SDLK_q, KMOD_LCTRL));
  EXPECT_TRUE(isSwallowedChord(SDLK_a, KMOD_RCTRL | KMOD_LSHIFT));
  EXPECT_FALSE(isSwallowedChord(SDLK_q, 0));
  EXPECT_FALSE(isSwallowedChord(SDLK_w, KMOD_LCTRL));
  EXPECT_FALSE(isSwallowedChord(SDLK_RETURN, KMOD_LCTRL));
}

TEST(KeyMapping, FullscreenChords) {
  const KeyCase cases[] = {
      {SDLK_F11, 0, 1},           {SDLK_F11, KMOD_LSHIFT, 1},    {SDLK_RETURN, KMOD_LALT, 1},
      {SDLK_RETURN, KMOD_RALT, 1}, {SDLK_KP_ENTER, KMOD_LALT, 1}, {SDLK_RETURN, 0, 0},
      {SDLK_RETURN, KMOD_LCTRL, 0}, {SDLK_F10, 0, 0},            {SDLK_a, KMOD_LALT, 0},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(isFullscreenChord(c.key, c.mod), c.code == 1) << "key " << c.key << " mod " << c.mod;
}

}  // namespace
