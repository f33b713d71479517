// image_codec_test.cpp -- the JPEG decoder behind the image library and the PNG writer behind screenshots.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/png_read.h"
#include "headless/jpeg_decoder.h"
#include "headless/png_writer.h"
#include "support/scratch_folder.h"

namespace {

// A test picture: red across, green down, blue constant; blocky enough (8x8
// cells) that quality 100 decodes within a few levels of it.
int32_t testColour(int x, int y) {
  // Each 8x8 cell has one flat colour and lines up with a JPEG block, so compression loses little.
  // Red steps through 0, 60, 120, 180, 240 and then wraps: 300 % 256 = 44 at x = 40.
  int r = (x / 8) * 60 % 256, g = (y / 8) * 80 % 256, b = 0x40;
  return (r << 16) | (g << 8) | b;
}

std::vector<uint8_t> encodeJpeg(int width, int height) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it. The standard handler exits the process on a fatal error, so no failure path is
  // needed here.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  // A null buffer with size 0 tells jpeg_mem_dest to allocate the output itself. The caller then
  // owns it and releases it with free().
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Reads in_color_space, so that must be set before. It also fills in the sampling factors, so
  // the override below has to come after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  // Full-resolution colour, so the cell edges are not smeared by chroma subsampling.
  for (int c = 0; c < info.num_components; c++) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      int32_t c = testColour(x, y);
      row[x * 3] = static_cast<JSAMPLE>(c >> 16);
      row[x * 3 + 1] = static_cast<JSAMPLE>(c >> 8);
      row[x * 3 + 2] = static_cast<JSAMPLE>(c);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Writes out the remaining data and the end marker; buffer and size are final only after this
  // call.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Destroying the compressor does not release the output buffer, so it is copied here and freed
  // by hand.
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

TEST(JpegDecoder, DecodesRowsTopDownAsRgb) {
  const int w = 40, h = 24;
  std::vector<uint8_t> jpeg = encodeJpeg(w, h);
  // The filler has a non-zero top byte, so a pixel the decoder skipped, or one where it kept the
  // old top byte, fails the check in the loop.
  std::vector<int32_t> pixels(w * h, 0x7f000000);
  ASSERT_TRUE(decodeJpegStream(jpeg.data(), static_cast<int32_t>(jpeg.size()), pixels.data(), w * h));
  int worst = 0, worstAt = 0;
  for (int i = 0; i < w * h; i++) {
    int d = channelDistance(pixels[i], testColour(i % w, i / w));
    // Only the worst pixel is reported, with its place. Rows in the wrong order would put green
    // 160 where 0 belongs, far outside the tolerance of 12.
    if (d > worst) worst = d, worstAt = i;
    ASSERT_EQ(pixels[i] & 0xff000000, 0) << "pixel " << i << " has a top byte";
  }
  EXPECT_LE(worst, 12) << "pixel (" << worstAt % w << ", " << worstAt / w << ") decoded as " << std::hex
                       << pixels[worstAt] << ", expected about " << testColour(worstAt % w, worstAt / w);
}

TEST(JpegDecoder, RefusesDamagedStreamsAndWrongSizes) {
  const int w = 16, h = 16;
  std::vector<uint8_t> jpeg = encodeJpeg(w, h);
  // One pixel more than the array holds, guarded by a sentinel past its end.
  std::vector<int32_t> pixels(w * h + 1, 0x55);
  // The length must equal the picture's pixel count. One too few is refused here and one too many
  // below, although the latter would fit.
  EXPECT_FALSE(decodeJpegStream(jpeg.data(), static_cast<int32_t>(jpeg.size()), pixels.data(), w * h - 1));
  EXPECT_EQ(pixels[w * h - 1], 0x55) << "a refused picture must leave the array alone";
  EXPECT_FALSE(decodeJpegStream(jpeg.data(), static_cast<int32_t>(jpeg.size()), pixels.data(), w * h + 1));

  // The cuts go from an empty stream to one that lacks only the two-byte end marker, so even a
  // picture with all its pixel data is refused when its end is missing.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{20}, jpeg.size() / 2, jpeg.size() - 2}) {
    std::vector<uint8_t> truncated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
    // Copied into an exact-size block so that a read past the end would show under a sanitizer.
    EXPECT_FALSE(decodeJpegStream(truncated.data(), static_cast<int32_t>(truncated.size()), pixels.data(), w * h))
        << "stream cut at " << cut << " of " << jpeg.size() << " bytes";
    EXPECT_EQ(pixels[w * h], 0x55);
  }
  std::vector<uint8_t> garbage(500);
  // A fixed pattern keeps the run repeatable. It begins with byte 11, while a JPEG must begin with
  // 0xFF.
  for (size_t i = 0; i < garbage.size(); i++) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  EXPECT_FALSE(decodeJpegStream(garbage.data(), static_cast<int32_t>(garbage.size()), pixels.data(), w * h));
  // A null stream is refused even when its stated length is positive, and so is an array of length
  // 0.
  EXPECT_FALSE(decodeJpegStream(nullptr, 10, pixels.data(), w * h));
  EXPECT_FALSE(decodeJpegStream(jpeg.data(), static_cast<int32_t>(jpeg.size()), pixels.data(), 0));
}

TEST(PngWriter, WritesRgbWithoutTheDepthByte) {
  const int w = 3, h = 2;
  // Three of the pixels carry a non-zero top byte, which must not reach the file: 0x0100ff00 has
  // to read back as 0x00ff00.
  const int32_t frame[w * h] = {0x00ff0000, 0x0100ff00, static_cast<int32_t>(0xff0000ff),
                                0x7f123456, 0x00000000, 0x00ffffff};
  std::string path = scratchPath("png_writer_test.png");
  ASSERT_TRUE(writePng(path, frame, w, h));
  RgbImage image;
  ASSERT_TRUE(readPng(path, &image));
  ASSERT_EQ(image.width, w);
  ASSERT_EQ(image.height, h);
  for (int i = 0; i < w * h; i++)
    EXPECT_EQ(image.pixels[i], frame[i] & 0xffffff) << "pixel " << i;
  std::remove(path.c_str());
  EXPECT_FALSE(writePng("/nonexistent-folder/x.png", frame, w, h));
}

}  // namespace
