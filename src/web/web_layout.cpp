// web_layout.cpp -- the pixel scale, the step in device pixels and the game size for the page's room.
#include "web/web_layout.h"

#include <algorithm>

#include "session/shell_options.h"
#include "session/window_layout.h"

void WebLayout::start(int32_t roomCssWidth, int32_t deviceRatioTimes100, int32_t forcedScale, int32_t roomCssHeight) {
  ShellOptions options;
  options.scale = forcedScale > 0 ? forcedScale : 0;
  scale_ = pixelScale(options, roomCssWidth);
  // Screens report ratios such as 1, 1.25, 1.5, 2, 2.625 and 3; nothing
  // below 1 is a real screen (a zoomed-out page is), so 1 is the least.
  ratio_ = std::max(deviceRatioTimes100, 100);
  int32_t wholeRatio = std::max((ratio_ + 50) / 100, 1);
  if (forcedScale > 0 && roomCssHeight > 0) {
    int64_t roomSide = int64_t{std::min(std::max(roomCssWidth, 0), roomCssHeight)} * ratio_ / 100;
    while (scale_ > 1 && roomSide < int64_t{kMinGameSide} * scale_ * wholeRatio) --scale_;
  }
  step_ = scale_ * wholeRatio;
}

void WebLayout::startForHands(int32_t screenShortCss, int32_t deviceRatioTimes100, int32_t forcedScale) {
  start(screenShortCss, deviceRatioTimes100, forcedScale, screenShortCss);
  if (forcedScale > 0) return;
  // step / ratio >= 4 / 3, in hundredths: step >= 4 x ratio100 / 300, rounded up.
  int32_t readable = (kHandsCssNumerator * ratio_ + kHandsCssDenominator * 100 - 1) / (kHandsCssDenominator * 100);
  int64_t shortDevice = int64_t{std::max(screenShortCss, 0)} * ratio_ / 100;
  int32_t fits = static_cast<int32_t>(std::min<int64_t>(shortDevice / kHandsShortSide, INT32_MAX));
  step_ = std::max({std::min(readable, fits), step_, 1});
}

int32_t WebLayout::side(int32_t cssPixels) const {
  int64_t devicePixels = int64_t{std::max(cssPixels, 0)} * ratio_ / 100;
  return gameSide(static_cast<int>(std::min<int64_t>(devicePixels, INT32_MAX)), step_);
}

int32_t WebLayout::gameWidth(int32_t roomCssWidth) const { return side(roomCssWidth); }
int32_t WebLayout::gameHeight(int32_t roomCssHeight) const { return side(roomCssHeight); }

int32_t WebLayout::gameCoordinate(int32_t cssOffset) const {
  return static_cast<int32_t>(int64_t{std::max(cssOffset, 0)} * ratio_ / 100 / step_);
}
