// v_test.cpp -- V's angle approximation, unsigned shift, debug label and traces, and the pixel blends.
#include "engine/v.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A full turn is 0x8000 units, so straight up the dy axis is 0x2000 and a negative dy gives a
// negative angle. The arguments are dy first, then dx. The uneven rows pin the approximation
// itself, not the true angle: for (1, 2) the exact value is about 2418, yet 2427 is expected. Its
// mirror (1, -2) must be 0x4000 - 2427 = 13957.
TEST(V, AngleOfApproximatesTheDirectionInTurnUnits) {
  struct Case {
    int32_t dy;
    int32_t dx;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 0, 0x1000},  // no direction at all still gives an eighth of a turn
      {0, 5, 0},       {0, -5, 0x4000},  {5, 0, 0x2000},   {-5, 0, -0x2000},
      {3, 3, 0x1000},  {3, -3, 0x3000},  {-3, 3, -0x1000}, {-3, -3, -0x3000},
      {1, 2, 2427},    {1, -2, 13957},   {-1, -2, -13957}, {-7, 100, -318},
      {100, -7, 8510},
  };
  Ref<V> v = make<V>();
  for (const Case& c : cases) {
    EXPECT_EQ(v->angleOf(c.dy, c.dx), c.expected) << "angleOf(" << c.dy << ", " << c.dx << ")";
  }
}

// C++ leaves a shift of a 32-bit value by 32 or more undefined, so the method has to settle those
// counts itself. Only the low byte counts: 32 to 255 empty the value, 256 shifts by 0, and 256 + 4
// shifts by 4.
TEST(V, ShiftRightUnsignedUsesTheLowByteOfTheCount) {
  struct Case {
    uint32_t value;
    int32_t n;
    uint32_t expected;
  };
  const Case cases[] = {
      {0x80000000u, 24, 0x80},        // no sign extension
      {0xFF123456u, 24, 0xFF},        // the alpha byte of a colour
      {0xFFFFFFFFu, 31, 1},           {0xFFFFFFFFu, 0, 0xFFFFFFFFu},
      {0x12345678u, 32, 0},           {0xFFFFFFFFu, 33, 0},
      {0x12345678u, 255, 0},          {0x12345678u, 256, 0x12345678u},
      {0x80000000u, 256 + 4, 0x08000000u}, {0x12345678u, -1, 0},  // -1 counts as 255
  };
  Ref<V> v = make<V>();
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(v->shiftRightUnsigned(static_cast<int32_t>(c.value), c.n)), c.expected)
        << std::hex << "0x" << c.value << " >>> " << std::dec << c.n;
  }
}

// The whole part is rounded down, not towards zero: -1 is just under 0 in Q15 and prints as -1,
// while 3 plus 0x7FFF / 0x8000 still prints as 3.
TEST(V, DebugLabelIsASpaceAndTheWholePart) {
  struct Case {
    int32_t q15;
    const char* expected;
  };
  const Case cases[] = {{0, " 0"}, {0x8000 * 3 + 0x7FFF, " 3"}, {-1, " -1"}, {-0x18000, " -3"}};
  Ref<V> v = make<V>();
  for (const Case& c : cases) EXPECT_STREQ(v->debugLabel(c.q15)->text, c.expected) << c.q15;
}

// The message is not a format string: the "%d" comes out as written and the number follows it.
TEST(V, TracesWriteTheMessageAndNumbersSeparatedBySpaces) {
  Ref<V> v = make<V>();
  testing::internal::CaptureStdout();
  v->trace2(String::literal("swing"), -3, 4);
  v->trace1(String::literal("hit %d"), 12);
  v->trace(String::literal("water"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "swing -3 4\nhit %d 12\nwater\n");
}

// Shifting a packed colour needs a mask as well: 0x00010101 >> 1 alone is 0x00008080, where the
// low bit of one channel has become the top bit of its neighbour.
TEST(Blends, HalfAndQuarterDropTheTopByte) {
  EXPECT_EQ(half(static_cast<int32_t>(0xFFFFFFFFu)), 0x7F7F7F);
  EXPECT_EQ(quarter(static_cast<int32_t>(0xFFFFFFFFu)), 0x3F3F3F);
  EXPECT_EQ(half(0x00010101), 0) << "each channel loses its low bit, nothing crosses channels";
  EXPECT_EQ(quarter(0x00030303), 0);
  EXPECT_EQ(half(0x00FE80FE), 0x7F407F);
}

// Each part is rounded down before the sum. A quarter of the source is half(dst) + quarter(dst) +
// quarter(src): for 0x20 and 0xFF that is 0x10 + 0x08 + 0x3F = 0x57. Hence white over black at
// three quarters gives 0x7F + 0x3F = 0xBE, not 0xBF.
TEST(Blends, TheFourBlendsMatchTheirFormulasBitForBit) {
  struct Case {
    uint32_t dst;
    uint32_t src;
    int32_t quarterOfSource;
    int32_t halfOfSource;
    int32_t threeQuarters;
    int32_t opaque;
  };
  const Case cases[] = {
      {0xFF204060u, 0xE0FF8001u, 0x575048, 0x8F6030, 0xC67018, 0xFF8001},
      {0x00000000u, 0xFFFFFFFFu, 0x3F3F3F, 0x7F7F7F, 0xBEBEBE, 0xFFFFFF},
      {0x12FFFFFFu, 0x00000000u, 0xBEBEBE, 0x7F7F7F, 0x3F3F3F, 0x000000},
      {0x00030303u, 0x00010101u, 0x010101, 0x010101, 0x000000, 0x010101},  // the lost low bits
  };
  for (const Case& c : cases) {
    int32_t dst = static_cast<int32_t>(c.dst);
    int32_t src = static_cast<int32_t>(c.src);
    EXPECT_EQ(blendQuarter(dst, src), c.quarterOfSource) << std::hex << c.dst << " / " << c.src;
    EXPECT_EQ(blendHalf(dst, src), c.halfOfSource) << std::hex << c.dst << " / " << c.src;
    EXPECT_EQ(blendThreeQuarters(dst, src), c.threeQuarters) << std::hex << c.dst << " / " << c.src;
    EXPECT_EQ(blendOpaque(src), c.opaque) << std::hex << c.src;
  }
}

}  // namespace
