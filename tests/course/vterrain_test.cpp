// vterrain_test.cpp -- the course view: camera, projection of sprites, sky, layout signatures and sprite drawing.
#include "course/vterrain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/vdisplay.h"
#include "engine/vpicture.h"
#include "runtime/string.h"

namespace {

constexpr Fixed kUnit = 0x8000;                                 // one world unit (one map pixel)
constexpr int32_t kOpaque = static_cast<int32_t>(0xE0000000u);  // coverage level 7

// An image library held in memory: one solid, fully covered picture per
// entry, already decoded.
Ref<Vilib> solidLibrary(const std::vector<std::pair<int32_t, int32_t>>& sizes, int32_t rgb) {
  Ref<Vilib> library = make<Vilib>(make<Vdisplay>(), String::literal("no-such-library"), 0);
  library->count = static_cast<int32_t>(sizes.size());
  library->entries = RefArray<Vpicture>(library->count);
  for (int32_t i = 0; i < library->count; ++i) {
    Ref<Vpicture> p = make<Vpicture>();
    p->kind = Vpicture::kRunLength;
    p->width = static_cast<int16_t>(sizes[i].first);
    p->height = static_cast<int16_t>(sizes[i].second);
    p->pixels = IntArray(p->width * p->height);
    for (int32_t k = 0; k < p->pixels.length; ++k) p->pixels[k] = kOpaque | rgb;
    library->entries[i] = p;
  }
  return library;
}

struct Bounds {
  int32_t left, top, right, bottom;
  bool operator==(const Bounds&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << "(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}
Bounds boundsOf(const Vsprite& s) { return {s.left, s.top, s.right, s.bottom}; }

// A 240 x 320 view with its camera at (100, 10, 100) looking toward -z
// (the heading of a new view, whose cosine is exactly 1.0).
class CourseViewCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    view = make<Vterrain>(240, 320, true);
    view->setWorldPosition(100 * kUnit, 10 * kUnit, 100 * kUnit);
    view->setHorizon(160);
  }
  // A 10 x 10 sprite with no anchor, dx across and ahead units in front of the camera.
  Ref<Vsprite> spriteAt(Fixed across, Fixed ahead, Fixed up = 0) {
    Ref<Vsprite> s = make<Vsprite>();
    s->setSize(10, 10);
    s->setWorldPosition(view->worldX + across, view->worldY + up, view->worldZ - ahead);
    return s;
  }
  Ref<Vterrain> view;
};

TEST_F(CourseViewCamera, SpriteTenAheadIsCentredAtScale512OverDistance) {
  Ref<Vsprite> s = spriteAt(0, 10 * kUnit);
  view->projectSprite(s);
  EXPECT_EQ(s->drawScale, 0x199999);
  EXPECT_EQ(s->drawX, 240 << 14) << "the centre column";
  EXPECT_EQ(s->drawY, 160 << 15) << "level with the eye: on the horizon";
  EXPECT_EQ(s->depth, 0x20000) << "half the distance, one step nearer";
  // 10 pixels at 51.2 times: 512 pixels from the centre column and the horizon on.
  EXPECT_EQ(boundsOf(*s), (Bounds{120, 160, 632, 672}));
}

TEST_F(CourseViewCamera, LateralAndHeightOffsetsProjectAt512OverDistance) {
  // q = 2^39 / 0x50000 = 1677721: one unit at distance 10 is 51.2 pixels.
  Ref<Vsprite> right = spriteAt(kUnit, 10 * kUnit, kUnit);
  view->projectSprite(right);
  EXPECT_EQ(right->drawX, (240 << 14) + 1677721);
  EXPECT_EQ(right->drawY, (160 << 15) - 1677721) << "higher in the world is higher on the screen";
  Ref<Vsprite> left = spriteAt(-2 * kUnit, 10 * kUnit, -kUnit);
  view->projectSprite(left);
  EXPECT_EQ(left->drawX, (240 << 14) - 2 * 1677721);
  EXPECT_EQ(left->drawY, (160 << 15) + 1677721);
}

TEST_F(CourseViewCamera, SpritesTooNearBehindOrTooFarGetEmptyBounds) {
  struct Case {
    Fixed ahead;
    bool visible;
  } cases[] = {
      {8 * kUnit, false},     // 8.0 is still too near
      {8 * kUnit + 1, true},  // the nearest drawn
      {-10 * kUnit, false},   // behind the camera
      {0, false},             // at the camera
      {0xFF7FFFF, true},      // the farthest drawn
      {0xFF80000, false},     // beyond the distance limit
  };
  for (const Case& c : cases) {
    Ref<Vsprite> s = spriteAt(0, c.ahead);
    s->setBounds(1, 2, 3, 4);
    view->projectSprite(s);
    if (c.visible) {
      EXPECT_LT(s->left, s->right) << "ahead " << c.ahead;
    } else {
      EXPECT_EQ(boundsOf(*s), (Bounds{0, 0, 0, 0})) << "ahead " << c.ahead;
    }
  }
}

TEST_F(CourseViewCamera, SetHeadingMasksAndRecomputesOnlyOnChange) {
  view->setHeading(0x8000 + 5);
  EXPECT_EQ(view->getHeading(), 5);
  EXPECT_EQ(view->headingCos, fixedCos(5));
  EXPECT_EQ(view->headingSin, fixedSin(5));
  // Marks that a recomputation would overwrite.
  view->headingCos = 1234;
  view->headingSin = 5678;
  view->setHeading(5);
  view->setHeading(0x18005);
  EXPECT_EQ(view->headingCos, 1234) << "the same heading keeps the cached cosine";
  EXPECT_EQ(view->headingSin, 5678);
  view->setHeading(6);
  EXPECT_EQ(view->headingCos, fixedCos(6));
  EXPECT_EQ(view->headingSin, fixedSin(6));
}

TEST_F(CourseViewCamera, LookAtTurnsTowardThePointWithoutMasking) {
  view->lookAt(view->worldX, view->worldZ - 50 * kUnit);
  EXPECT_EQ(view->getHeading(), 0) << "up the map";
  view->lookAt(view->worldX + 50 * kUnit, view->worldZ);
  EXPECT_EQ(view->getHeading(), 0x2000) << "toward +x";
  EXPECT_EQ(view->headingSin, fixedSin(0x2000));
  view->lookAt(view->worldX - 50 * kUnit, view->worldZ);
  EXPECT_EQ(view->getHeading(), -0x2000) << "toward -x, left negative";
  EXPECT_EQ(view->headingCos, fixedCos(-0x2000));
  EXPECT_EQ(view->headingSin, fixedSin(-0x2000));
}

TEST_F(CourseViewCamera, MoveForwardAndRotationsFollowTheHeading) {
  // A new view's cosine is exactly 1.0: forward is straight up the map.
  view->moveForward(371348);
  EXPECT_EQ(view->worldX, 100 * kUnit);
  EXPECT_EQ(view->worldZ, 100 * kUnit - 371348);
  EXPECT_EQ(view->worldY, 10 * kUnit);
  EXPECT_EQ(view->rotateX(3 * kUnit, -2 * kUnit), 3 * kUnit) << "across is +x";
  EXPECT_EQ(view->rotateZ(3 * kUnit, -2 * kUnit), -2 * kUnit) << "ahead is -z";

  // Looking toward +x: forward is +x, across (to the right) is +z.
  view->setHeading(0x2000);
  Fixed x0 = view->worldX;
  Fixed z0 = view->worldZ;
  view->moveForward(10 * kUnit);
  EXPECT_EQ(view->worldX - x0, fixedMul(10 * kUnit, 32767));
  EXPECT_EQ(view->worldZ - z0, -fixedMul(10 * kUnit, 1));
  EXPECT_NEAR(view->rotateX(0, -4 * kUnit), 4 * kUnit, 8) << "ahead is +x";
  EXPECT_NEAR(view->rotateZ(4 * kUnit, 0), 4 * kUnit, 8) << "right is +z";
  EXPECT_NEAR(view->rotateX(4 * kUnit, 0), 0, 8);
}

TEST(CourseViewSky, GradientRowsThenBottomColour) {
  Ref<Vterrain> view = make<Vterrain>(8, 60, true);
  view->setHorizon(30);
  view->setSky(static_cast<int32_t>(0xFF005995u), static_cast<int32_t>(0xFF3399FFu));
  ASSERT_EQ(view->sky.length, 60);
  // 40 gradient rows (horizon + 10), step 0x8000 / 40 = 819.
  EXPECT_EQ(static_cast<uint32_t>(view->sky[0]), 0xFF005995u);
  EXPECT_EQ(static_cast<uint32_t>(view->sky[20]), 0xFF1978C9u);
  EXPECT_EQ(static_cast<uint32_t>(view->sky[39]), 0xFF3197FCu);
  for (int32_t y = 40; y < 60; ++y) EXPECT_EQ(static_cast<uint32_t>(view->sky[y]), 0xFF3399FFu) << "row " << y;
  ASSERT_EQ(view->columnTop.length, 8);
  for (int32_t c = 0; c < 8; ++c) EXPECT_EQ(view->columnTop[c], 0);
}

TEST(CourseViewSky, DarkeningGradientRoundsDownAndEqualColoursKeepTheirTopByte) {
  Ref<Vterrain> view = make<Vterrain>(4, 10, true);
  view->setHorizon(-7);  // 3 gradient rows, step 10922
  view->setSky(static_cast<int32_t>(0x00808080u), 0x00000000);
  EXPECT_EQ(static_cast<uint32_t>(view->sky[0]), 0xFF808080u) << "gradient rows are opaque";
  EXPECT_EQ(static_cast<uint32_t>(view->sky[1]), 0xFF555555u);
  EXPECT_EQ(static_cast<uint32_t>(view->sky[2]), 0xFF2A2A2Au);
  EXPECT_EQ(static_cast<uint32_t>(view->sky[3]), 0u) << "below the gradient: the bottom colour as given";

  view->setHorizon(100);  // more gradient rows than the view has
  view->setSky(0x00123456, 0x00123456);
  for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(view->sky[y], 0x00123456) << "row " << y;
}

TEST(CourseViewSky, HorizonFarAboveTheScreenLeavesOnlyTheBottomColour) {
  Ref<Vterrain> view = make<Vterrain>(4, 10, true);
  view->setHorizon(-40);
  view->setSky(static_cast<int32_t>(0xFF808080u), static_cast<int32_t>(0xFF102030u));
  for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(static_cast<uint32_t>(view->sky[y]), 0xFF102030u) << "row " << y;
}

TEST(CourseViewConstruction, KeepsOrReleasesItsFrameBuffer) {
  Ref<Vterrain> kept = make<Vterrain>(16, 12, true);
  EXPECT_EQ(kept->frameBuffer.length, 16 * 12);
  EXPECT_EQ(kept->headingCos, kFixedOne);
  EXPECT_EQ(kept->headingSin, 0);
  Ref<Vterrain> direct = make<Vterrain>(16, 12, false);
  EXPECT_TRUE(direct->frameBuffer.empty());
  EXPECT_EQ(direct->getWidth(), 16);
  EXPECT_EQ(direct->getHeight(), 12);
}

// The view in a 240 x 320 root, as the game holds it, with two sprites ahead.
class CourseViewLayout : public CourseViewCamera {
 protected:
  void SetUp() override {
    CourseViewCamera::SetUp();
    root = make<Viewport>();
    root->setSize(240, 320);
    root->addChild(view);
    near = spriteAt(0, 20 * kUnit);
    far = spriteAt(5 * kUnit, 40 * kUnit);
    view->appendChild(near);
    view->appendChild(far);
    root->layout(0, 0, kFixedOne);
    root->dirtyCount = 0;
    view->terrainDirty = false;
  }
  // Parent and child hold each other: only dismantling frees the tree.
  void TearDown() override {
    view->removeAllChildren();
    root->removeAllChildren();
  }
  std::vector<Bounds> dirty() {
    std::vector<Bounds> out;
    for (int32_t i = 0; i < root->dirtyCount; i += 4) {
      out.push_back({root->dirtyRects[i], root->dirtyRects[i + 1], root->dirtyRects[i + 2], root->dirtyRects[i + 3]});
    }
    return out;
  }
  Ref<Viewport> root;
  Ref<Vsprite> near;
  Ref<Vsprite> far;
};

TEST_F(CourseViewLayout, FirstLayoutProjectsEveryChild) {
  Bounds n = boundsOf(*near);
  EXPECT_LT(n.left, n.right);
  EXPECT_EQ(near->depth, (20 * kUnit >> 1) - kFixedOne);
  EXPECT_EQ(far->depth, (40 * kUnit >> 1) - kFixedOne);
  EXPECT_EQ(near->lastStateHash, near->worldX + near->worldY + near->worldZ + near->imageIndex);
  EXPECT_EQ(boundsOf(*view), (Bounds{0, 0, 240, 320}));
}

TEST_F(CourseViewLayout, UnchangedCameraAndChildrenChangeNothing) {
  far->setBounds(7, 7, 9, 9);  // a projection would overwrite this
  root->layout(0, 0, kFixedOne);
  EXPECT_FALSE(view->terrainDirty);
  EXPECT_TRUE(dirty().empty());
  EXPECT_EQ(boundsOf(*far), (Bounds{7, 7, 9, 9}));
}

TEST_F(CourseViewLayout, CameraChangeRedrawsTheWholeViewAndReprojectsAll) {
  far->setBounds(7, 7, 9, 9);
  struct Change {
    const char* what;
    void (*apply)(Vterrain&);
  } changes[] = {
      {"position", [](Vterrain& v) { v.moveForward(kUnit); }},
      {"height", [](Vterrain& v) { v.setWorldPosition(v.worldX, v.worldY + 1, v.worldZ); }},
      {"heading", [](Vterrain& v) { v.setHeading(v.getHeading() + 1); }},
      {"horizon", [](Vterrain& v) { v.setHorizon(v.horizon + 1); }},
  };
  for (const Change& c : changes) {
    root->dirtyCount = 0;
    view->terrainDirty = false;
    far->setBounds(7, 7, 9, 9);
    c.apply(*view);
    root->layout(0, 0, kFixedOne);
    EXPECT_TRUE(view->terrainDirty) << c.what;
    EXPECT_EQ(dirty(), (std::vector<Bounds>{{0, 0, 240, 320}})) << c.what;
    EXPECT_NE(boundsOf(*far), (Bounds{7, 7, 9, 9})) << c.what << ": the child was projected again";
  }
}

TEST_F(CourseViewLayout, MovedChildAloneReportsItsOldAndNewAreas) {
  Bounds before = boundsOf(*far);
  near->setBounds(7, 7, 9, 9);
  far->moveWorldBy(-5 * kUnit, 0, 20 * kUnit);  // now straight ahead at 20
  root->layout(0, 0, kFixedOne);
  EXPECT_FALSE(view->terrainDirty);
  Bounds after = boundsOf(*far);
  Ref<Vsprite> same = spriteAt(0, 20 * kUnit);
  view->projectSprite(same);
  EXPECT_EQ(after, boundsOf(*same)) << "projected where it now is";
  std::vector<Bounds> d = dirty();
  ASSERT_FALSE(d.empty());
  // Both areas are covered by what was recorded.
  auto covered = [&](const Bounds& b) {
    for (const Bounds& r : d) {
      if (r.left <= b.left && r.top <= b.top && b.right <= r.right && b.bottom <= r.bottom) return true;
    }
    return false;
  };
  // Recorded areas are clipped to the screen.
  auto onScreen = [](const Bounds& b) {
    return Bounds{b.left, b.top, b.right < 240 ? b.right : 240, b.bottom < 320 ? b.bottom : 320};
  };
  EXPECT_TRUE(covered(onScreen(before))) << "old area " << before;
  EXPECT_TRUE(covered(onScreen(after))) << "new area " << after;
  EXPECT_EQ(boundsOf(*near), (Bounds{7, 7, 9, 9})) << "the unmoved child is left alone";

  // A new image counts as a change too.
  far->setBounds(7, 7, 9, 9);
  far->imageIndex = 3;
  root->layout(0, 0, kFixedOne);
  EXPECT_EQ(boundsOf(*far), after);
}

// A 32 x 32 view whose pixels are ground at a chosen depth byte.
class CourseViewSprites : public ::testing::Test {
 protected:
  static constexpr int32_t kSize = 32;
  void SetUp() override {
    view = make<Vterrain>(kSize, kSize, true);
    pixels = IntArray(kSize * kSize);
  }
  void TearDown() override { view->removeAllChildren(); }
  void ground(int32_t top, int32_t bottom, int32_t depthByte, int32_t rgb) {
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = 0; x < kSize; ++x) pixels[y * kSize + x] = static_cast<int32_t>(depthByte << 24) | rgb;
    }
  }
  // A sprite with the image placed with its top-left at pixel (x, y), at depth byte d.
  Ref<Vsprite> sprite(Ref<Vilib> library, int32_t x, int32_t y, int32_t d, bool shadow) {
    Ref<Vsprite> s = make<Vsprite>();
    s->setImage(library, 0);
    s->shadow = shadow;
    s->computeBounds(x << 15, y << 15, kFixedOne);
    s->setDepth(d << 15);
    view->appendChild(s);
    return s;
  }
  int32_t at(int32_t x, int32_t y) { return pixels[y * kSize + x]; }
  Ref<Vterrain> view;
  IntArray pixels;
};

