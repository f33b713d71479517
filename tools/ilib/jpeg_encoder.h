// jpeg_encoder.h -- baseline JPEG encoding of a picture's colours with libjpeg's standard tables, for "j" images.
#pragma once

#include <cstdint>
#include <vector>

#include "ilib/png_image.h"

// Every "j" image of a library is encoded at this one quality, so all of them
// share the quantisation tables and with them the stored header.
constexpr int kJpegQuality = 85;

// A baseline, three-component JPEG of the image's colours (alpha ignored)
// with libjpeg's default Huffman tables and chroma subsampling, so that its
// first 623 bytes are the standard header. Empty when libjpeg fails.
std::vector<uint8_t> encodeJpeg(const RgbaImage& image, int quality = kJpegQuality);
