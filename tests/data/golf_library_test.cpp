// golf_library_test.cpp -- the built image library "golf.bin", checked for what the game relies on: count, sizes, anchors, tiling, on-screen sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/vdisplay.h"
#include "engine/vilib.h"
#include "game/golf_images.h"
#include "runtime/device.h"

namespace {

using namespace golf_images;
constexpr int kOpaque = 7;
// The course view's camera stands this far behind the ball at the first aim
// of a hole, with a focal length of 512 pixels (2^39 / depth in Q15).
constexpr int64_t kCameraDistance = 371348;

class GolfLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = device().programFolder();
    device().setProgramFolder(TOLVANE_DATA_DIR);
    lib = make<Vilib>(make<Vdisplay>(), String::literal("golf"), 0);
  }
  void TearDown() override { device().setProgramFolder(saved); }

  static int levelOf(int32_t pixel) { return static_cast<int>((static_cast<uint32_t>(pixel) >> 29) & 7); }
  int32_t pixelAt(int index, int x, int y) {
    Ref<Vpicture> p = lib->getDecodedImage(index);
    return p->pixels[y * p->width + x];
  }
  // The on-screen scale (Q15) the course view gives a sprite of this world
  // height, placed at the ball, the way the game sets it up.
  int32_t screenScale(int index, int32_t worldHeight, int32_t minScale, int32_t maxScale) {
    int64_t scale = (static_cast<int64_t>(worldHeight) << 15) / (static_cast<int64_t>(lib->getImage(index)->height) << 15);
    int64_t q = (int64_t{1} << 39) / kCameraDistance;
    int64_t s = (scale * q) >> 15;
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(s, minScale), maxScale));
  }

  std::string saved;
  Ref<Vilib> lib;
};

TEST_F(GolfLibrary, HoldsEveryImageOfTheGameAsRunLengthPictures) {
  ASSERT_EQ(lib->count, kCount);
  for (int i = 0; i < kCount; ++i) {
    Ref<Vpicture> p = lib->getDecodedImage(i);
    EXPECT_EQ(p->kind, Vpicture::kRunLength) << "image " << i;
    ASSERT_GT(p->width, 0) << "image " << i;
    ASSERT_GT(p->height, 0) << "image " << i;
    int covered = 0;
    for (int k = 0; k < p->pixels.length; ++k) covered += levelOf(p->pixels[k]) > 0;
    EXPECT_GT(covered, 0) << "image " << i << " is empty";
  }
}

// Whole on the smallest screen (176 wide), and short enough that the
// largest font's menu fits below it on a 320 x 240 screen.
TEST_F(GolfLibrary, TitleFitsTheSmallestScreenAnchoredAtItsCentre) {
  ASSERT_EQ(lib->count, kCount);
  Ref<Vpicture> title = lib->getImage(kTitle);
  EXPECT_GE(title->width, 150);
  EXPECT_LE(title->width, 176);
  EXPECT_GE(title->height, 70);
  EXPECT_LE(title->height, 90);
  EXPECT_NEAR(title->anchorX, title->width / 2, 1);
  EXPECT_NEAR(title->anchorY, title->height / 2, 1);
}

// The map and the course view address texels with & 31 and sample every
// one of them, so a texture is exactly 32 x 32, fully opaque, and its
// wrapped edges differ no more than neighbouring texels inside it do (the
// drawings keep stripe and check edges off the border).
TEST_F(GolfLibrary, GroundTexturesAreOpaqueAndTileWithoutSeams) {
  ASSERT_EQ(lib->count, kCount);
  auto diff = [](int32_t a, int32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) d += std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF));
    return d;
  };
  for (int kind = 1; kind <= kTextureCount; ++kind) {
    Ref<Vpicture> t = lib->getImage(kFirstTexture - 1 + kind);
    ASSERT_EQ(t->width, 32) << "texture " << kind;
    ASSERT_EQ(t->height, 32) << "texture " << kind;
    long inside = 0, seam = 0;
    for (int a = 0; a < 32; ++a) {
      for (int b = 0; b < 32; ++b) {
        EXPECT_EQ(levelOf(pixelAt(kind, a, b)), kOpaque) << "texture " << kind << " at " << a << "," << b;
      }
      for (int b = 0; b < 31; ++b) {
        inside += diff(pixelAt(kind, b, a), pixelAt(kind, b + 1, a)) + diff(pixelAt(kind, a, b), pixelAt(kind, a, b + 1));
      }
      seam += diff(pixelAt(kind, 31, a), pixelAt(kind, 0, a)) + diff(pixelAt(kind, a, 31), pixelAt(kind, a, 0));
    }
    // inside covers 31 pairs a line, the seam one: compare per pair.
    EXPECT_LE(seam * 31, inside * 2 + 31 * 64) << "texture " << kind << ": seam " << seam << ", inside " << inside;
  }
}

