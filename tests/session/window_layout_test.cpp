// window_layout_test.cpp -- window and drawable sizes into game sizes, and mouse positions into game pixels.
#include "session/window_layout.h"

#include <gtest/gtest.h>

#include "session/shell_options.h"

namespace {

// Checks the arithmetic between the window, its drawable pixels and the game's pixels. The scale
// is decided once from the starting width and then stays, whatever size the drawable takes later.
// Game sizes are the drawable divided by that scale, rounded down and held at 128 or more; mouse
// positions go from window coordinates to drawable pixels first and are then divided by the scale.
struct SizeCase {
  const char* what;
  int startWidth;  // the drawable's width at start, which fixes the scale
  int forcedScale; // --scale, 0 for none
  int drawableWidth, drawableHeight;
  int gameWidth, gameHeight;
};

TEST(WindowLayout, GameSizeFollowsTheScaleDecidedAtStart) {
  const SizeCase cases[] = {
      {"the default window", 480, 0, 480, 640, 240, 320},
      {"479 wide is drawn at its own size", 479, 0, 479, 640, 479, 640},
      {"a small window", 240, 0, 240, 320, 240, 320},
      {"odd pixels left over stay outside the game", 480, 0, 481, 641, 240, 320},
      {"fullscreen on a 1920 x 1080 desktop", 480, 0, 1920, 1080, 960, 540},
      {"a hi-DPI window of 480 x 640 coordinates has 960 x 1280 pixels", 960, 0, 960, 1280, 480, 640},
      {"the scale stays 1 when a small window grows past 480", 240, 0, 1024, 768, 1024, 768},
      {"the scale stays 2 when the window shrinks below 480", 480, 0, 400, 300, 200, 150},
      {"--scale 3", 480, 3, 1000, 700, 333, 233},
      {"--scale 1 on a wide window", 800, 1, 800, 600, 800, 600},
      {"never below 128 wide", 480, 0, 200, 640, 128, 320},
      {"never below 128 high", 480, 0, 640, 100, 320, 128},
      {"an empty drawable still gives 128 x 128", 480, 0, 0, 0, 128, 128},
  };
  for (const SizeCase& c : cases) {
    ShellOptions options;
    options.scale = c.forcedScale;
    // The window's size comes before the drawable's. Both are the same here, as the game's size is
    // worked out from pixels alone.
    WindowLayout layout{pixelScale(options, c.startWidth), c.drawableWidth, c.drawableHeight, c.drawableWidth,
                        c.drawableHeight};
    EXPECT_EQ(layout.gameWidth(), c.gameWidth) << c.what;
    EXPECT_EQ(layout.gameHeight(), c.gameHeight) << c.what;
  }
}

struct MouseCase {
  const char* what;
  WindowLayout layout;
  int x, y;
  int gameX, gameY;
};

TEST(WindowLayout, MousePositionsBecomeGamePixels) {
  // At the factor 1.5, x = 101 becomes 151.5 pixels and, halved, 75; y = 399 becomes 598.5 and
  // then 299. Positions left of or above the window are held at 0. A window size of 0 gives no
  // factor to work with, so only the scale applies: 300 becomes 150.
  const MouseCase cases[] = {
      {"a tap at (300, 200) at scale 2", {2, 480, 640, 480, 640}, 300, 200, 150, 100},
      {"odd positions round down", {2, 480, 640, 480, 640}, 201, 299, 100, 149},
      {"scale 1 is the position itself", {1, 240, 320, 240, 320}, 239, 0, 239, 0},
      {"scale 3", {3, 900, 900, 900, 900}, 299, 300, 99, 100},
      {"hi-DPI: window coordinates are doubled into pixels first", {2, 480, 640, 960, 1280}, 300, 200, 300, 200},
      {"hi-DPI at scale 1", {1, 400, 300, 800, 600}, 399, 1, 798, 2},
      {"a fractional hi-DPI factor of 1.5", {2, 400, 400, 600, 600}, 101, 399, 75, 299},
      {"let go left of and above the window", {2, 480, 640, 480, 640}, -5, -1, 0, 0},
      {"a window of unknown size maps at the scale alone", {2, 0, 0, 0, 0}, 300, 200, 150, 100},
  };
  for (const MouseCase& c : cases) {
    EXPECT_EQ(c.layout.gameX(c.x), c.gameX) << c.what;
    EXPECT_EQ(c.layout.gameY(c.y), c.gameY) << c.what;
  }
}

}  // namespace
