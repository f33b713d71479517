// v.h -- V, the root of every engine class, and the pixel blends all drawing shares.
#pragma once

#include <cstdint>

#include "runtime/object.h"
#include "runtime/string.h"

// Framebuffer pixel: 0xRRGGBB with a depth byte in bits 24-31 (0 = nearest).
// Decoded image pixel: 0xRRGGBB with a coverage level 0-7 in bits 29-31.
// Colour value: 0xAARRGGBB, alpha 0 invisible, 255 opaque.

// Half and a quarter of each channel of 0xRRGGBB; the top byte never leaks in.
inline int32_t half(int32_t v) { return static_cast<int32_t>((static_cast<uint32_t>(v) >> 1) & 0x7F7F7F); }
inline int32_t quarter(int32_t v) {
  return static_cast<int32_t>((static_cast<uint32_t>(v) >> 2) & 0x3F3F3F);
}

// The blends of an image colour src over a framebuffer pixel dst (0xRRGGBB results).
inline int32_t blendQuarter(int32_t dst, int32_t src) { return quarter(dst) + quarter(src) + half(dst); }
inline int32_t blendHalf(int32_t dst, int32_t src) { return half(dst) + half(src); }
inline int32_t blendThreeQuarters(int32_t dst, int32_t src) {
  return quarter(dst) + quarter(src) + half(src);
}
inline int32_t blendOpaque(int32_t src) { return src & 0xFFFFFF; }

class V : public Object {
 public:
  // Approximate direction of (dx, dy) in angle units (0x8000 = a full turn).
  virtual int32_t angleOf(int32_t dy, int32_t dx);
  virtual Ref<String> debugLabel(int32_t q15);
  // Logical right shift; only the low 8 bits of n count, 32 or more gives 0.
  virtual int32_t shiftRightUnsigned(int32_t value, int32_t n) {
    uint32_t count = static_cast<uint32_t>(n) & 0xFF;
    return count >= 32 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(value) >> count);
  }
  virtual void trace2(Ref<String> message, int32_t a, int32_t b);
  virtual void trace1(Ref<String> message, int32_t a);
  virtual void trace(Ref<String> message);
};
