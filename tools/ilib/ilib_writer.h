// ilib_writer.h -- the image-library writer: a list of pictures in, the bytes of the game's image-library file out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ilib/png_image.h"

namespace ilib {

// The header every baseline JPEG of libjpeg's standard tables starts with;
// the library stores it once and patches the frame size into it per image.
constexpr size_t kJpegHeaderSize = 623;
constexpr size_t kJpegFrameSizeOffset = 163;  // height, then width, big-endian
constexpr size_t kJpegFrameSizeBytes = 4;
constexpr int kColourCacheSize = 106;
constexpr int kOpaqueLevel = 7;
// Sizes and anchors are signed 16-bit in the game.
constexpr int kMaxSide = 32767;

enum class Kind { RunLength, Jpeg };

struct Picture {
  Kind kind = Kind::RunLength;
  RgbaImage image;  // colours, and the coverage the alpha gives
  int anchorX = 0;
  int anchorY = 0;
  // Kind Jpeg: the baseline JPEG whose colours are shown (alpha gives the
  // mask). Empty: the writer encodes the image's colours itself, with the
  // hidden ones filled in.
  std::vector<uint8_t> jpeg;
};

// Alpha 0-255 to the 8 coverage levels, nearest: 0 transparent ... 7 opaque.
int coverageLevel(uint32_t argb);
// The colour as RGB555, each channel the nearest of the values the decoder
// can give (the 5 bits shifted left by 3, so 0, 8, ... 248).
uint16_t toRgb555(uint32_t argb);
// What the game's decoder makes of an RGB555 colour: 0xRRGGBB.
int32_t fromRgb555(uint16_t rgb555);
// The decoded-image pixel the game's cached decode gives for this source
// pixel: 0 when transparent, the level in bits 29-31 (level 7 with all of
// bits 24-31 set) over the quantised colour.
int32_t decodedPixel(uint32_t argb);

// Builds one run-length pixel stream code by code, keeping the decoder's
// colour cache and pending level in step so that a repeated colour costs one
// byte and transparent runs one or two.
class RunLengthEncoder {
 public:
  // One pixel of coverage level (0-7); level 0 is written as a skip.
  void pixel(uint16_t rgb555, int level);
  // n transparent pixels.
  void skip(int n);
  // The stream; transparent pixels at the very end are not written, since a
  // decode leaves every pixel it does not reach transparent.
  std::vector<uint8_t> finish();

 private:
  void flushSkip();

  std::vector<uint8_t> bytes_;
  std::array<uint16_t, kColourCacheSize> cache_{};  // cleared to 0 like the decoder's
  int cacheWrite_ = 0;
  int pendingSkip_ = 0;
  bool endsWithLongSkip_ = false;  // its low bits can still carry the next level
};

// The picture with the colour of every transparent pixel (coverage level 0)
// grown in from its visible neighbours, so that a JPEG of it does not smear
// the art's hidden colours (often black) into the visible edge.
RgbaImage withHiddenColoursFilled(const RgbaImage& image);

// The run-length stream of a whole picture.
std::vector<uint8_t> encodeRunLength(const RgbaImage& image);
// The transparency mask of a "j" image: runs of equal level over every pixel.
std::vector<uint8_t> encodeMask(const RgbaImage& image);
// True when the first kJpegHeaderSize bytes of jpeg are a standard baseline
// header (SOI, JFIF, two tables, the frame, four Huffman tables, the scan
// header) of a width x height frame; otherwise false with error set.
bool checkJpegHeader(const std::vector<uint8_t>& jpeg, int width, int height, std::string& error);

// The bytes of the library file holding pictures in order; false with error
// set (and out unchanged) when a picture cannot be stored.
bool writeImageLibrary(const std::vector<Picture>& pictures, std::vector<uint8_t>& out, std::string& error);

}  // namespace ilib
