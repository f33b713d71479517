// png_image.cpp -- reading and writing RGBA PNG files through libpng's simplified API.
#include "ilib/png_image.h"

#include <png.h>

#include <cstring>

namespace {

// libpng's simplified API lays out bytes R, G, B, A; our pictures hold 0xAARRGGBB.
uint32_t fromRgbaBytes(const uint8_t* p) {
  // The casts come before the shifts because a plain uint8_t promotes to signed int, which an
  // alpha of 128 or more would overflow at 24 bits. Bytes 10 20 30 FF (hex) give 0xFF102030.
  return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
         (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

// The exact inverse of fromRgbaBytes, so a colour survives a write and a read unchanged.
void toRgbaBytes(uint32_t argb, uint8_t* p) {
  p[0] = static_cast<uint8_t>(argb >> 16);
  p[1] = static_cast<uint8_t>(argb >> 8);
  p[2] = static_cast<uint8_t>(argb);
  p[3] = static_cast<uint8_t>(argb >> 24);
}

}  // namespace

bool readPng(const std::string& path, RgbaImage& image, std::string& error) {
  png_image png;
  // libpng requires the control structure zeroed, with only the version set, before the first
  // call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = path + ": " + png.message;
    return false;
  }
  // Chosen before the buffer is sized, since PNG_IMAGE_SIZE works from the format: four bytes a
  // pixel here.
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  // Only reached once decoding has succeeded, so a failed read leaves image as it was.
  image.argb.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.argb.size(); ++i) image.argb[i] = fromRgbaBytes(&bytes[i * 4]);
  return true;
}

// image.argb must hold width x height pixels: libpng takes the size from the two fields, not from
// the buffer.
bool writePng(const std::string& path, const RgbaImage& image, std::string& error) {
  std::vector<uint8_t> bytes(image.argb.size() * 4);
  for (size_t i = 0; i < image.argb.size(); ++i) toRgbaBytes(image.argb[i], &bytes[i * 4]);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    return false;
  }
  return true;
}
