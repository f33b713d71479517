// fixed_test.cpp -- the Q15 product's floor rounding, the parabolic sine and cosine, and the square root.
#include "runtime/fixed.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// The 64-bit product divided by 2^15 with the quotient taken toward minus
// infinity by hand, then cut to 32 bits.
int32_t floorProduct(int32_t a, int32_t b) {
  int64_t p = static_cast<int64_t>(a) * b;
  int64_t q = p / 32768;
  if (p % 32768 != 0 && p < 0) --q;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(q)));
}

TEST(Fixed, MulIsTheFloorOfThe64BitProduct) {
  std::vector<int32_t> values = {0,      1,      -1,      2,       -2,         3,         0x7FFF,   0x8000,
                                 -0x8000, 0x8001, -0x8001, 12345,   -12345,     0x10000,   -0x10000, 23349,
                                 -27861, 1 << 24, -(1 << 24), INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
  // And a spread of both signs and all sizes.
  uint32_t seed = 12345;
  for (int i = 0; i < 200; ++i) {
    seed = seed * 1103515245u + 12345u;
    values.push_back(static_cast<int32_t>(seed) >> (seed % 24));
  }
  for (int32_t a : values) {
    for (int32_t b : values) {
      ASSERT_EQ(fixedMul(a, b), floorProduct(a, b)) << "fixedMul(" << a << ", " << b << ")";
    }
  }
}

TEST(Fixed, MulFastPathsAndRounding) {
  EXPECT_EQ(fixedMul(-1, 1), -1) << "floor, not toward zero";
  EXPECT_EQ(fixedMul(1, -1), -1);
  EXPECT_EQ(fixedMul(1, 1), 0);
  for (int32_t v : {0, 1, -1, 0x7FFFFFFF, INT_MIN, -12345}) {
    EXPECT_EQ(fixedMul(0x8000, v), v) << v;
    EXPECT_EQ(fixedMul(v, 0x8000), v) << v;
    EXPECT_EQ(fixedMul(v, 0), 0) << v;
  }
}

TEST(Fixed, DivTruncatesTowardZero) {
  struct Case {
    Fixed a;
    Fixed b;
    Fixed expected;
  };
  const Case cases[] = {
      {0x8000, 0x10000, 0x4000}, {-1, 0x10000, 0}, {-3, 0x10000, -1}, {0x18000, -0x8000, -0x18000},
      {1, 3, 10922},             {-1, 3, -10922},
  };
  for (const Case& c : cases) EXPECT_EQ(fixedDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// 1.0 / x in Q15, truncated toward zero; what the pictures' and polygons'
// steps and a vector's normalising scale are made of.
TEST(Fixed, ReciprocalTruncatesTowardZero) {
  struct Case {
    Fixed x;
    Fixed expected;
  };
  const Case cases[] = {
      {0x8000, 0x8000},  {0x10000, 0x4000},   {0x4000, 0x10000}, {0x18000, 10922},
      {-0x18000, -10922}, {1, 0x40000000},     {-1, -0x40000000}, {0x40000001, 0},
      {0x20000000, 2},   {0x40000000, 1},     {0x7FFFFFFF, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fixedReciprocal(c.x), c.expected) << "1.0 / " << c.x;
}

struct AngleCase {
  int32_t angle;
  Fixed expected;
};

TEST(Fixed, SinFollowsTheParabolaAtTheListedAngles) {
  const AngleCase cases[] = {
      {0, -1},          {1, 7},      {0x1000, 23349}, {0x1FFF, 32767}, {0x2000, 32767},
      {0x4000, 1},      {0x6000, -32767}, {0x8000, -1},  // bit 15 is ignored
      {-0x2000, -32767}, {0x3000, 23349},
  };
  for (const AngleCase& c : cases) EXPECT_EQ(fixedSin(c.angle), c.expected) << "fixedSin(0x" << std::hex << c.angle << ")";
}

TEST(Fixed, CosFollowsTheParabolaAtTheListedAngles) {
  const AngleCase cases[] = {
      {0, 32767}, {0x2000, 1}, {0x3000, -23349}, {0x4000, -32767}, {0x6000, -1}, {0x8000, 32767}, {0x1000, 23349},
  };
  for (const AngleCase& c : cases) EXPECT_EQ(fixedCos(c.angle), c.expected) << "fixedCos(0x" << std::hex << c.angle << ")";
}

// Both come from one quarter wave: the cosine is the sine a quarter turn on.
TEST(Fixed, CosIsSinAQuarterTurnOnAtEveryAngle) {
  for (int32_t angle = -0x10000; angle < 0x10000; ++angle) {
    ASSERT_EQ(fixedCos(angle), fixedSin(angle + 0x2000)) << "angle " << angle;
  }
}

TEST(Fixed, SqrtOfQ15Values) {
  struct Case {
    int64_t v;
    Fixed expected;
  };
  const Case cases[] = {
      {0, 0},          {0x8000, 32768},          {0x20000, 65536}, {0x10000, 46340},
      {1, 181},        {-0x8000, 32768},         {2, 256},         {0x4000, 23170},
      {0x7FFFFFFF, 8388607},                     // n needs 46 bits
      {int64_t{1} << 40, 189812531},             // a 64-bit input
  };
  for (const Case& c : cases) EXPECT_EQ(fixedSqrt(c.v), c.expected) << "fixedSqrt(" << c.v << ")";
}

}  // namespace
