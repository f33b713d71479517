// vpicture_test.cpp -- the picture blit (scale, depth test, coverage levels, opacity) and the shadow blit.
#include "engine/vpicture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Draws small pictures and their shadows into a 6 x 6 frame and compares every pixel with a
// hand-built expectation. A picture pixel carries a coverage level in its top three bits, while a
// frame pixel carries a depth in its top byte, smaller meaning nearer; both keep the colour in the
// low 24 bits. Tests build the source with px and picture, the target with frame, and check
// through expectFrame. Positions, scale and opacity are Q15, so 0x8000 stands for one pixel, full
// size or full opacity.
constexpr int32_t kFrame = 6;

// px(7, 0x123456) gives 0xE0123456. The shift is done unsigned because levels from 4 up reach the
// sign bit; rgb must stay within 24 bits.
int32_t px(uint32_t level, int32_t rgb) { return static_cast<int32_t>((level << 29) | static_cast<uint32_t>(rgb)); }

// Needs at least w * h values in row order and ignores the rest, which lets the scale test pass
// one 16-pixel grid for a 2 x 2 picture as well.
Ref<Vpicture> picture(int16_t w, int16_t h, const std::vector<int32_t>& pixels) {
  Ref<Vpicture> p = make<Vpicture>();
  p->width = w;
  p->height = h;
  p->pixels = IntArray(w * h);
  for (int32_t i = 0; i < w * h; ++i) p->pixels[i] = pixels[i];
  return p;
}

IntArray frame(int32_t value) {
  IntArray f(kFrame * kFrame);
  for (int32_t i = 0; i < f.length; ++i) f[i] = value;
  return f;
}

std::string hex(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(v));
  return text;
}

// Stops at the first difference, so one wrong blend does not flood the log; expected must be at
// least as long as the frame.
void expectFrame(const IntArray& actual, const std::vector<int32_t>& expected) {
  for (int32_t i = 0; i < actual.length; ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << "pixel (" << i % kFrame << ", " << i / kFrame << ") is " << hex(actual[i]) << ", expected "
                    << hex(expected[i]);
      return;
    }
  }
}

constexpr int32_t kGround = 0x05204060;  // depth byte 5

}  // namespace

TEST(VpictureDraw, UnscaledLevelsBlendAndOffPicturePixelsAreLeftAlone) {
  // A 2x2 picture at (1, 1): opaque, level 3, transparent, level 5.
  Ref<Vpicture> p = picture(2, 2, {px(7, 0x123456), px(3, 0xFF0000), px(0, 0xABCDEF), px(5, 0x00FF00)});
  IntArray f = frame(kGround);
  // The sprite's depth 3 is nearer than the ground's 5, so no pixel is hidden and the count is 0.
  // The transparent pixel, at (1, 2), must keep the ground's depth as well as its colour.
  int32_t hidden = p->draw(f, kFrame, kFrame, 0, 0, kFrame, kFrame, 1 << 15, 1 << 15, 0x8000, 3, 0x8000);
  EXPECT_EQ(hidden, 0);
  std::vector<int32_t> expected(kFrame * kFrame, kGround);
  expected[1 * kFrame + 1] = 0x03123456;  // the colour exactly, with the sprite's depth
  expected[1 * kFrame + 2] = (half(kGround) + half(0xFF0000)) | 0x03000000;
  expected[2 * kFrame + 2] = (quarter(kGround) + quarter(0x00FF00) + half(0x00FF00)) | 0x03000000;
  expectFrame(f, expected);
}

