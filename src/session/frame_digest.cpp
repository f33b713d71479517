// frame_digest.cpp -- the framebuffer's FNV-1a digest, written out in hexadecimal.
#include "session/frame_digest.h"

#include <cstdio>

// Mixes the size in before the pixels, each value's low byte first whatever the machine's byte
// order, so a 2 x 8 frame and a 4 x 4 frame of equal pixels hash different input.
std::string frameDigest(Golf& game) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<uint32_t>(game.getWidth()));
  mix(static_cast<uint32_t>(game.getHeight()));
  for (int32_t i = 0; i < game.frameBuffer.length; ++i) mix(static_cast<uint32_t>(game.frameBuffer.data[i]));
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}
