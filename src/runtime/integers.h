// integers.h -- the small integer helpers every layer shares: larger and smaller of two, and 32-bit sums and products that wrap.
#pragma once

#include <cstdint>

inline int32_t maxOf(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t minOf(int32_t a, int32_t b) { return a < b ? a : b; }

// Coordinates, bounds and signatures are 32-bit values that may wrap; the
// arithmetic goes through unsigned values, where the wrap is defined.
inline int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t wrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t wrapShl(int32_t a, int n) { return static_cast<int32_t>(static_cast<uint32_t>(a) << n); }
