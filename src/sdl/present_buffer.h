// present_buffer.h -- the shell's copy of the finished frame, handed from the game thread to the window thread under one lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

struct PixelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return left >= right || top >= bottom; }
};

// The window thread never reads the game's framebuffer: the game thread
// copies each repainted rectangle in here, and the window uploads what is
// pending. The mutex also keeps a resize (a new buffer size) apart from an
// upload in progress.
class PresentBuffer {
 public:
  // Game thread, right after the rectangle was drawn: copies it (clipped) out
  // of frame (width x height pixels) and merges it into the pending region.
  // A new frame size re-sizes the buffer and makes all of it pending. True
  // when the window has not been told yet: the caller then posts one event,
  // and later captures coalesce into that event until the window takes them.
  bool capture(const int32_t* frame, int32_t width, int32_t height, PixelRect rect);

  // The caller could not post its event after all: the next capture tries again.
  void postFailed();

  // Window thread: when something is pending, calls upload(pixels, width,
  // height, region) with the lock held and clears the pending region. The
  // window is told afresh by the next capture. Returns whether it uploaded.
  // Window thread: the whole frame, pending or not (a window that lost its
  // pixels shows them all again); clears the pending region too.
  template <class Upload>
  bool takeAll(Upload&& upload) {
    std::lock_guard<std::mutex> hold(mutex_);
    posted_ = false;
    if (width_ <= 0 || height_ <= 0) return false;
    upload(pixels_.data(), width_, height_, PixelRect{0, 0, width_, height_});
    pending_ = PixelRect{};
    return true;
  }

  template <class Upload>
  bool takePending(Upload&& upload) {
    std::lock_guard<std::mutex> hold(mutex_);
    posted_ = false;
    if (pending_.empty()) return false;
    upload(pixels_.data(), width_, height_, pending_);
    pending_ = PixelRect{};
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<int32_t> pixels_;  // width_ x height_, rows top-down
  int32_t width_ = 0;
  int32_t height_ = 0;
  PixelRect pending_;
  bool posted_ = false;  // an event is on its way to the window thread
};
