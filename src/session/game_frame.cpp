// game_frame.cpp -- the frame source that shows a device the game's own framebuffer.
#include "session/game_frame.h"

FrameSource gameFrameSource(Golf& game) {
  Golf* g = &game;
  return [g] {
    FrameView view;
    view.width = g->getWidth();
    view.height = g->getHeight();
    // A framebuffer that does not match the size is not read from.
    if (view.width > 0 && view.height > 0 && g->frameBuffer.length >= int64_t{view.width} * view.height)
      view.pixels = g->frameBuffer.data;
    return view;
  };
}
