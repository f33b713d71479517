// jpeg_encoder.cpp -- libjpeg compression into memory, with a libjpeg error turned into an empty result.
#include "ilib/jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

struct ErrorTrap {
  // Must stay the first member: libjpeg hands the handler a pointer to this manager, and
  // escapeOnError casts it back to the whole ErrorTrap.
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

// libjpeg's own handler exits the process; ours returns to encodeJpeg.
void escapeOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->escape, 1); }

}  // namespace

std::vector<uint8_t> encodeJpeg(const RgbaImage& image, int quality) {
  if (image.width <= 0 || image.height <= 0) return {};
  // Declared before setjmp, so a longjmp out of libjpeg skips no destructor of it.
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
  jpeg_compress_struct info;
  ErrorTrap trap;
  // Set before jpeg_create_compress, which can already report an error through it.
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = escapeOnError;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  if (setjmp(trap.escape)) {
    jpeg_destroy_compress(&info);
    std::free(out);
    return {};
  }
  jpeg_create_compress(&info);
  // libjpeg allocates and grows this buffer itself; jpeg_destroy_compress does not release it, so
  // it is freed here.
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Picks its defaults from in_color_space, so the input fields come first and the quality after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < image.width; ++x) {
      uint32_t c = image.at(x, y);
      row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(c >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(c);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Flushes the last bytes and settles out and outSize, so the copy has to wait for it.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(out, out + outSize);
  std::free(out);
  return bytes;
}
