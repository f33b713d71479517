// sdl_input.cpp -- SDL key, text and mouse events delivered to the game viewport.
#include "sdl/sdl_input.h"

#include "engine/viewport.h"
#include "sdl/key_mapping.h"
#include "session/typed_text.h"

namespace {

constexpr int kMaxTypedCodes = 32;  // SDL's text events hold at most 32 bytes

void storeStylus(Viewport& game, int32_t x, int32_t y, const WindowLayout& layout) {
  game.stylusX.store(layout.gameX(x));
  game.stylusY.store(layout.gameY(y));
}

}  // namespace

bool InputRouter::takeFullscreenToggle() {
  bool toggle = fullscreenToggle_;
  fullscreenToggle_ = false;
  return toggle;
}

bool InputRouter::deliver(const SDL_Event& event, Viewport& game, const WindowLayout& layout) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      // Only a fresh key-down starts a chord: Enter held before Alt went
      // down stays the action key, repeats and release included.
      if (event.key.repeat ? event.key.keysym.sym == chordKey_
                           : isFullscreenChord(event.key.keysym.sym, event.key.keysym.mod)) {
        if (!event.key.repeat) fullscreenToggle_ = true;
        chordKey_ = event.key.keysym.sym;
        return true;
      }
      int code = keyCode(event.key.keysym.sym, event.key.keysym.mod);
      if (code > 0) game.keyPressed(code);
      keyDigit_ = code >= '0' && code <= '9' ? code : 0;
      return true;
    }
    case SDL_KEYUP: {
      if (chordKey_ != SDLK_UNKNOWN && event.key.keysym.sym == chordKey_) {
        chordKey_ = SDLK_UNKNOWN;
        return true;
      }
      // Escape, F1 and F2 are not pressed again here: a keyboard sends their
      // key-down too, so that would queue them twice.
      // Shift does not matter here: a digit pressed before Shift went down is let go too.
      int code = keyCode(event.key.keysym.sym, static_cast<uint16_t>(event.key.keysym.mod & ~KMOD_SHIFT));
      if (code > 0) game.keyReleased(code);
      return true;
    }
    case SDL_TEXTINPUT: {
      int codes[kMaxTypedCodes];
      int n = textCodes(event.text.text, (SDL_GetModState() & KMOD_CTRL) != 0, keyDigit_, codes, kMaxTypedCodes);
      keyDigit_ = 0;
      for (int i = 0; i < n; i++) {
        game.keyPressed(codes[i]);
        game.keyReleased(codes[i]);
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      storeStylus(game, event.button.x, event.button.y, layout);
      game.keyPressed(kKeyAction);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      storeStylus(game, event.button.x, event.button.y, layout);
      game.keyReleased(kKeyAction);
      return true;
    default:
      return false;
  }
}
