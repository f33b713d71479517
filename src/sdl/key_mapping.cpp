// key_mapping.cpp -- the desktop keyboard's translation table into game key codes.
#include "sdl/key_mapping.h"

namespace {

// Turns an SDL key and its modifier bits into a game key code by chord tests, a table and two
// digit ranges, keeping no state. keyCode applies the swallowed chords itself but not the
// fullscreen ones, so callers test isFullscreenChord first; otherwise Alt+Enter comes out as
// kKeyAction.
bool ctrlHeld(uint16_t mod) { return (mod & KMOD_CTRL) != 0; }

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
    // SDL numbers the keypad 1 to 9 and then 0, so zero cannot join the range below.
    case SDLK_KP_0: return '0';
    default: break;
  }
  if (key >= SDLK_0 && key <= SDLK_9) return (mod & KMOD_SHIFT) ? 0 : '0' + (key - SDLK_0);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return '1' + (key - SDLK_KP_1);
  return 0;
}
