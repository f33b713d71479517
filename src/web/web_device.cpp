// web_device.cpp -- clock, yields, presenting, sound, JPEG pictures and saving in the browser.
#include "web/web_device.h"

#include <algorithm>

#include "session/safe_file.h"
#include "web/web_page.h"

int32_t WebDevice::currentTimeMillis() {
  yieldIfLong();
  uint64_t now = virtualClock_ ? static_cast<uint64_t>(virtualMs_) : static_cast<uint64_t>(webPage::nowMs() - heldMs_);
  // A tick count that wraps, as every user of the clock expects.
  return static_cast<int32_t>(static_cast<uint32_t>(now));
}

void WebDevice::yieldIfLong() {
  if (webPage::nowMs() - lastYield_ >= kLongestTurnMs) yieldToBrowser(0);
}

void WebDevice::yieldToBrowser(int32_t ms) {
  webPage::yieldFor(ms);
  lastYield_ = webPage::nowMs();
}

bool WebDevice::holdWhileAway() {
  if (!away_ || virtualClock_) return false;
  // A hidden page's timers run seldom; each hold is one of its turns.
  constexpr int32_t kHoldMs = 100;
  double start = webPage::nowMs();
  yieldToBrowser(kHoldMs);
  heldMs_ += webPage::nowMs() - start;
  return true;
}

void WebDevice::sleep(int32_t ms) {
  if (!virtualClock_) {
    yieldToBrowser(ms);
    return;
  }
  if (ms <= 0) return;
  virtualMs_ += ms;
  if (onAdvance) onAdvance();
  if (realPace_) {
    yieldToBrowser(ms);
  } else if (webPage::nowMs() - lastYield_ >= kVirtualTurnMs) {
    yieldToBrowser(0);
  }
}

// The save folder lives in the page's file system, kept in IndexedDB: the
// file is written as on the desktop, then handed on to the browser's store.
bool WebDevice::writeFile(const std::string& path, const uint8_t* bytes, int32_t length) {
  if (!writeDeviceFile(path, bytes, length)) return false;
  webPage::persistSaves();
  return true;
}

bool WebDevice::renameFile(const std::string& path, const std::string& newPath) {
  if (!renameWithoutReplacing(path, newPath)) return false;
  webPage::persistSaves();
  return true;
}

bool WebDevice::removeFile(const std::string& path) {
  if (!Device::removeFile(path)) return false;
  webPage::persistSaves();
  return true;
}

int32_t WebDevice::currentDay() { return localDay(); }

void WebDevice::requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!frameSource_) return;
  FrameView frame = frameSource_();
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return;
  if (frame.width != rgbaWidth_ || frame.height != rgbaHeight_) {
    rgba_.assign(static_cast<size_t>(frame.width) * frame.height, 0xFF000000u);
    rgbaWidth_ = frame.width;
    rgbaHeight_ = frame.height;
    // A new canvas shows nothing: all of it is painted.
    left = 0;
    top = 0;
    right = frame.width;
    bottom = frame.height;
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, frame.width);
  bottom = std::min(bottom, frame.height);
  if (left >= right || top >= bottom) return;
  for (int32_t y = top; y < bottom; ++y) {
    const int32_t* in = frame.pixels + static_cast<size_t>(y) * frame.width;
    uint32_t* out = rgba_.data() + static_cast<size_t>(y) * frame.width;
    for (int32_t x = left; x < right; ++x) {
      // 0x..RRGGBB (the top byte is the engine's depth) into R, G, B, A bytes.
      uint32_t p = static_cast<uint32_t>(in[x]);
      out[x] = ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16) | 0xFF000000u;
    }
  }
  webPage::present(reinterpret_cast<const uint8_t*>(rgba_.data()), frame.width, frame.height, left, top, right,
                   bottom, step_, ratio_);
}

bool WebDevice::playSound(const char* name) { return webPage::playSound(name ? name : ""); }

bool WebDevice::decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) {
  return jpegs_.decode(bytes, length, pixels, pixelCount);
}

void WebDevice::exitProgram() {
  exitRequested_ = true;
  if (onExit) onExit();
}
