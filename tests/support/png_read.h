// png_read.h -- reads a PNG back as 0xRRGGBB pixels, for checking screenshots.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The largest difference of the red, green or blue values of two 0xRRGGBB pixels.
inline int channelDistance(int32_t a, int32_t b) {
  int worst = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = std::abs(((a >> shift) & 0xff) - ((b >> shift) & 0xff));
    if (d > worst) worst = d;
  }
  return worst;
}

struct RgbImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<int32_t> pixels;  // 0xRRGGBB, rows top-down
  int32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// False when the file is missing or not a PNG.
inline bool readPng(const std::string& path, RgbImage* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out->width = static_cast<int32_t>(image.width);
  out->height = static_cast<int32_t>(image.height);
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  for (size_t i = 0; i < out->pixels.size(); i++)
    out->pixels[i] = (rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
  return true;
}