// At half size, target (1, 1) reads source (2, 2), which is index 2 * 4 + 2 = 10 and so 0x10A. At
// double size, target (3, 0) reads source (1, 0), 0x101.
TEST(VpictureDraw, ScaleSamplesNearestPixels) {
  std::vector<int32_t> grid;
  for (int32_t i = 0; i < 16; ++i) grid.push_back(px(7, 0x100 + i));
  struct Case {
    const char* name;
    int16_t w, h;
    int32_t scale, right, bottom;
    std::vector<int32_t> expectedRgb;  // row-major over the clip, from (0, 0)
  } cases[] = {
      {"half size uses every other pixel of every other row", 4, 4, 0x4000, 2, 2,
       {0x100, 0x102, 0x108, 0x10A}},
      {"double size covers 2 x 2 per pixel", 2, 2, 0x10000, 4, 4,
       {0x100, 0x100, 0x101, 0x101, 0x100, 0x100, 0x101, 0x101, 0x102, 0x102, 0x103, 0x103, 0x102, 0x102, 0x103,
        0x103}},
  };
  for (const Case& c : cases) {
    Ref<Vpicture> p = picture(c.w, c.h, grid);
    IntArray f = frame(kGround);
    p->draw(f, kFrame, kFrame, 0, 0, c.right, c.bottom, 0, 0, c.scale, 0, 0x8000);
    std::vector<int32_t> expected(kFrame * kFrame, kGround);
    // The pictures are drawn at depth 0, so the expected pixels are the bare colours with a zero
    // top byte.
    for (int32_t y = 0; y < c.bottom; ++y)
      for (int32_t x = 0; x < c.right; ++x) expected[y * kFrame + x] = c.expectedRgb[y * c.right + x];
    SCOPED_TRACE(c.name);
    expectFrame(f, expected);
  }
}

// A pixel is hidden only where the frame is strictly nearer; an equal depth is drawn over. Drawn
// pixels take the sprite's depth 10, so later sprites are tested against it.
TEST(VpictureDraw, DepthTestCountsHiddenPixels) {
  Ref<Vpicture> p = picture(3, 1, {px(7, 0xAAAAAA), px(7, 0xBBBBBB), px(7, 0xCCCCCC)});
  IntArray f = frame(0);
  f[0] = 0x09000001;  // nearer than depth 10
  f[1] = 0x0A000002;  // the same depth
  // As a signed number this pixel is negative, so the depth byte has to be compared unsigned to
  // count as 255 and not as the nearest.
  f[2] = static_cast<int32_t>(0xFF000003u);  // the farthest
  EXPECT_EQ(p->draw(f, kFrame, kFrame, 0, 0, 3, 1, 0, 0, 0x8000, 10, 0x8000), 1);
  EXPECT_EQ(hex(f[0]), hex(0x09000001)) << "hidden: left unchanged";
  EXPECT_EQ(hex(f[1]), hex(0x0ABBBBBB));
  EXPECT_EQ(hex(f[2]), hex(0x0ACCCCCC));
}

// Opacity scales the level and rounds down: 7 * 0x4000 / 0x8000 = 3.5 gives 3, and 7 * 0x6000 /
// 0x8000 = 5.25 gives 5. A level lowered to 0 this way still blends a quarter, unlike a source
// pixel whose own level is 0, which is skipped; opacity 0 therefore does not hide a picture.
TEST(VpictureDraw, LevelsPickTheBlendAndOpacityLowersThem) {
  const int32_t src = 0x80C0E0;
  const int32_t q = quarter(kGround) + quarter(src) + half(kGround);
  const int32_t h = half(kGround) + half(src);
  const int32_t tq = quarter(kGround) + quarter(src) + half(src);
  struct Case {
    const char* name;
    uint32_t level;
    int32_t opacity, expected;
  } cases[] = {
      {"level 1: a quarter", 1, 0x8000, q},
      {"level 2: a quarter", 2, 0x8000, q},
      {"level 3: half", 3, 0x8000, h},
      {"level 4: half", 4, 0x8000, h},
      {"level 5: three quarters", 5, 0x8000, tq},
      {"level 6: three quarters", 6, 0x8000, tq},
      {"level 7: the colour", 7, 0x8000, src},
      {"0x4000 turns level 7 into 3: half", 7, 0x4000, half(kGround) + half(0x80C0E0)},
      {"0 turns every level into a quarter blend", 7, 0, quarter(kGround) + quarter(0x80C0E0) + half(kGround)},
      {"0 with level 1", 1, 0, quarter(kGround) + quarter(0x80C0E0) + half(kGround)},
      {"0x6000 turns level 7 into 5: three quarters", 7, 0x6000,
       quarter(kGround) + quarter(0x80C0E0) + half(0x80C0E0)},
  };
  for (const Case& c : cases) {
    Ref<Vpicture> p = picture(1, 1, {px(c.level, 0x80C0E0)});
    IntArray f = frame(kGround);
    p->draw(f, kFrame, kFrame, 0, 0, 1, 1, 0, 0, 0x8000, 2, c.opacity);
    EXPECT_EQ(hex(f[0]), hex(c.expected | 0x02000000)) << c.name;
  }
}

