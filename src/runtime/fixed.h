// fixed.h -- Q15 fixed point: the one number type of geometry, physics and drawing.
#pragma once

#include <cstdint>

// Q15: 0x8000 = 1.0. Products and quotients go through 64 bits.
using Fixed = int32_t;

constexpr int kFixedShift = 15;
constexpr Fixed kFixedOne = 1 << kFixedShift;
// The fraction bits of a Q15 value: v & kFixedFraction is what lies below
// the whole unit, v & ~kFixedFraction the whole units.
constexpr Fixed kFixedFraction = kFixedOne - 1;

// The Q15 product, rounded toward minus infinity (arithmetic shift). The 0
// and 1.0 fast paths give the same value as the product; they only save time.
inline Fixed fixedMul(Fixed a, Fixed b) {
  if (a == 0 || b == 0) return 0;
  if (a == kFixedOne) return b;
  if (b == kFixedOne) return a;
  return static_cast<Fixed>((static_cast<int64_t>(a) * b) >> kFixedShift);
}

// The Q15 quotient a / b, truncated toward zero.
inline Fixed fixedDiv(Fixed a, Fixed b) {
  return static_cast<Fixed>((static_cast<int64_t>(a) << kFixedShift) / b);
}

// The Q15 reciprocal 1.0 / x, truncated toward zero: 1.0 shifted up once
// more, divided by x (x is not 0). 1.0 / 1.0 is 1.0 exactly.
inline Fixed fixedReciprocal(Fixed x) { return (kFixedOne << kFixedShift) / x; }

// Angles: 0x8000 = a full turn; only bits 0-14 count, the bits of kAngleMask.
constexpr int32_t kAngleMask = kFixedOne - 1;
Fixed fixedSin(int32_t angle);
Fixed fixedCos(int32_t angle);
// Square root of a signed 64-bit Q15 value (of its magnitude when negative).
Fixed fixedSqrt(int64_t v);
