// present_buffer.cpp -- copying and merging repaint rectangles for the window thread.
#include "sdl/present_buffer.h"

#include <algorithm>
#include <cstring>

// Copies repainted rectangles into a kept buffer and grows one pending region, under the mutex
// that the window thread's take methods also hold. posted_ lets one event stand for many captures:
// capture sets it, a take or postFailed clears it.
bool PresentBuffer::capture(const int32_t* frame, int32_t width, int32_t height, PixelRect rect) {
  if (!frame || width <= 0 || height <= 0) return false;
  std::lock_guard<std::mutex> hold(mutex_);
  if (width != width_ || height != height_) {
    // Allocates only when the game's size changed.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    width_ = width;
    height_ = height;
    rect = PixelRect{0, 0, width, height};
    // The old region was measured in the old size and could reach past a smaller buffer.
    pending_ = PixelRect{};
  }
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, width);
  rect.bottom = std::min(rect.bottom, height);
  // Also keeps a negative width from becoming a huge size_t below.
  if (rect.empty()) return false;
  size_t rowBytes = static_cast<size_t>(rect.right - rect.left) * sizeof(int32_t);
  for (int32_t y = rect.top; y < rect.bottom; y++) {
    size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(rect.left);
    std::memcpy(&pixels_[at], frame + at, rowBytes);
  }
  if (pending_.empty()) {
    pending_ = rect;
  } else {
    // A bounding box, not a list: (0,0,10,10) and (90,90,100,100) merge into (0,0,100,100).
    pending_.left = std::min(pending_.left, rect.left);
    pending_.top = std::min(pending_.top, rect.top);
    pending_.right = std::max(pending_.right, rect.right);
    pending_.bottom = std::max(pending_.bottom, rect.bottom);
  }
  if (posted_) return false;
  posted_ = true;
  return true;
}

// pending_ stays, so the next capture's event covers this rectangle too.
void PresentBuffer::postFailed() {
  std::lock_guard<std::mutex> hold(mutex_);
  posted_ = false;
}
