// vterrain_screenshot_test.cpp -- the test course in the course view from three cameras, as PNG files to look at in the test's own folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "ilib/png_image.h"
#include "swf/course_fixture.h"
#include "support/scratch_folder.h"
#include "swf/test_course.h"

namespace {

constexpr Fixed kUnit = 0x8000;
constexpr int32_t kW = 240;
constexpr int32_t kH = 320;
constexpr int32_t kOpaque = static_cast<int32_t>(0xE0000000u);
// The camera's distance behind the ball and its eye height on a 240 x 320
// screen, with the horizon 160 rows up from the bottom, as the game sets them.
constexpr Fixed kBehindBall = 371348;
constexpr Fixed kEyeHeight = 101028;

// A disc of diameter n in white (the ball) or a red pennant on a pole.
std::vector<int32_t> disc(int32_t n) {
  std::vector<int32_t> p(static_cast<size_t>(n * n));
  for (int32_t y = 0; y < n; ++y) {
    for (int32_t x = 0; x < n; ++x) {
      int32_t dx = 2 * x + 1 - n;
      int32_t dy = 2 * y + 1 - n;
      p[static_cast<size_t>(y * n + x)] = dx * dx + dy * dy <= n * n ? kOpaque | 0xF4F4F4 : 0;
    }
  }
  return p;
}
std::vector<int32_t> pin(int32_t w, int32_t h) {
  std::vector<int32_t> p(static_cast<size_t>(w * h));
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      int32_t c = 0;
      if (x == 0) c = kOpaque | 0xEEEEEE;
      if (x > 0 && y < h / 3 && x < w - (y * 3 * w) / h / 2) c = kOpaque | 0xE02020;
      p[static_cast<size_t>(y * w + x)] = c;
    }
  }
  return p;
}

// Parent and child hold each other, so a scene is dismantled when dropped.
struct Scene {
  Scene() = default;
  Scene(Scene&&) = default;
  ~Scene() {
    if (view) view->removeAllChildren();
    if (root) root->removeAllChildren();
  }
  Ref<Vilib> library;
  Ref<VpolyTerrain> course;
  Ref<Viewport> root;
  Ref<Vterrain> view;
  Ref<Vsprite> ball;
  Ref<Vsprite> flag;
};

Scene makeScene() {
  Scene s;
  s.library = course_fixture::groundTextures();
  s.course = course_fixture::loadCourse(test_course::bytes(), s.library);
  s.root = make<Viewport>();
  s.root->setSize(kW, kH);
  s.view = make<Vterrain>(kW, kH, true);
  s.view->terrain = s.course;
  s.view->groundTextures = s.library;
  s.view->setHorizon(kH - 160);
  s.view->setSky(static_cast<int32_t>(0xFF005995u), static_cast<int32_t>(0xFF3399FFu));
  s.root->addChild(s.view);

  Ref<Vilib> sprites = course_fixture::emptyLibrary(2);
  course_fixture::setPicture(*sprites, 0, 8, 8, disc(8));
  course_fixture::setPicture(*sprites, 1, 12, 48, pin(12, 48));
  s.ball = make<Vsprite>();
  s.ball->setImage(sprites, 0);
  s.ball->setAnchor(4, 8);
  s.ball->setScale(3640 / 8);  // 0.11 units tall, as the game makes the ball
  s.ball->setMinScale(20480);
  s.flag = make<Vsprite>();
  s.flag->setImage(sprites, 1);
  s.flag->setAnchor(0, 48);
  s.flag->setScale(0xFFFC / 48);  // 2 units tall
  s.flag->setMinScale(4096);
  s.flag->shadow = 1;
  s.flag->snapToPixel = 1;
  Fixed gx = test_course::kGreenX * kUnit;
  Fixed gz = test_course::kGreenZ * kUnit;
  s.flag->setWorldPosition(gx, s.course->heightAt(gx, gz), gz);
  s.view->addChild(s.flag);
  s.view->addChild(s.ball);
  return s;
}

void render(Scene& s) {
  s.root->layout(0, 0, kFixedOne);
  s.root->dirtyCount = 0;
  s.view->draw(s.root->frameBuffer, kW, kH, 0, 0, kW, kH);
}

// Written to the test process's own folder, which a failed run keeps (and
// names) so that the pictures can be looked at.
void save(const Scene& s, const std::string& name) {
  RgbaImage image;
  image.width = kW;
  image.height = kH;
  image.argb.resize(static_cast<size_t>(kW * kH));
  for (int32_t i = 0; i < kW * kH; ++i)
    image.argb[static_cast<size_t>(i)] = 0xFF000000u | (s.root->frameBuffer[i] & 0xFFFFFF);
  std::string error;
  std::string path = scratchPath(name);
  EXPECT_TRUE(writePng(path, image, error)) << path << ": " << error;
}