TEST_F(CourseViewSprites, NearerGroundHidesAndCountsSpritePixels) {
  // A "hill" at depth 0x10 over rows 0-9, far ground at 0x40 below.
  ground(0, 10, 0x10, 0x00FF00);
  ground(10, kSize, 0x40, 0x008000);
  Ref<Vsprite> s = sprite(solidLibrary({{4, 6}}, 0xFF0000), 8, 6, 0x20, false);
  s->hiddenPixels = -1;
  view->drawSprites(pixels, kSize, kSize, 0, 0, kSize, kSize);
  EXPECT_EQ(s->hiddenPixels, 4 * 4) << "rows 6-9 lie behind the hill";
  EXPECT_EQ(static_cast<uint32_t>(at(8, 9)), 0x1000FF00u) << "hill pixel kept";
  EXPECT_EQ(static_cast<uint32_t>(at(8, 10)), 0x20FF0000u) << "sprite drawn with its depth byte";
  EXPECT_EQ(static_cast<uint32_t>(at(11, 11)), 0x20FF0000u);
  EXPECT_EQ(static_cast<uint32_t>(at(12, 11)), 0x40008000u) << "right of the sprite untouched";
}

TEST_F(CourseViewSprites, ClippedOutSpriteResetsItsHiddenCountAndSpritesWithoutImageAreSkipped) {
  ground(0, kSize, 0x01, 0x000000);
  Ref<Vsprite> s = sprite(solidLibrary({{4, 4}}, 0xFF0000), 8, 20, 0x20, false);
  Ref<Vsprite> plain = make<Vsprite>();
  plain->setSize(kSize, kSize);
  plain->setColour(static_cast<int32_t>(0xFFFFFFFFu));
  plain->computeBounds(0, 0, kFixedOne);
  view->appendChild(plain);
  view->drawSprites(pixels, kSize, kSize, 0, 0, kSize, kSize);
  EXPECT_EQ(s->hiddenPixels, 16);
  view->drawSprites(pixels, kSize, kSize, 0, 0, kSize, 10);  // clip above the sprite
  EXPECT_EQ(s->hiddenPixels, 0);
  EXPECT_EQ(static_cast<uint32_t>(at(0, 0)), 0x01000000u) << "the plain sprite is not the view's to draw";
}

