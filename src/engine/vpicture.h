// vpicture.h -- Vpicture, one image of an image library: its encoded data, its decoded pixels, and its two blits.
#pragma once

#include <cstdint>

#include "engine/v.h"
#include "runtime/arrays.h"

// Made only by the image library's loader, with kind, size, anchor and
// encoded data; the library decodes pixels on demand and may drop them.
class Vpicture : public V {
 public:
  static constexpr uint8_t kRunLength = 0x72;  // 'r'
  static constexpr uint8_t kJpeg = 0x6A;       // 'j'

  // Draws the decoded pixels scaled (nearest neighbour) into the clip
  // rectangle with the top-left corner at (posX, posY) (Q15), testing and
  // setting the depth byte. Opacity (Q15) lowers each coverage level.
  // Returns how many visible picture pixels were behind what was there;
  // scale 0 draws nothing and returns 1.
  virtual int32_t draw(const IntArray& frame, int32_t stride, int32_t bufferHeight, int32_t left, int32_t top,
                       int32_t right, int32_t bottom, int32_t posX, int32_t posY, int32_t scale, int32_t depth,
                       int32_t opacity);
  // Darkens the framebuffer under a half-height silhouette of the picture,
  // sheared one pixel to the right per row, where the ground is at depth or
  // up to three steps farther. Strength (Q15) lowers each coverage level.
  virtual void drawShadow(const IntArray& frame, int32_t stride, int32_t bufferHeight, int32_t left, int32_t top,
                          int32_t right, int32_t bottom, int32_t posX, int32_t posY, int32_t scale, int32_t depth,
                          int32_t strength);

  // For a JPEG image, how many leading bytes of encoded are the JPEG body
  // (the transparency mask follows); 0 otherwise.
  int32_t jpegBodyLength = 0;
  ByteArray encoded;  // the image as stored in the file
  // width x height decoded pixels (0xRRGGBB, coverage level 0-7 in bits
  // 29-31), row-major; empty until decoded and again after eviction.
  IntArray pixels;
  uint8_t kind = 0;          // kRunLength, kJpeg, or anything else (transparent)
  uint8_t recentlyUsed = 0;  // set by each decoded use, cleared by the eviction scan
  int16_t width = 0;
  int16_t height = 0;
  // Pixels from the top-left corner to the point a sprite places at its position.
  int16_t anchorX = 0;
  int16_t anchorY = 0;
};
