// frame_hash.h -- a hash of the game's framebuffer and its size, to compare the frames of a session and its replay.
#pragma once

#include <cstdint>

#include "game/golf.h"

inline uint64_t frameHash(Golf& g) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a, a byte at a time
  auto mix = [&h](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<uint32_t>(g.getWidth()));
  mix(static_cast<uint32_t>(g.getHeight()));
  for (int32_t i = 0; i < g.frameBuffer.length; ++i) mix(static_cast<uint32_t>(g.frameBuffer.data[i]));
  return h;
}
