// web_layout_test.cpp -- the page's room to the game's size: the pixel scale rule, whole device pixels per game pixel, the minimum.
#include <gtest/gtest.h>

#include "web/web_layout.h"

namespace {

struct LayoutCase {
  const char* what;
  int32_t roomWidth, roomHeight;  // CSS pixels
  int32_t ratio;                  // devicePixelRatio x 100
  int32_t forcedScale;
  int32_t scale, step, gameWidth, gameHeight;
};

TEST(WebLayout, TheDesktopsRuleInWholeDevicePixels) {
  const LayoutCase cases[] = {
      {"480 wide: half size", 480, 640, 100, 0, 2, 2, 240, 320},
      {"479 wide: its own size", 479, 640, 100, 0, 1, 1, 479, 640},
      {"a phone at 3 device pixels a CSS pixel", 390, 632, 300, 0, 1, 3, 390, 632},
      {"a 1.5 screen: 2 device pixels a game pixel", 400, 300, 150, 0, 1, 2, 300, 225},
      {"a 2.625 screen rounds to 3", 412, 600, 262, 0, 1, 3, 359, 524},
      {"a hi-res room on a 2x screen", 960, 1000, 200, 0, 2, 4, 480, 500},
      {"a zoomed-out page counts as 1", 480, 640, 50, 0, 2, 2, 240, 320},
      {"a forced scale", 480, 640, 100, 3, 3, 3, 160, 213},
      // A scale that would leave less than 128 game pixels a side (and the
      // canvas cut off by the room) is lowered to the largest that fits.
      {"?scale=8 in 480 x 640", 480, 640, 100, 8, 3, 3, 160, 213},
      {"?scale=8 on a phone", 390, 632, 300, 8, 3, 9, 130, 210},
      {"?scale=8 in a short, wide room", 1200, 300, 100, 8, 2, 2, 600, 150},
      {"never below 128", 100, 90, 100, 0, 1, 1, 128, 128},
      {"nothing measured yet", 0, 0, 0, 0, 1, 1, 128, 128},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    WebLayout layout;
    layout.start(c.roomWidth, c.ratio, c.forcedScale, c.roomHeight);
    EXPECT_EQ(layout.scale(), c.scale);
    EXPECT_EQ(layout.step(), c.step);
    EXPECT_EQ(layout.gameWidth(c.roomWidth), c.gameWidth);
    EXPECT_EQ(layout.gameHeight(c.roomHeight), c.gameHeight);
  }
}

// A touch screen: the shorter side and the ratio give the step; the room (above or beside the keypad) the game.
struct HandsCase {
  const char* what;
  int32_t screenShort;            // CSS pixels
  int32_t roomWidth, roomHeight;  // CSS pixels
  int32_t ratio;                  // devicePixelRatio x 100, rounded down
  int32_t forcedScale;
  int32_t step, gameWidth, gameHeight;
};

TEST(WebLayout, TouchScreensTakeAStepForHands) {
  const HandsCase cases[] = {
      {"390 x 844 at 3: 4 device pixels, 1.33 CSS pixels", 390, 390, 632, 300, 0, 4, 292, 474},
      {"412 x 915 at 2.625: 4 device pixels, 1.52 CSS pixels", 412, 412, 719, 262, 0, 4, 269, 470},
      {"360 x 640 at 2: 3 device pixels, 1.5 CSS pixels, 240 wide", 360, 360, 444, 200, 0, 3, 240, 296},
      {"turned, 844 x 390 at 3: the same step as upright", 390, 596, 390, 300, 0, 4, 447, 292},
      {"a 320-wide phone at 2: 240 game pixels win over the letter's size", 320, 320, 424, 200, 0, 2, 320, 424},
      {"a tablet keeps the desktop's 2 CSS pixels", 768, 768, 828, 200, 0, 4, 384, 414},
      {"a forced scale is the desktop's, times the ratio", 390, 390, 632, 300, 1, 3, 390, 632},
      {"nothing measured yet", 0, 0, 0, 0, 0, 1, 128, 128},
  };
  for (const HandsCase& c : cases) {
    SCOPED_TRACE(c.what);
    WebLayout layout;
    layout.startForHands(c.screenShort, c.ratio, c.forcedScale);
    EXPECT_EQ(layout.step(), c.step);
    EXPECT_EQ(layout.gameWidth(c.roomWidth), c.gameWidth);
    EXPECT_EQ(layout.gameHeight(c.roomHeight), c.gameHeight);
  }
}

TEST(WebLayout, TheScaleIsDecidedOnceAtStart) {
  WebLayout layout;
  layout.start(480, 100, 0);
  // Narrowed later, the game keeps its scale and shrinks; the minimum still holds.
  EXPECT_EQ(layout.gameWidth(400), 200);
  EXPECT_EQ(layout.gameWidth(200), 128);
  EXPECT_EQ(layout.step(), 2);
}

TEST(WebLayout, CanvasOffsetsBecomeGamePixels) {
  WebLayout desktop;
  desktop.start(480, 100, 0);
  EXPECT_EQ(desktop.gameCoordinate(300), 150);
  EXPECT_EQ(desktop.gameCoordinate(301), 150);
  EXPECT_EQ(desktop.gameCoordinate(-5), 0);  // let go left of the canvas
  WebLayout phone;
  phone.start(390, 300, 0);
  EXPECT_EQ(phone.gameCoordinate(100), 100);
  WebLayout odd;
  odd.start(400, 150, 0);  // a game pixel is 2 device pixels, 1.33 CSS pixels
  EXPECT_EQ(odd.gameCoordinate(4), 3);
}

}  // namespace
