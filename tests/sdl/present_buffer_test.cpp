// present_buffer_test.cpp -- the hand-over of repainted rectangles from the game thread to the window thread.
#include "sdl/present_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how captured rectangles of a game frame gather in a PresentBuffer until one take hands
// them over. The tests capture from frames built by frameOf, and take runs takePending with a
// callback that copies its arguments into an Upload, so calls stays 0 when nothing was pending. A
// true result from capture asks for an event to be posted; further captures return false until a
// take or a failed post.
struct Upload {
  int calls = 0;
  int32_t width = 0, height = 0;
  PixelRect region;
  std::vector<int32_t> pixels;
};

Upload take(PresentBuffer& buffer) {
  Upload u;
  buffer.takePending([&](const int32_t* pixels, int32_t w, int32_t h, PixelRect r) {
    u.calls++;
    u.width = w;
    u.height = h;
    u.region = r;
    u.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h);
  });
  return u;
}

// Each pixel is base plus its index, so 8x4 frames with bases 0 and 1000 hold 0..31 and
// 1000..1031: a stale pixel can't pass for a repainted one.
std::vector<int32_t> frameOf(int w, int h, int32_t base) {
  std::vector<int32_t> f(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < f.size(); i++) f[i] = base + static_cast<int32_t>(i);
  return f;
}

TEST(PresentBuffer, FirstCaptureTakesTheWholeFrameAndPostsOnce) {
  PresentBuffer buffer;
  std::vector<int32_t> frame = frameOf(8, 4, 100);
  EXPECT_TRUE(buffer.capture(frame.data(), 8, 4, PixelRect{1, 1, 2, 2}));
  EXPECT_FALSE(buffer.capture(frame.data(), 8, 4, PixelRect{5, 2, 6, 3})) << "one event for both";
  Upload u = take(buffer);
  ASSERT_EQ(u.calls, 1);
  EXPECT_EQ(u.width, 8);
  EXPECT_EQ(u.height, 4);
  EXPECT_EQ(u.region.left, 0);
  EXPECT_EQ(u.region.right, 8);
  EXPECT_EQ(u.region.bottom, 4);
  EXPECT_EQ(u.pixels, frame);
  EXPECT_EQ(take(buffer).calls, 0) << "nothing pending after the take";
}

TEST(PresentBuffer, LaterCapturesCopyOnlyTheirRectanglesAndMerge) {
  PresentBuffer buffer;
  std::vector<int32_t> first = frameOf(8, 4, 0);
  buffer.capture(first.data(), 8, 4, PixelRect{0, 0, 8, 4});
  take(buffer);
  std::vector<int32_t> second = frameOf(8, 4, 1000);
  EXPECT_TRUE(buffer.capture(second.data(), 8, 4, PixelRect{1, 0, 3, 1})) << "the window has to be told again";
  EXPECT_FALSE(buffer.capture(second.data(), 8, 4, PixelRect{6, 2, 12, 9}));  // clipped to (6, 2, 8, 4)
  // The union of (1, 0, 3, 1) and (6, 2, 8, 4) is (1, 0, 8, 4), which also spans pixels that
  // neither capture touched.
  Upload u = take(buffer);
  EXPECT_EQ(u.region.left, 1);
  EXPECT_EQ(u.region.top, 0);
  EXPECT_EQ(u.region.right, 8);
  EXPECT_EQ(u.region.bottom, 4);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) {
      // Right and bottom are exclusive: x 1..2 in row 0 and x 6..7 in rows 2..3 are new, and the
      // rest must keep the first frame's values.
      bool repainted = (y == 0 && x >= 1 && x < 3) || (y >= 2 && x >= 6);
      int32_t want = repainted ? second[y * 8 + x] : first[y * 8 + x];
      EXPECT_EQ(u.pixels[y * 8 + x], want) << "pixel (" << x << ", " << y << ")";
    }
}

TEST(PresentBuffer, ANewGameSizeReplacesTheBufferAndIgnoresEmptyRectangles) {
  PresentBuffer buffer;
  std::vector<int32_t> small = frameOf(4, 4, 0);
  buffer.capture(small.data(), 4, 4, PixelRect{0, 0, 4, 4});
  take(buffer);
  EXPECT_FALSE(buffer.capture(small.data(), 4, 4, PixelRect{3, 3, 3, 9}));
  EXPECT_FALSE(buffer.capture(small.data(), 4, 4, PixelRect{-5, -5, 0, 0}));
  EXPECT_EQ(take(buffer).calls, 0);
  std::vector<int32_t> wide = frameOf(6, 2, 50);
  // A 1x1 rectangle still uploads all of 6x2, since no pixels of the old 4x4 frame fit the new
  // size.
  EXPECT_TRUE(buffer.capture(wide.data(), 6, 2, PixelRect{0, 0, 1, 1}));
  Upload u = take(buffer);
  EXPECT_EQ(u.width, 6);
  EXPECT_EQ(u.height, 2);
  EXPECT_EQ(u.region.right, 6);
  EXPECT_EQ(u.pixels, wide);
}

TEST(PresentBuffer, AFailedPostIsRetriedByTheNextCapture) {
  PresentBuffer buffer;
  std::vector<int32_t> frame = frameOf(4, 4, 0);
  EXPECT_TRUE(buffer.capture(frame.data(), 4, 4, PixelRect{0, 0, 1, 1}));
  // Without this call the next capture would return false, as the first one is still pending.
  buffer.postFailed();
  EXPECT_TRUE(buffer.capture(frame.data(), 4, 4, PixelRect{1, 1, 2, 2}));
}

}  // namespace
