// web_gestures.h -- a finger's drag and a two-finger pinch on the map, turned into the map's own pan and zoom keys.
#pragma once

#include <cstdint>

// The map follows a drag by its pan keys, one for every kMapPanStep the
// finger has moved (32 game pixels), and a pinch by its zoom keys, one for
// every factor of 1.5 the fingers' distance has grown or shrunk: the
// gesture is the same input as the keys, recorded and replayed as they are.
// Each call gives the whole gesture so far (from where it began), so that
// no rounding builds up; the keys are those not yet sent.
class MapGestures {
 public:
  static constexpr int32_t kMostKeys = 16;  // keys a single call sends at most
  struct Keys {
    int32_t codes[kMostKeys];
    int32_t count = 0;
  };

  // A finger went down (or a second one): a new gesture.
  void begin();
  // The finger is dx, dy game pixels from where it went down.
  Keys panTo(int32_t dx, int32_t dy);
  // The fingers are distance apart, startDistance when the pinch began (any one unit).
  Keys pinchTo(int32_t startDistance, int32_t distance);

 private:
  int32_t sentX_ = 0;  // pan keys sent across (+: the map moved right), down, and zoom keys (+: in)
  int32_t sentY_ = 0;
  int32_t sentZoom_ = 0;
};
