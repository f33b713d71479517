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
class WebLayout {
 public:
  // At start. forcedScale: the page's ?scale=N, 0 for the rule;
  // deviceRatioTimes100: devicePixelRatio x 100, rounded. With the room's
  // height (0: not known), a scale asked for is lowered until the game of
  // at least 128 x 128 fits the room, so that nothing is cut off.
  void start(int32_t roomCssWidth, int32_t deviceRatioTimes100, int32_t forcedScale, int32_t roomCssHeight = 0);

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
