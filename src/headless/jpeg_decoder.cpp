// jpeg_decoder.cpp -- libjpeg decoding with an error manager that returns instead of exiting.
#include "headless/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg's default error handler exits the process; this one jumps back.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

void onError(j_common_ptr info) {
  ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(errors->escape, 1);
}

// Warnings (such as a premature end of data) would otherwise pad the image
// with grey and report success: a damaged stream is an error here.
void onWarning(j_common_ptr info, int level) {
  if (level < 0) onError(info);
}

}  // namespace

bool decodeJpegStream(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) {
  if (!bytes || length <= 0 || !pixels || pixelCount <= 0) return false;
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onWarning;
  // Kept outside the setjmp frame so that a longjmp finds it intact.
  std::vector<JSAMPLE>* row = new std::vector<JSAMPLE>();
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    delete row;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;  // greyscale and YCbCr alike come out as RGB triples
  jpeg_start_decompress(&info);
  int64_t width = info.output_width;
  int64_t height = info.output_height;
  if (width * height != pixelCount || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    delete row;
    return false;
  }
  row->resize(static_cast<size_t>(width) * 3);
  while (info.output_scanline < info.output_height) {
    int32_t* out = pixels + static_cast<int64_t>(info.output_scanline) * width;
    JSAMPROW rows[1] = {row->data()};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    const JSAMPLE* in = row->data();
    for (int64_t x = 0; x < width; x++, in += 3) out[x] = (in[0] << 16) | (in[1] << 8) | in[2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  delete row;
  return true;
}
