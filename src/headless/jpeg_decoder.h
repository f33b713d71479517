// jpeg_decoder.h -- decodes the image library's JPEG streams with libjpeg.
#pragma once

#include <cstdint>

// Decodes the whole stream bytes[0, length) into pixels as 0xRRGGBB, rows
// top-down. The picture must be exactly pixelCount pixels (the caller sizes
// the array to the picture): any other size, and any decoding error, returns
// false. Never reads past length bytes or writes past pixelCount pixels;
// after an error mid-image the rows already decoded stay written.
bool decodeJpegStream(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount);
