// fixed.cpp -- the parabolic sine and cosine and the Newton square root of Q15 values.
#include "runtime/fixed.h"

namespace {

// Bits of an angle (0x8000 = a full turn): the place inside a quarter turn,
// the odd quarter, and the second half of the turn.
constexpr int32_t kQuarterMask = 0x1FFF;
constexpr int32_t kQuarterTurn = 0x2000;
constexpr int32_t kHalfTurn = 0x4000;

// 0.7125 + A - 0.85025 A^2 over A in [-0.5, 0.5] is a quarter sine wave to
// within 0.027; the constants and the floor of each product are the contract.
constexpr Fixed kParabolaSquare = -27861;
constexpr Fixed kParabolaConstant = 23349;

// u runs over 0..8192 across the quarter turn, rising toward the peak.
Fixed quarterWave(int32_t u) {
  Fixed a = (u - 4096) << 2;  // -0.5 .. +0.5
  Fixed p = fixedMul(fixedMul(a, a), kParabolaSquare);
  return p + a + kParabolaConstant;
}

}  // namespace

Fixed fixedSin(int32_t angle) {
  int32_t t = angle & kQuarterMask;
  Fixed r = quarterWave((angle & kQuarterTurn) ? kQuarterTurn - t : t);
  return (angle & kHalfTurn) ? -r : r;
}

// The sine a quarter turn on: falling in quarters 0 and 2, negative in
// quarters 1 and 2.
Fixed fixedCos(int32_t angle) {
  int32_t t = angle & kQuarterMask;
  Fixed r = quarterWave((angle & kQuarterTurn) ? t : kQuarterTurn - t);
  return ((angle + kQuarterTurn) & kHalfTurn) ? -r : r;
}

// Newton's iteration on n = v << kFixedShift from the mean of v and 1.0, which is never
// below the root, so the steps shrink until one moves less than 4 units.
Fixed fixedSqrt(int64_t v) {
  if (v == 0) return 0;
  if (v < 0) v = -v;
  int64_t n = static_cast<int64_t>(static_cast<uint64_t>(v) << kFixedShift);
  int64_t g = (v + kFixedOne) >> 1;
  int64_t next;
  int64_t step;
  do {
    int64_t q = n / g;
    next = (g + q) >> 1;
    step = g - next;
    g = next;
  } while (step >= 4);
  return static_cast<Fixed>(next);
}