TEST_F(CourseViewSprites, ShadowFallsOnNearbyGroundInTheLowerHalf) {
  ground(0, kSize, 0x21, 0x808080);  // one step behind the sprite
  Ref<Vsprite> s = sprite(solidLibrary({{4, 8}}, 0xFF0000), 12, 4, 0x20, true);
  // Bounds widened to the left by half the height: 8..16 by 4..12.
  ASSERT_EQ(boundsOf(*s), (Bounds{8, 4, 16, 12}));
  view->drawSprites(pixels, kSize, kSize, 0, 0, kSize, kSize);
  EXPECT_EQ(static_cast<uint32_t>(at(12, 4)), 0x20FF0000u) << "the image starts right of the shadow's room";
  EXPECT_EQ(static_cast<uint32_t>(at(8, 3)), 0x21808080u);
  EXPECT_EQ(static_cast<uint32_t>(at(8, 7)), 0x21808080u) << "no shadow in the upper half";
  // quarter + half of 0x808080, one step behind the object.
  EXPECT_EQ(static_cast<uint32_t>(at(8, 8)), 0x21606060u) << "shadow at the left of the lower half";
  EXPECT_EQ(static_cast<uint32_t>(at(7, 8)), 0x21808080u) << "left of the bounds untouched";

  // Ground far behind the object takes no shadow.
  ground(0, kSize, 0x30, 0x808080);
  view->drawSprites(pixels, kSize, kSize, 0, 0, kSize, kSize);
  EXPECT_EQ(static_cast<uint32_t>(at(8, 8)), 0x30808080u);
}

}  // namespace