// What anyone looking at the picture would notice: sky on top, ground
// below, and ground that is textured and shaded rather than one colour or noise.
void expectGroundUnderSky(const Scene& s, const char* what) {
  const IntArray& fb = s.root->frameBuffer;
  for (int32_t x = 0; x < kW; x += 8) {
    EXPECT_EQ(fb[x], s.view->sky[0]) << what << ": sky at the top, column " << x;
    EXPECT_NE(fb[(kH - 1) * kW + x], s.view->sky[kH - 1]) << what << ": ground at the bottom, column " << x;
  }
  // Neighbouring ground pixels mostly differ a little, seldom a lot.
  int64_t steps = 0;
  int64_t jumps = 0;
  int64_t differ = 0;
  for (int32_t y = kH / 2; y < kH; ++y) {
    for (int32_t x = 1; x < kW; ++x) {
      int32_t a = fb[y * kW + x];
      int32_t b = fb[y * kW + x - 1];
      int32_t d = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        int32_t c = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
        d += c < 0 ? -c : c;
      }
      ++steps;
      differ += d != 0;
      jumps += d > 96;
    }
  }
  EXPECT_GT(differ * 10, steps) << what << ": textured, not flat colour";
  EXPECT_LT(jumps * 50, steps) << what << ": smooth, not noise";
}

TEST(CourseViewScreenshot, LowBehindTheBallAtTheTee) {
  Scene s = makeScene();
  Fixed bx = test_course::kTeeX * kUnit;
  Fixed bz = test_course::kTeeZ * kUnit;
  s.ball->setWorldPosition(bx, s.course->heightAt(bx, bz), bz);
  // As the game aims: at the ball, facing the pin, eye height measured at the ball, then back.
  s.view->setWorldPosition(bx, 0, bz);
  s.view->lookAt(test_course::kGreenX * kUnit, test_course::kGreenZ * kUnit);
  s.view->setEyeHeight(kEyeHeight);
  s.view->moveForward(-kBehindBall);
  render(s);
  save(s, "terrain-view-tee.png");
  expectGroundUnderSky(s, "behind the ball");
  EXPECT_LT(s.ball->left, s.ball->right) << "the ball is on screen";
  EXPECT_EQ(s.ball->hiddenPixels, 0);
  EXPECT_LT(s.flag->left, s.flag->right) << "the pin is on screen";
}

TEST(CourseViewScreenshot, HighOverTheFairwayBeforeTheHill) {
  Scene s = makeScene();
  Fixed cx = (test_course::kGreenX - 50) * kUnit;
  Fixed cz = (test_course::kGreenZ + 120) * kUnit;
  s.ball->setWorldPosition(cx + 20 * kUnit, s.course->heightAt(cx + 20 * kUnit, cz - 30 * kUnit), cz - 30 * kUnit);
  s.view->placeOnGround(cx, 24 * kUnit, cz);
  s.view->lookAt(test_course::kGreenX * kUnit, test_course::kGreenZ * kUnit);
  s.view->setHorizon(kH / 4);
  s.view->setSky(static_cast<int32_t>(0xFF005995u), static_cast<int32_t>(0xFF3399FFu));
  render(s);
  save(s, "terrain-view-high.png");
  expectGroundUnderSky(s, "high");
}

TEST(CourseViewScreenshot, LookingOverThePond) {
  Scene s = makeScene();
  Fixed px = test_course::kPondX * kUnit;
  Fixed pz = test_course::kPondZ * kUnit;
  s.view->placeOnGround(px + 70 * kUnit, 6 * kUnit, pz + 50 * kUnit);
  s.view->lookAt(px, pz);
  s.ball->setWorldPosition(px + 40 * kUnit, s.course->heightAt(px + 40 * kUnit, pz + 30 * kUnit), pz + 30 * kUnit);
  render(s);
  save(s, "terrain-view-pond.png");
  expectGroundUnderSky(s, "over the pond");
  // Water (blue above green and red) shows in the middle of the picture.
  int32_t water = 0;
  for (int32_t y = kH / 2; y < kH; ++y) {
    for (int32_t x = 0; x < kW; ++x) {
      int32_t p = s.root->frameBuffer[y * kW + x];
      int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      water += b > g + 20 && b > r + 20;
    }
  }
  EXPECT_GT(water, kW * 10) << "the pond is in view";
}

}  // namespace
