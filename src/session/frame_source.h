// frame_source.h -- how a device finds the game's framebuffer when a repaint is asked for.
#pragma once

#include <cstdint>
#include <functional>

struct FrameView {
  const int32_t* pixels = nullptr;  // width x height values, rows top-down; null before the first size
  int32_t width = 0;
  int32_t height = 0;
};

// Called on the game thread only, where the framebuffer is drawn and replaced.
using FrameSource = std::function<FrameView()>;
