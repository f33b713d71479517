// game_frame.h -- the frame source that shows a device the game's own framebuffer.
#pragma once

#include "game/golf.h"
#include "session/frame_source.h"

// The game's framebuffer at the game's size; no pixels while the buffer does
// not match the size (before the first frame, or between a resize and the
// frame drawn at the new size). The game must outlive the source.
FrameSource gameFrameSource(Golf& game);
