// vpicture.cpp -- the depth-tested, scaled picture blit with four levels of translucency, and the shadow blit.
#include "engine/vpicture.h"

#include <cassert>

#include "runtime/fixed.h"
#include "runtime/integers.h"

namespace {

inline int32_t levelOf(int32_t pixel) { return static_cast<int32_t>(static_cast<uint32_t>(pixel) >> 29); }
inline int32_t depthOf(int32_t pixel) { return static_cast<int32_t>(static_cast<uint32_t>(pixel) >> 24); }

constexpr int32_t kOpaqueLevel = 7;

// The picture distance (Q15) covered by one framebuffer pixel at this scale.
inline int32_t stepFor(int32_t scale) { return scale == kFixedOne ? kFixedOne : fixedReciprocal(scale); }

// Whether the picture holds the pixels its size promises; a picture whose
// decode never happened (or was damaged) is not drawn at all.
inline bool hasPixels(const Vpicture& p) {
  return p.width > 0 && p.height > 0 && p.pixels.length >= p.width * p.height;
}

}  // namespace

int32_t Vpicture::draw(const IntArray& frame, int32_t stride, int32_t, int32_t left, int32_t top, int32_t right,
                       int32_t bottom, int32_t posX, int32_t posY, int32_t scale, int32_t depth, int32_t opacity) {
  if (scale == 0) return 1;
  if (!hasPixels(*this)) return 0;
  int32_t step = stepFor(scale);
  int32_t sx0 = fixedMul(wrapAdd(wrapShl(left, kFixedShift), -posX), step);
  int32_t sy = fixedMul(wrapAdd(wrapShl(top, kFixedShift), -posY), step);
  const int32_t* source = pixels.data;
  int32_t* target = frame.data;
  uint32_t w = static_cast<uint32_t>(width);
  uint32_t h = static_cast<uint32_t>(height);
  int32_t depthBits = wrapShl(depth, 24);
  int32_t hidden = 0;

  for (int32_t py = top; py < bottom; ++py) {
    // Rows and columns are sampled apart so that a position off the picture
    // (left, right, above or below) is never read, not even from the
    // neighbouring row.
    uint32_t row = static_cast<uint32_t>(sy >> kFixedShift);
    sy = wrapAdd(sy, step);
    if (row >= h) continue;
    const int32_t* line = source + row * w;
    int32_t* out = target + py * stride + left;
    assert(py >= 0 && left >= 0 && py * stride + right <= frame.length);
    int32_t u = sx0;
    for (int32_t px = left; px < right; ++px, ++out, u = wrapAdd(u, step)) {
      uint32_t column = static_cast<uint32_t>(u >> kFixedShift);
      if (column >= w) continue;
      int32_t v = line[column];
      int32_t level = levelOf(v);
      if (level == 0) continue;  // transparent, never drawn
      int32_t d = *out;
      // Lower depth bytes are nearer: a pixel already nearer hides this one.
      if (depth > depthOf(d)) {
        ++hidden;
        continue;
      }
      if (opacity != kFixedOne) level = static_cast<int32_t>((static_cast<int64_t>(level) * opacity) >> kFixedShift);
      int32_t result;
      if (level >= kOpaqueLevel) {
        result = blendOpaque(v);
      } else if (level <= 2) {
        // Also a level that opacity brought down to 0: only stored 0 is transparent.
        result = blendQuarter(d, v);
      } else if (level <= 4) {
        result = blendHalf(d, v);
      } else {
        result = blendThreeQuarters(d, v);
      }
      *out = result | depthBits;
    }
  }
  return hidden;
}

void Vpicture::drawShadow(const IntArray& frame, int32_t stride, int32_t, int32_t left, int32_t top, int32_t right,
                          int32_t bottom, int32_t posX, int32_t posY, int32_t scale, int32_t depth,
                          int32_t strength) {
  if (scale == 0 || !hasPixels(*this)) return;
  int32_t step = stepFor(scale);
  int32_t vstep = wrapShl(step, 1);  // the silhouette is half the picture's height
  int32_t sy = fixedMul(wrapAdd(wrapShl(top, kFixedShift), -posY), vstep);
  // The shear starts half the first picture row to the left.
  int32_t xo = wrapAdd(wrapShl(left - (sy >> 16), kFixedShift), -posX);
  const int32_t* source = pixels.data;
  int32_t* target = frame.data;
  int32_t w = width;
  uint32_t h = static_cast<uint32_t>(height);
  int32_t depthBits = wrapShl(depth, 24);

  for (int32_t py = top; py < bottom; ++py, xo = wrapAdd(xo, -kFixedOne)) {
    uint32_t row = static_cast<uint32_t>(sy >> kFixedShift);
    sy = wrapAdd(sy, vstep);
    if (row >= h) continue;
    const int32_t* line = source + row * static_cast<uint32_t>(w);
    int32_t* out = target + py * stride + left;
    assert(py >= 0 && left >= 0 && py * stride + right <= frame.length);
    int32_t sx = fixedMul(xo, step);
    for (int32_t px = left; px < right; ++px, ++out, sx = wrapAdd(sx, step)) {
      int32_t column = sx >> kFixedShift;
      if (column < 0) continue;
      if (column >= w) break;
      int32_t level = levelOf(line[column]);
      if (level == 0) continue;
      int32_t d = *out;
      // Only on ground at the shadow's depth or up to three steps farther.
      uint32_t behind = static_cast<uint32_t>(depthOf(d) - depth);
      if (behind > 3) continue;
      if (strength != kFixedOne) level = static_cast<int32_t>((static_cast<int64_t>(level) * strength) >> kFixedShift);
      int32_t result;
      if (level <= 2) {
        result = quarter(d) + half(d);
      } else if (level <= 4) {
        result = half(d);
      } else {
        result = quarter(d);
      }
      *out = result | depthBits;
    }
  }
}
