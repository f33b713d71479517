// png_writer.h -- writes a framebuffer's colours as an RGB PNG file (headless screenshots).
#pragma once

#include <cstdint>
#include <string>

// pixels: width x height framebuffer values, rows top-down; the low 24 bits
// are 0xRRGGBB and the top byte (the depth byte) is left out. False when the
// file cannot be written.
bool writePng(const std::string& path, const int32_t* pixels, int32_t width, int32_t height);
