// frame_digest.h -- a digest of the game's framebuffer and its size: the same frame gives the same digest on every backend.
#pragma once

#include <cstdint>
#include <string>

#include "game/golf.h"

// FNV-1a over the width, the height and every pixel (each value's four
// bytes, low first), as sixteen hexadecimal digits.
std::string frameDigest(Golf& game);
