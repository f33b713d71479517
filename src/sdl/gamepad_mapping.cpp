// gamepad_mapping.cpp -- the controller button table and the stick's dead zone.
#include "sdl/gamepad_mapping.h"

#include <cstdlib>

#include "runtime/keys.h"

// Two stateless lookups from controller input to game key codes: a switch over the buttons, and a
// comparison of the stick's two axis distances. Both give 0 when there is nothing to press.
int gamepadButtonCode(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kKeyLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kKeyRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kKeyUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kKeyDown;
    case SDL_CONTROLLER_BUTTON_A: return kKeyAction;
    case SDL_CONTROLLER_BUTTON_B: return kKeyBack;
    case SDL_CONTROLLER_BUTTON_X: return kKeySecondSoft;
    case SDL_CONTROLLER_BUTTON_Y: return '7';
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return '1';
    case SDL_CONTROLLER_BUTTON_START: return '9';
    default: return 0;
  }
}

int stickDirection(int x, int y) {
  int ax = std::abs(x), ay = std::abs(y);
  // The limit itself still counts as centred: (8000, 0) gives 0, (8001, 0) gives kKeyRight.
  if (ax <= kStickDeadZone && ay <= kStickDeadZone) return 0;
  // A tie goes to the horizontal axis: (-9000, 9000) gives kKeyLeft.
  if (ax >= ay) return x < 0 ? kKeyLeft : kKeyRight;
  return y < 0 ? kKeyUp : kKeyDown;
}
