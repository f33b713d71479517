// png_image.h -- RGBA pictures for the asset tools, read from and written to PNG files with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture as the art comes: width x height colours 0xAARRGGBB, row-major,
// top row first, alpha not premultiplied.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;

  uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// Reads any PNG (palette, grey, 16-bit and interlaced ones are converted to
// 8-bit RGBA). False with error set when the file is missing or not a PNG.
bool readPng(const std::string& path, RgbaImage& image, std::string& error);
// Writes image as an 8-bit RGBA PNG; false with error set when it cannot.
bool writePng(const std::string& path, const RgbaImage& image, std::string& error);
