// window_layout.cpp -- the game size and the mouse mapping for a window size, a drawable size and a pixel scale.
#include "session/window_layout.h"

#include <algorithm>

#include "session/shell_options.h"

int gameSide(int drawablePixels, int scale) { return std::max(drawablePixels / std::max(scale, 1), kMinGameSide); }

int32_t drawableCoordinate(int32_t windowCoordinate, int windowSide, int drawableSide) {
  if (windowSide <= 0 || drawableSide <= 0 || windowSide == drawableSide) return windowCoordinate;
  return static_cast<int32_t>(int64_t{windowCoordinate} * drawableSide / windowSide);
}

int WindowLayout::gameWidth() const { return gameSide(drawableWidth, scale); }
int WindowLayout::gameHeight() const { return gameSide(drawableHeight, scale); }

int32_t WindowLayout::gameX(int32_t windowX) const {
  return drawableCoordinate(std::max(windowX, 0), windowWidth, drawableWidth) / std::max(scale, 1);
}

int32_t WindowLayout::gameY(int32_t windowY) const {
  return drawableCoordinate(std::max(windowY, 0), windowHeight, drawableHeight) / std::max(scale, 1);
}
