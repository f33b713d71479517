// gamepad_input.cpp -- controller hot-plugging, the union of all pads' held codes, and the stick's repeats.
#include "sdl/gamepad_input.h"

#include <algorithm>

#include "engine/viewport.h"
#include "sdl/gamepad_mapping.h"

namespace {

// Equal to the width of buttonsDown, so 1u << b stays a defined shift for every tracked button.
constexpr int kTrackedButtons = 32;  // bits of Pad::buttonsDown; SDL has 21 buttons

}  // namespace

bool GamepadInput::deliver(const SDL_Event& event, Viewport& game, int64_t nowMs) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event alone, which is a device index; the other controller events carry an
      // instance id.
      added(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      removed(event.cdevice.which, game);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, game);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      axis(event.caxis.which, event.caxis.axis, event.caxis.value, game, nowMs);
      return true;
    default:
      return false;
  }
}

GamepadInput::Pad* GamepadInput::find(SDL_JoystickID id) {
  for (Pad& pad : pads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

GamepadInput::Pad& GamepadInput::findOrAdd(SDL_JoystickID id) {
  if (Pad* pad = find(id)) return *pad;
  pads_.emplace_back();
  pads_.back().id = id;
  return pads_.back();
}

void GamepadInput::added(int deviceIndex) {
  // A pad present at start may be announced more than once; open it once.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  Pad* known = id >= 0 ? find(id) : nullptr;
  // A pad entered by findOrAdd from an early event has no controller yet, so it goes on to be
  // opened and keeps its button and stick state.
  if (known && known->controller) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  findOrAdd(id).controller = controller;
}

void GamepadInput::removed(SDL_JoystickID id, Viewport& game) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
  if (it == pads_.end()) return;
  // What the pad held is let go with it, unless another pad holds it too.
  Pad pad = *it;
  // The entry must go before the releases below: held() scans pads_, and the pad's own bits would
  // otherwise keep its codes held. The copy still supplies the buttons, stick and controller.
  pads_.erase(it);
  for (int b = 0; b < kTrackedButtons; b++)
    if (pad.buttonsDown & (1u << b)) letGo(gamepadButtonCode(static_cast<SDL_GameControllerButton>(b)), game);
  letGo(pad.stick.direction(), game);
  if (pad.controller) SDL_GameControllerClose(pad.controller);
}

void GamepadInput::button(SDL_JoystickID id, int button, bool down, Viewport& game) {
  if (button < 0 || button >= kTrackedButtons) return;
  Pad& pad = findOrAdd(id);
  uint32_t bit = 1u << button;
  // The bit is tracked even for a button without a key code, so this test works for all of them.
  if (((pad.buttonsDown & bit) != 0) == down) return;  // no news: nothing pressed or let go twice
  int code = gamepadButtonCode(static_cast<SDL_GameControllerButton>(button));
  if (down) {
    pad.buttonsDown |= bit;
    if (code > 0) game.keyPressed(code);
  } else {
    // Cleared before letGo, which would otherwise find this very button still holding the code.
    pad.buttonsDown &= ~bit;
    letGo(code, game);
  }
}

void GamepadInput::axis(SDL_JoystickID id, int axis, int value, Viewport& game, int64_t nowMs) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  Pad& pad = findOrAdd(id);
  (axis == SDL_CONTROLLER_AXIS_LEFTX ? pad.stickX : pad.stickY) = value;
  // An event brings one axis only, so the direction comes from its new value and the other axis's
  // last one. The old direction is released before the new one is pressed.
  StickRepeat::Change change = pad.stick.move(stickDirection(pad.stickX, pad.stickY), nowMs);
  letGo(change.released, game);
  if (change.pressed > 0) game.keyPressed(change.pressed);
}

void GamepadInput::repeat(Viewport& game, int64_t nowMs) {
  for (Pad& pad : pads_)
    if (int code = pad.stick.repeat(nowMs)) game.keyPressed(code);
}

int64_t GamepadInput::msUntilRepeat(int64_t nowMs) const {
  // -1 means no repeat is pending. With nowMs 1000 and repeats due at 1200 and 1050, wait goes
  // from 200 to 50; one due at 990 gives 0, since a negative wait would read as none.
  int64_t wait = -1;
  for (const Pad& pad : pads_) {
    int64_t due = pad.stick.nextRepeatMs();
    if (due < 0) continue;
    int64_t ms = std::max<int64_t>(due - nowMs, 0);
    if (wait < 0 || ms < wait) wait = ms;
  }
  return wait;
}

// Compares key codes, not buttons, so two buttons mapped to one code both count, on the same pad
// or on different ones.
bool GamepadInput::held(int code) const {
  for (const Pad& pad : pads_) {
    if (pad.stick.direction() == code) return true;
    for (int b = 0; b < kTrackedButtons; b++)
      if ((pad.buttonsDown & (1u << b)) && gamepadButtonCode(static_cast<SDL_GameControllerButton>(b)) == code)
        return true;
  }
  return false;
}

void GamepadInput::letGo(int code, Viewport& game) const {
  // Callers update the pad's state first, so held() sees only what remains. Codes of 0 or less,
  // such as a centred stick's, send nothing.
  if (code > 0 && !held(code)) game.keyReleased(code);
}

void GamepadInput::close() {
  for (Pad& pad : pads_)
    if (pad.controller) SDL_GameControllerClose(pad.controller);
  // Emptying the list lets the destructor call close() again without closing a controller twice.
  // Held keys are not released to the game here.
  pads_.clear();
}