// The ball is placed 3640 units high with a smallest scale of 0.625: at the
// aiming distance it must be a visible 5 to 8 pixels.
TEST_F(GolfLibrary, BallIsFiveToEightPixelsAtTheAimingDistance) {
  ASSERT_EQ(lib->count, kCount);
  Ref<Vpicture> ball = lib->getImage(kBall);
  int32_t s = screenScale(kBall, 3640, 20480, 0x7FFFFFFF);
  int pixels = static_cast<int>((static_cast<int64_t>(ball->height) * s) >> 15);
  EXPECT_GE(pixels, 5) << "ball picture " << ball->width << "x" << ball->height << ", scale " << s;
  EXPECT_LE(pixels, 8) << "ball picture " << ball->width << "x" << ball->height << ", scale " << s;
  EXPECT_NEAR(ball->anchorX, ball->width / 2, 1);
  EXPECT_EQ(ball->anchorY, ball->height) << "the ball sits on the ground by its bottom";
  // The aiming marker shows the ball at the shadow's scale: same height.
  EXPECT_EQ(lib->getImage(kBallShadow)->height, ball->height);
}

// Every frame is anchored where the ball lies: the anchor is inside the
// picture and on the same foot line in every frame, so the body stays put
// when the frames change. At address (the full swing's and the putt's) the
// club head rests just inside the ball, toward the golfer: the ball's own
// 5 pixels above the anchor stay all but clear, the head is beside them.
TEST_F(GolfLibrary, GolferFramesShareTheBallAsAnchorAndAFootLine) {
  ASSERT_EQ(lib->count, kCount);
  for (int first : {kMaleGolfer, kFemaleGolfer}) {
    int lowest = 1 << 30, highest = -(1 << 30);
    for (int i = first; i < first + kGolferFrames; ++i) {
      Ref<Vpicture> p = lib->getImage(i);
      EXPECT_GE(p->anchorX, 0) << "frame " << i;
      EXPECT_LT(p->anchorX, p->width) << "frame " << i;
      EXPECT_GE(p->anchorY, 0) << "frame " << i;
      EXPECT_LT(p->anchorY, p->height) << "frame " << i;
      int below = p->height - p->anchorY;  // the feet reach a little below the ball
      lowest = std::min(lowest, below);
      highest = std::max(highest, below);
    }
    EXPECT_LE(highest - lowest, 3) << "golfer from " << first << ": foot line moves " << lowest << ".." << highest;
    EXPECT_LE(highest, 10) << "golfer from " << first;
    for (int address : {first, first + kPuttStanceFrame}) {
      Ref<Vpicture> p = lib->getImage(address);
      auto covered = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = p->anchorY + y0; y <= p->anchorY + y1; ++y) {
          for (int x = p->anchorX + x0; x <= p->anchorX + x1; ++x) {
            if (x >= 0 && x < p->width && y >= 0 && y < p->height) n += levelOf(pixelAt(address, x, y)) > 0;
          }
        }
        return n;
      };
      EXPECT_LE(covered(-2, 2, -5, -1), 4) << "frame " << address << ": the club covers the ball";
      EXPECT_GT(covered(-10, -3, -3, 1), 0) << "frame " << address << ": no club head beside the ball";
    }
  }
}

// The golfer sprite is made with his putting stance and scaled from it to 2
// units with a largest scale of 1: drawn no taller than 2 units look from the
// camera, every frame is shown pixel for pixel, as it was drawn.
TEST_F(GolfLibrary, GolferIsShownAtItsOwnSizeAtTheFirstAim) {
  ASSERT_EQ(lib->count, kCount);
  const int stance = kMaleGolfer + kPuttStanceFrame;
  EXPECT_EQ(screenScale(stance, 0xfffc, 0x8000, 0x8000), 0x8000);
  int32_t unclamped = screenScale(stance, 0xfffc, 0, 0x7FFFFFFF);
  EXPECT_GE(unclamped, 0x8000) << "his putting stance is " << lib->getImage(stance)->height << " high";
  EXPECT_LE(unclamped, 0x8000 * 5 / 4) << "his putting stance is " << lib->getImage(stance)->height
                                       << " high: the golfer would be drawn smaller than he looks";
}

}  // namespace
