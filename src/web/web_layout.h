// web_layout.h -- from the page's game area to the game's size: the pixel scale and whole device pixels per game pixel.
#pragma once

#include <cstdint>

// The page measures the room it leaves the game (the whole window, less the
// on-screen keypad) in CSS pixels and the screen's device pixels per CSS
// pixel; the arithmetic is here, apart from the page, so that it is tested.
//
// The scale is the desktop's: 2 when the room is 480 CSS pixels wide or more
// at start, else 1 (or the one asked for), decided once. A game pixel is
// then scale x round(devicePixelRatio) device pixels, a whole number, so
// the browser's sharp scaling never smears a pixel over a fraction of
// another; on a 1.5 or 2.625 screen that is a little more or less than
// scale CSS pixels. The game is the room divided by that step, rounded down,
// never below 128 on either side.
//
// A touch screen is held in the hand, a little closer than a desktop's and
// read by a thumb's width: there the step is the fewest whole device pixels
// that make a game pixel at least 4/3 CSS pixels (a capital letter of the
// large font, 10 game pixels, is then at least 13 CSS pixels tall, and the
// menus' rows, 17 game pixels, 22.7 apart), but no more than leave the screen's shorter
// side 240 game pixels (the handheld's width), and never less than the
// desktop's rule gives. The rule reads the screen's shorter side, so that a
// phone gets the same step whichever way it is held when the page opens.
class WebLayout {
 public:
  // At start. forcedScale: the page's ?scale=N, 0 for the rule;
  // deviceRatioTimes100: devicePixelRatio x 100, rounded down. With the
  // room's height (0: not known), a scale asked for is lowered until the game
  // of at least 128 x 128 fits the room, so that nothing is cut off.
  void start(int32_t roomCssWidth, int32_t deviceRatioTimes100, int32_t forcedScale, int32_t roomCssHeight = 0);
  // At start on a touch screen whose shorter side is this many CSS pixels
  // (a forced scale takes the desktop's rule, on that side).
  void startForHands(int32_t screenShortCss, int32_t deviceRatioTimes100, int32_t forcedScale);

  // A game pixel on a touch screen: at least kHandsCssNumerator /
  // kHandsCssDenominator CSS pixels, and the shorter side at least
  // kHandsShortSide game pixels where the screen has room for both.
  static constexpr int32_t kHandsCssNumerator = 4;
  static constexpr int32_t kHandsCssDenominator = 3;
  static constexpr int32_t kHandsShortSide = 240;

  int32_t scale() const { return scale_; }
  // Device pixels per game pixel.
  int32_t step() const { return step_; }
  // Device pixels per CSS pixel as the page should lay the canvas out
  // (times 100): the canvas's CSS size is the game size x step x 100 / this.
  int32_t deviceRatioTimes100() const { return ratio_; }

  // The game's sides for a room of this many CSS pixels.
  int32_t gameWidth(int32_t roomCssWidth) const;
  int32_t gameHeight(int32_t roomCssHeight) const;

  // A position on the canvas in CSS pixels (from its top-left corner) as a
  // game pixel; positions left of or above the canvas count as 0.
  int32_t gameCoordinate(int32_t cssOffset) const;

 private:
  int32_t side(int32_t cssPixels) const;
  int32_t scale_ = 1;
  int32_t step_ = 1;
  int32_t ratio_ = 100;
};
