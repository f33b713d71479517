// png_writer.cpp -- libpng's simplified writer fed with the framebuffer's RGB bytes.
#include "headless/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "session/safe_file.h"

bool writePng(const std::string& path, const int32_t* pixels, int32_t width, int32_t height) {
  if (!pixels || width <= 0 || height <= 0) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  uint8_t* out = rgb.data();
  for (int64_t i = 0, n = static_cast<int64_t>(width) * height; i < n; i++) {
    uint32_t p = static_cast<uint32_t>(pixels[i]);
    *out++ = static_cast<uint8_t>(p >> 16);
    *out++ = static_cast<uint8_t>(p >> 8);
    *out++ = static_cast<uint8_t>(p);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Encoded in memory, then written as the save is: a link planted at path is
  // replaced, not followed, and a failed write leaves no torn picture.
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> encoded(size);
  bool ok = png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  std::string why;
  return ok && writeFileAtomically(path, encoded.data(), size, false, &why);
}
