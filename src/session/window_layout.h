// window_layout.h -- from the window's size to the game's: the pixel scale, the game size, and mouse positions as game pixels.
#pragma once

#include <cstdint>

// What the window thread knows of its window's size, kept as plain numbers so
// that the arithmetic is tested without a window. Sizes come in two units: the
// window's own coordinates (mouse events, size events) and drawable pixels
// (what the renderer draws into). On an ordinary screen the two are the same;
// on a hi-DPI screen the drawable has more pixels than the window has
// coordinates. The pixel scale is counted in drawable pixels, so a game pixel
// stays a square of scale x scale real pixels whatever the screen.
struct WindowLayout {
  int scale = 1;  // drawable pixels per game pixel, fixed at start
  int windowWidth = 0;
  int windowHeight = 0;
  int drawableWidth = 0;
  int drawableHeight = 0;

  // The game size: the drawable divided by the scale, rounded down (the few
  // pixels left over stay black; the picture is never stretched), and never
  // below 128 on either side.
  int gameWidth() const;
  int gameHeight() const;
  // A window position (a mouse event's) as a game pixel: into drawable
  // pixels first, then divided by the scale. Positions left of or above the
  // window (a held button let go outside it) count as 0.
  int32_t gameX(int32_t windowX) const;
  int32_t gameY(int32_t windowY) const;
};

// One side of the game for a drawable side: divided by the scale, at least 128.
int gameSide(int drawablePixels, int scale);

// One window coordinate in drawable pixels. An empty or unknown window side
// leaves the coordinate as it is.
int32_t drawableCoordinate(int32_t windowCoordinate, int windowSide, int drawableSide);
