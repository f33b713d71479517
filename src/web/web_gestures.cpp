// web_gestures.cpp -- the map's pan and zoom keys for a drag and a pinch.
#include "web/web_gestures.h"

#include "game/golf.h"
#include "runtime/fixed.h"
#include "runtime/keys.h"

namespace {

constexpr int32_t kPanPixels = Golf::kMapPanStep >> kFixedShift;

// Steps of one key each from `sent` to `wanted`, as `more` or `fewer` keys.
void stepTo(int32_t wanted, int32_t* sent, int32_t more, int32_t fewer, MapGestures::Keys* keys) {
  while (*sent != wanted && keys->count < MapGestures::kMostKeys) {
    bool up = wanted > *sent;
    keys->codes[keys->count++] = up ? more : fewer;
    *sent += up ? 1 : -1;
  }
}

}  // namespace

void MapGestures::begin() {
  sentX_ = 0;
  sentY_ = 0;
  sentZoom_ = 0;
}

// The map's digit keys, which pan whether or not its key help is shown (the
// arrows move the help's choice while it is).
MapGestures::Keys MapGestures::panTo(int32_t dx, int32_t dy) {
  Keys keys;
  // Whole steps toward zero: a finger back where it began sends the map back.
  stepTo(dx / kPanPixels, &sentX_, kKeypadLeft, kKeypadRight, &keys);
  stepTo(dy / kPanPixels, &sentY_, kKeypadUp, kKeypadDown, &keys);
  return keys;
}

MapGestures::Keys MapGestures::pinchTo(int32_t startDistance, int32_t distance) {
  Keys keys;
  if (startDistance <= 0 || distance <= 0) return keys;
  // The zoom key's factor is 1.5: n steps in while distance >= start x 1.5^n,
  // n steps out while distance <= start x (2/3)^n, counted in whole numbers.
  int32_t steps = 0;
  int64_t start = startDistance, now = distance;
  if (now >= start) {
    while (steps < kMostKeys && now * 2 >= start * 3) {
      now *= 2;
      start *= 3;
      ++steps;
    }
  } else {
    while (steps > -kMostKeys && now * 3 <= start * 2) {
      now *= 3;
      start *= 2;
      --steps;
    }
  }
  stepTo(steps, &sentZoom_, kKeyZoomIn, kKeyZoomOut, &keys);
  return keys;
}