// At scale 0 neither the picture nor its shadow may touch the frame, depth byte included.
TEST(VpictureDraw, ScaleZeroDrawsNothingAndReturnsOne) {
  Ref<Vpicture> p = picture(1, 1, {px(7, 0xFFFFFF)});
  IntArray f = frame(kGround);
  EXPECT_EQ(p->draw(f, kFrame, kFrame, 0, 0, 1, 1, 0, 0, 0, 0, 0x8000), 1);
  EXPECT_EQ(f[0], kGround);
  p->drawShadow(f, kFrame, kFrame, 0, 0, 1, 1, 0, 0, 0, 5, 0x8000);
  EXPECT_EQ(f[0], kGround);
}

// Ground is darkened when it lies 0 to 3 depth steps behind the shadow: 4 and 7 qualify here, 3
// and 8 do not. Darkened pixels take the shadow's depth 4, even where the ground was at 7.
TEST(VpictureShadow, HalfHeightSilhouetteShearsRightAndKeepsToNearbyGround) {
  // A 3x4 opaque picture: its shadow is two rows, the second one pixel to the right.
  Ref<Vpicture> p = picture(3, 4, std::vector<int32_t>(12, px(7, 0xFFFFFF)));
  IntArray f = frame(0x04808080);  // ground at the shadow's depth 4
  f[0 * kFrame + 1] = 0x07808080;  // three steps farther: darkened
  f[0 * kFrame + 2] = 0x03808080;  // nearer: untouched
  f[1 * kFrame + 2] = 0x08808080;  // four steps farther: untouched
  p->drawShadow(f, kFrame, kFrame, 0, 0, kFrame, kFrame, 0, 0, 0x8000, 4, 128);
  std::vector<int32_t> expected(kFrame * kFrame, 0x04808080);
  // 7 * 128 / 0x8000 is below 1, so the level falls to 0, which still takes a quarter away: 0x80
  // becomes 0x20 + 0x40 = 0x60.
  int32_t dark = (quarter(0x808080) + half(0x808080)) | 0x04000000;  // strength 128 makes every level 0
  expected[0 * kFrame + 0] = dark;
  expected[0 * kFrame + 1] = dark;
  expected[0 * kFrame + 2] = 0x03808080;
  expected[1 * kFrame + 1] = dark;
  expected[1 * kFrame + 2] = 0x08808080;
  expected[1 * kFrame + 3] = dark;
  expectFrame(f, expected);
}

// Only the level matters, not the picture's colour. Level 7 leaves a quarter of the ground (0x20
// of 0x80), level 3 half (0x40), level 1 three quarters (0x60), and a source level of 0 leaves it
// untouched.
TEST(VpictureShadow, FullStrengthDarkensByLevel) {
  Ref<Vpicture> p = picture(3, 2, {px(7, 0), px(3, 0), px(1, 0), px(0, 0), px(0, 0), px(0, 0)});
  IntArray f = frame(0x04808080);
  p->drawShadow(f, kFrame, kFrame, 0, 0, kFrame, 1, 0, 0, 0x8000, 4, 0x8000);
  std::vector<int32_t> expected(kFrame * kFrame, 0x04808080);
  expected[0] = quarter(0x808080) | 0x04000000;
  expected[1] = half(0x808080) | 0x04000000;
  expected[2] = (quarter(0x808080) + half(0x808080)) | 0x04000000;
  expectFrame(f, expected);
}
