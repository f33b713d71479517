// vterrain_draw_test.cpp -- the course view over a terrain: march rows and depths, textures, slopes, sky, hiding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "course/terrain_reference.h"
#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "engine/vdisplay.h"
#include "engine/vpicture.h"
#include "runtime/string.h"
#include "swf/course_fixture.h"
#include "swf/test_course.h"

namespace {

constexpr Fixed kUnit = 0x8000;  // one world unit (one map pixel)
constexpr int32_t kFlatByte = 128;
constexpr Fixed kFlatHeight = kFlatByte << 12;  // 16.0
constexpr int32_t kOpaque = static_cast<int32_t>(0xE0000000u);

uint32_t rgb(int32_t pixel) { return static_cast<uint32_t>(pixel) & 0xFFFFFFu; }
int32_t depthByte(int32_t pixel) { return static_cast<int32_t>(static_cast<uint32_t>(pixel) >> 24); }

// Ground textures 1-7, each a plain colour, or a black and white checker of
// single texels where asked.
constexpr int32_t kPlain[8] = {0, 0x206020, 0x40A040, 0x2040C0, 0x60C060, 0x608040, 0xC0B080, 0x305030};
constexpr int32_t kWhite = 0xFFFFFF;

Ref<Vilib> textures(std::vector<int32_t> checkered = {}) {
  Ref<Vilib> library = course_fixture::emptyLibrary(8);
  for (int32_t kind = 1; kind <= 7; ++kind) {
    bool checker = false;
    for (int32_t k : checkered) checker |= k == kind;
    std::vector<int32_t> texels(32 * 32);
    for (int32_t i = 0; i < 32 * 32; ++i) {
      int32_t colour = checker ? (((i & 31) + (i >> 5)) & 1 ? kWhite : 0) : kPlain[kind];
      texels[static_cast<size_t>(i)] = kOpaque | colour;
    }
    course_fixture::setPicture(*library, kind, 32, 32, texels);
  }
  return library;
}

// A 512 x 512 course at one height everywhere: fill 0 of kind outsideKind
// and, when insideKind is not 0, one square fill of that kind over
// (1, 1)-(511, 511).
Ref<VpolyTerrain> flatCourse(Ref<Vilib> library, int32_t outsideKind, int32_t insideKind = 0) {
  Ref<VpolyTerrain> course = make<VpolyTerrain>();
  course->init(512, 512, 4096, 8);
  if (insideKind != 0) {
    int32_t fill = course->addColour(0x00FF00);
    Fixed lo = kUnit;
    Fixed hi = 511 * kUnit;
    // Clockwise on the map (z down), the square on the right of each edge.
    course->addLine(lo, lo, hi, lo, 0, fill);
    course->addLine(hi, lo, hi, hi, 0, fill);
    course->addLine(hi, hi, lo, hi, 0, fill);
    course->addLine(lo, hi, lo, lo, 0, fill);
    course->setTexture(fill, library, insideKind);
  }
  course->commitEdges();
  course->setTexture(0, library, outsideKind);
  for (int32_t i = 0; i < course->heights.length; ++i) course->heights[i] = kFlatByte;
  course->outsideHeight = kFlatHeight;
  return course;
}

// A view of w x h with its camera eye units over (x, z) of the course,
// looking along heading, with the game's sky.
Ref<Vterrain> viewOver(Ref<VpolyTerrain> course, Ref<Vilib> library, int32_t w, int32_t h, int32_t horizon, Fixed x,
                       Fixed z, Fixed eye, int32_t heading, bool keep = true) {
  Ref<Vterrain> view = make<Vterrain>(w, h, keep);
  view->terrain = course;
  view->groundTextures = library;
  view->setHeading(heading);
  view->placeOnGround(x, eye, z);
  view->setHorizon(horizon);
  view->setSky(static_cast<int32_t>(0xFF005995u), static_cast<int32_t>(0xFF3399FFu));
  return view;
}

int32_t at(const IntArray& pixels, int32_t stride, int32_t x, int32_t y) { return pixels[y * stride + x]; }

TEST(CourseViewTerrain, FlatGroundShowsItsTextureWithTheDepthOfEachRow) {
  Ref<Vilib> library = textures();
  Ref<Vterrain> view = viewOver(flatCourse(library, 2), library, 64, 200, 20, 256 * kUnit, 400 * kUnit, 4 * kUnit, 0);
  view->terrainDirty = true;
  view->refresh();
  const IntArray& fb = view->frameBuffer;
  // A row shows the ground where the ray of the row below it first meets
  // the ground, 4.0 down: at 4 * 512 / (rows below the eye level + 1).
  auto distanceOfRow = [](int32_t y) { return 4 * 512 / (y - 20 + 1); };
  int32_t firstGround = 0;
  for (int32_t y = 199; y >= 0; --y) {
    int32_t p = at(fb, 64, 32, y);
    if (y <= 20 || distanceOfRow(y) > 600) {
      EXPECT_EQ(p, view->sky[y]) << "row " << y << ": the ground lies beyond the view's reach";
      continue;
    }
    if (p == view->sky[y]) {
      EXPECT_GT(distanceOfRow(y), 480) << "row " << y << ": sky only beyond about 511.0";
      continue;
    }
    firstGround = y;
    EXPECT_EQ(rgb(p), static_cast<uint32_t>(kPlain[2])) << "row " << y << ": flat, so neither blended nor shaded";
    // The depth byte counts 2 units; the march's rounding of distance stays within 5 %.
    int32_t expectedDepth = distanceOfRow(y) / 2;
    EXPECT_NEAR(depthByte(p), expectedDepth, 1 + expectedDepth / 20) << "row " << y;
  }
  // Flat ground looks the same in every column, from the same top row down.
  for (int32_t c = 0; c < 64; ++c) {
    EXPECT_EQ(view->columnTop[c], firstGround) << "column " << c;
    EXPECT_EQ(at(fb, 64, c, firstGround - 1), view->sky[firstGround - 1]) << "column " << c;
    EXPECT_EQ(at(fb, 64, c, 120), at(fb, 64, 32, 120)) << "column " << c;
  }
}

TEST(CourseViewTerrain, OffTheMapTheGroundIsFillZeros) {
  Ref<Vilib> library = textures();
  // The camera 40 units inside the top edge, looking up the map (-z).
  Ref<Vterrain> view = viewOver(flatCourse(library, 7, 2), library, 32, 200, 20, 256 * kUnit, 41 * kUnit, 4 * kUnit, 0);
  view->refresh();
  view->terrainDirty = true;
  view->refresh();
  int32_t nearest7 = 0;
  for (int32_t y = 199; y > 24; --y) {
    uint32_t c = rgb(at(view->frameBuffer, 32, 16, y));
    if (c == static_cast<uint32_t>(kPlain[7])) {
      nearest7 = depthByte(at(view->frameBuffer, 32, 16, y));
      break;
    }
    EXPECT_EQ(c, static_cast<uint32_t>(kPlain[2])) << "row " << y << ": still over the square";
  }
  // The square ends 40 units ahead: 20 depth steps.
  EXPECT_NEAR(nearest7, 20, 1);
  EXPECT_EQ(rgb(at(view->frameBuffer, 32, 16, 26)), static_cast<uint32_t>(kPlain[7])) << "far off the map";
}

TEST(CourseViewTerrain, SlopesShadeBrighterWhereTheGroundFallsAway) {
  Ref<Vilib> library = textures();
  Ref<VpolyTerrain> course = flatCourse(library, 2);
  // The ground rises steadily up the map (toward -z), one height step every
  // two units, so the slope is the same everywhere: the camera looks uphill
  // at first, then turns round and looks downhill.
  for (int32_t cz = 0; cz < 256; ++cz) {
    for (int32_t cx = 0; cx < 256; ++cx) course->heights[cz * 256 + cx] = static_cast<uint8_t>(255 - cz);
  }
  course->outsideHeight = course->heights[0] << 12;
  int32_t base = kPlain[2];
  for (int32_t heading : {0, 0x4000}) {
    Ref<Vterrain> view = viewOver(course, library, 16, 120, 20, 256 * kUnit, 256 * kUnit, 4 * kUnit, heading);
    view->refresh();
    view->terrainDirty = true;
    view->refresh();
    int32_t p = at(view->frameBuffer, 16, 8, 100);
    // Rising toward -z means falling toward +z: s = (H - H(x + 1, z + 1)) >> 1 > 0.
    int32_t s = (course->heightAt(0, 0x10000) - course->heightAt(0x8000, 0x18000)) >> 1;
    ASSERT_GT(s, 0);
    EXPECT_EQ(rgb(p), static_cast<uint32_t>(course->shade(base, s))) << "heading " << heading;
    EXPECT_GT(rgb(p) & 0xFF, static_cast<uint32_t>(base & 0xFF)) << "brighter, whichever way it is seen";
  }
}

TEST(CourseViewTerrain, NearGroundIsFilteredButNotThePuttingSurface) {
  Ref<Vilib> library = textures({2, 4});
  auto pureShare = [&](int32_t kind, int32_t heading, int32_t minDepth) {
    Ref<Vterrain> view =
        viewOver(flatCourse(library, kind), library, 64, 120, 10, 256 * kUnit, 256 * kUnit, 4 * kUnit, heading);
    view->terrainDirty = true;
    view->refresh();
    int32_t pure = 0;
    int32_t total = 0;
    for (int32_t i = 0; i < view->frameBuffer.length; ++i) {
      int32_t p = view->frameBuffer[i];
      if (p == view->sky[i / 64] || depthByte(p) < minDepth) continue;
      ++total;
      pure += rgb(p) == 0 || rgb(p) == static_cast<uint32_t>(kWhite);
    }
    EXPECT_GT(total, 0);
    return total ? pure * 100 / total : 0;
  };
  EXPECT_EQ(pureShare(4, 0, 0), 100) << "the putting surface shows texels as they are";
  EXPECT_LT(pureShare(2, 0, 0), 5) << "other ground is filtered";
  // Looking toward +z the z step grows past 1.0 once the ray strides 32 base
  // steps, and from there the far ground is not filtered.
  EXPECT_LT(pureShare(2, 0, 100), 5) << "toward -z the z step stays negative";
  EXPECT_GT(pureShare(2, 0x4000, 100), 50);
}

TEST(CourseViewTerrain, ColumnTopAfterFullAndPartialDraws) {
  Ref<Vilib> library = textures();
  Ref<Vterrain> view =
      viewOver(flatCourse(library, 2), library, 16, 100, 20, 256 * kUnit, 256 * kUnit, 4 * kUnit, 0, false);
  IntArray target(16 * 100);
  view->drawTerrain(target, 16, 100, 0, 0, 16, 100);
  // The highest terrain row of each column, with sky above it.
  const int32_t ground = view->columnTop[0];
  ASSERT_GT(ground, 20);
  ASSERT_LT(ground, 30);
  for (int32_t c = 0; c < 16; ++c) {
    ASSERT_EQ(view->columnTop[c], ground) << "column " << c;
    EXPECT_NE(at(target, 16, c, ground), view->sky[ground]) << "column " << c;
    EXPECT_EQ(at(target, 16, c, ground - 1), view->sky[ground - 1]) << "column " << c;
  }

  // Only sky: a horizon below the view sends every ray upward.
  view->setHorizon(300);
  view->setSky(static_cast<int32_t>(0xFF005995u), static_cast<int32_t>(0xFF3399FFu));
  view->drawTerrain(target, 16, 100, 0, 0, 16, 100);
  for (int32_t c = 0; c < 16; ++c) EXPECT_EQ(view->columnTop[c], 100) << "column " << c << ": the bottom row";

  // A drawing from a lower top leaves columnTop as the last full one left it.
  view->setHorizon(20);
  view->drawTerrain(target, 16, 100, 0, 10, 16, 100);
  for (int32_t c = 0; c < 16; ++c) EXPECT_EQ(view->columnTop[c], 100) << "column " << c;
  EXPECT_NE(at(target, 16, 3, 50), view->sky[50]) << "the terrain was drawn all the same";
  // A partial column range updates only its own columns.
  view->drawTerrain(target, 16, 100, 4, 0, 8, 100);
  for (int32_t c = 0; c < 16; ++c) EXPECT_EQ(view->columnTop[c], c >= 4 && c < 8 ? ground : 100) << "column " << c;
}

TEST(CourseViewTerrain, SkyIsRewrittenDownToThePreviousTerrainTopOnly) {
  Ref<Vilib> library = textures();
  Ref<Vterrain> view = viewOver(flatCourse(library, 2), library, 16, 100, 20, 256 * kUnit, 256 * kUnit, 4 * kUnit, 0);
  view->terrainDirty = true;
  view->refresh();
  const int32_t oldTop = view->columnTop[5];
  ASSERT_GT(oldTop, 3);
  // The eye level drops by 30 rows: so does the ground, and the rows that
  // showed ground above it must become sky again.
  const int32_t kMark = 0x01ABCDEF;
  view->frameBuffer[3 * 16 + 5] = kMark;  // above the old terrain top: sky already
  view->setHorizon(50);
  view->terrainDirty = true;
  view->refresh();
  EXPECT_EQ(view->columnTop[5], oldTop + 30);
  for (int32_t y = 0; y < oldTop + 30; ++y) {
    if (y == 3) continue;
    EXPECT_EQ(at(view->frameBuffer, 16, 5, y), view->sky[y]) << "row " << y;
  }
  EXPECT_EQ(at(view->frameBuffer, 16, 5, 3), kMark) << "rows above the old terrain top are not rewritten";

  // Drawn straight into a target, every row above the terrain is sky.
  Ref<Vterrain> direct =
      viewOver(flatCourse(library, 2), library, 16, 100, 20, 256 * kUnit, 256 * kUnit, 4 * kUnit, 0, false);
  IntArray target(16 * 100);
  for (int32_t i = 0; i < target.length; ++i) target[i] = kMark;
  direct->drawTerrain(target, 16, 100, 0, 0, 16, 100);
  direct->drawTerrain(target, 16, 100, 0, 0, 16, 100);
  ASSERT_EQ(direct->columnTop[5], oldTop);
  for (int32_t y = 0; y < oldTop; ++y) EXPECT_EQ(at(target, 16, 5, y), direct->sky[y]) << "row " << y;
}

// The view as the game holds it: in a root of the same size, drawn through render.
class CourseViewInRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    library = textures();
    view = viewOver(flatCourse(library, 2), library, 32, 80, 20, 256 * kUnit, 256 * kUnit, 4 * kUnit, 0);
    root = make<Viewport>();
    root->setSize(32, 80);
    root->addChild(view);
  }
  // Parent and child hold each other: only dismantling frees the tree.
  void TearDown() override {
    view->removeAllChildren();
    root->removeAllChildren();
  }
  void drawAll(int32_t r = 32, int32_t b = 80) {
    root->layout(0, 0, kFixedOne);
    root->dirtyCount = 0;
    view->draw(root->frameBuffer, 32, 80, 0, 0, r, b);
  }
  Ref<Vilib> library;
  Ref<Vterrain> view;
  Ref<Viewport> root;
};

TEST_F(CourseViewInRoot, PartialDrawingLeavesTheTerrainDirty) {
  root->layout(0, 0, kFixedOne);
  ASSERT_TRUE(view->terrainDirty);
  view->draw(root->frameBuffer, 32, 80, 0, 0, 31, 80);
  EXPECT_TRUE(view->terrainDirty) << "short of the right edge";
  view->draw(root->frameBuffer, 32, 80, 0, 0, 32, 79);
  EXPECT_TRUE(view->terrainDirty) << "short of the bottom edge";
  view->draw(root->frameBuffer, 32, 80, 0, 0, 32, 80);
  EXPECT_FALSE(view->terrainDirty);
}

TEST_F(CourseViewInRoot, KeptImageIsCopiedUntilTheCameraMoves) {
  drawAll();
  ASSERT_FALSE(view->terrainDirty);
  int32_t ground = at(root->frameBuffer, 32, 10, 60);
  const int32_t kMark = 0x05123456;
  view->frameBuffer[60 * 32 + 10] = kMark;
  drawAll();
  EXPECT_EQ(at(root->frameBuffer, 32, 10, 60), kMark) << "the kept image, not a new drawing";
  view->moveForward(kUnit);
  drawAll();
  EXPECT_EQ(at(root->frameBuffer, 32, 10, 60), ground) << "flat ground looks the same from one unit on";
}

TEST_F(CourseViewInRoot, ABallOnOpenGroundIsNotHiddenByTheGroundUnderIt) {
  Ref<Vilib> balls = course_fixture::emptyLibrary(1);
  course_fixture::setPicture(*balls, 0, 8, 8, std::vector<int32_t>(64, kOpaque | 0xFFFFFF));
  Ref<Vsprite> ball = make<Vsprite>();
  ball->setImage(balls, 0);
  ball->setAnchor(4, 8);   // standing on its bottom edge
  ball->setScale(0x1000);  // one unit tall
  ball->setWorldPosition(256 * kUnit, view->terrain->heightAt(256 * kUnit, 216 * kUnit), 216 * kUnit);
  view->addChild(ball);
  drawAll();
  ASSERT_LT(ball->top, ball->bottom);
  EXPECT_EQ(ball->hiddenPixels, 0);
  // Its lowest row is the ground 40 units ahead: 4 * 512 / 40 rows below the eye level.
  EXPECT_NEAR(ball->bottom, 20 + 4 * 512 / 40, 1);
  ASSERT_LE(ball->bottom, 80);
  EXPECT_EQ(rgb(at(root->frameBuffer, 32, 16, ball->bottom - 1)), 0xFFFFFFu);
}

TEST(CourseViewHill, ASpriteBehindAHillCountsItsHiddenPixels) {
  Ref<Vilib> library = course_fixture::groundTextures();
  Ref<VpolyTerrain> course = course_fixture::loadCourse(test_course::bytes(), library);
  // Low in front of the hill that carries the green, looking at it up the map.
  constexpr int32_t kW = 120;
  constexpr int32_t kH = 160;
  Ref<Vterrain> view = viewOver(course, library, kW, kH, kH - 60, test_course::kGreenX * kUnit,
                                (test_course::kGreenZ + test_course::kHillRadius + 40) * kUnit, 2 * kUnit, 0);
  Ref<Viewport> root = make<Viewport>();
  root->setSize(kW, kH);
  root->addChild(view);
  // Parent and child hold each other: only dismantling frees the tree.
  struct Dismantle {
    Vsprite* view;
    Vsprite* root;
    ~Dismantle() {
      view->removeAllChildren();
      root->removeAllChildren();
    }
  } dismantle{view.get(), root.get()};

  // Beyond the hill, a flag whose foot lies below the line of sight over
  // the hill top and whose top reaches 4.0 above it, whatever the hill's height.
  const Fixed gx = test_course::kGreenX * kUnit;
  const int32_t beyondZ = test_course::kGreenZ - test_course::kHillRadius - 20;
  const Fixed hillTop = course->heightAt(gx, test_course::kGreenZ * kUnit);
  const int64_t toHill = view->worldZ - test_course::kGreenZ * kUnit;
  const int64_t toFlag = view->worldZ - beyondZ * kUnit;
  const Fixed sightLine = view->worldY + static_cast<Fixed>((hillTop - view->worldY) * toFlag / toHill);
  const Fixed tall = sightLine + 4 * kUnit - course->heightAt(gx, beyondZ * kUnit);
  ASSERT_GT(sightLine, course->heightAt(gx, beyondZ * kUnit)) << "the hill hides the ground beyond it";

  Ref<Vilib> flags = course_fixture::emptyLibrary(1);
  course_fixture::setPicture(*flags, 0, 16, 16, std::vector<int32_t>(256, kOpaque | 0xFF0000));
  Ref<Vsprite> flag = make<Vsprite>();
  flag->setImage(flags, 0);
  flag->setAnchor(8, 16);
  flag->setScale(tall / 16);
  view->addChild(flag);
  auto standAt = [&](int32_t z) {
    Fixed wz = z * kUnit;
    flag->setWorldPosition(gx, course->heightAt(gx, wz), wz);
    root->layout(0, 0, kFixedOne);
    root->dirtyCount = 0;
    view->draw(root->frameBuffer, kW, kH, 0, 0, kW, kH);
    return flag->hiddenPixels;
  };
  // In front of the hill, nothing hides it.
  EXPECT_EQ(standAt(test_course::kGreenZ + test_course::kHillRadius + 20), 0);
  // Beyond the hill its foot is behind the hill top.
  int32_t hidden = standAt(beyondZ);
  ASSERT_LT(flag->top, flag->bottom);
  EXPECT_GT(hidden, 0);
  int32_t visible = 0;
  for (int32_t y = flag->top; y < flag->bottom; ++y) {
    for (int32_t x = flag->left; x < flag->right; ++x) visible += rgb(at(root->frameBuffer, kW, x, y)) == 0xFF0000u;
  }
  EXPECT_GT(visible, 0) << "its top shows over the hill";
  int32_t area = (flag->right - flag->left) * (flag->bottom - flag->top);
  EXPECT_EQ(hidden + visible, area) << "every pixel of the bounds is either drawn or counted hidden";
}

TEST(CourseViewEye, EyeHeightAndKeepingAboveGroundFollowTheTerrain) {
  Ref<Vilib> library = textures();
  Ref<VpolyTerrain> course = flatCourse(library, 2);
  for (int32_t i = 0; i < course->heights.length; ++i) course->heights[i] = 100;
  Fixed ground = 100 << 12;
  Ref<Vterrain> view = make<Vterrain>(16, 16, true);
  view->setWorldPosition(100 * kUnit, 5 * kUnit, 100 * kUnit);
  view->setEyeHeight(3 * kUnit);
  EXPECT_EQ(view->worldY, 5 * kUnit) << "no terrain, no change";
  view->terrain = course;
  view->setEyeHeight(3 * kUnit);
  EXPECT_EQ(view->worldY, ground + 3 * kUnit);

  view->setWorldPosition(100 * kUnit, ground + kUnit, 100 * kUnit);
  EXPECT_EQ(view->keepAboveGround(), ground);
  EXPECT_EQ(view->worldY, ground + 4 * kUnit) << "lifted to 4.0 above the ground";
  view->setWorldPosition(100 * kUnit, ground + 10 * kUnit, 100 * kUnit);
  EXPECT_EQ(view->keepAboveGround(), ground);
  EXPECT_EQ(view->worldY, ground + 10 * kUnit) << "high enough already";

  view->placeOnGround(50 * kUnit, 2 * kUnit, 60 * kUnit);
  EXPECT_EQ(view->worldX, 50 * kUnit);
  EXPECT_EQ(view->worldY, ground + 2 * kUnit);
  EXPECT_EQ(view->worldZ, 60 * kUnit);
}

}  // namespace

namespace {

using terrain_reference::referenceTerrain;

TEST(CourseViewTerrain, DrawingMatchesTheMarchAsDefined) {
  Ref<Vilib> library = course_fixture::groundTextures();
  Ref<VpolyTerrain> course = course_fixture::loadCourse(test_course::bytes(), library);
  // Ridges in the far corner, up to the map's last row and column, for the
  // last camera: the height lookups' handling of the cells at the edge.
  for (int32_t z = 232; z < kHeightMapSide; ++z) {
    for (int32_t x = 232; x < kHeightMapSide; ++x) {
      course->heights[z * kHeightMapSide + x] = static_cast<uint8_t>(((x + z) % 5) * 9 + (x > 250 ? 40 : 0));
    }
  }
  struct Camera {
    const char* what;
    int32_t x, z, eye, heading, horizon, l, t, r, b;
  } cameras[] = {
      {"tee toward the green", 256, 470, 3, 0, 160, 0, 0, 240, 320},
      {"high toward +z over the pond", 120, 200, 30, 0x4000 + 300, 80, 0, 0, 240, 320},
      {"down the hill toward -x", 300, 90, 4, 0x6000, 200, 0, 0, 240, 320},
      {"near the edge looking off the map", 40, 30, 5, 0x7000, 120, 0, 0, 240, 320},
      {"a clip inside the view", 256, 300, 3, 0x200, 160, 13, 40, 201, 300},
      {"into the ridged far corner", 440, 440, 6, 0x3000, 140, 0, 0, 240, 320},
  };
  for (const Camera& cam : cameras) {
    Ref<Vterrain> view =
        viewOver(course, library, 240, 320, cam.horizon, cam.x * kUnit, cam.z * kUnit, cam.eye * kUnit, cam.heading);
    // A previous drawing's column tops, as the kept image would have them.
    for (int32_t c = 0; c < 240; ++c) view->columnTop[c] = static_cast<int16_t>((c * 7) % 200);
    std::vector<int16_t> expectedTops(view->columnTop.data, view->columnTop.data + 240);
    IntArray expected(240 * 320);
    IntArray actual(240 * 320);
    referenceTerrain(*view, expected, 240, cam.l, cam.t, cam.r, cam.b, expectedTops);
    view->drawTerrain(actual, 240, 320, cam.l, cam.t, cam.r, cam.b);
    int32_t mismatches = 0;
    int32_t first = -1;
    for (int32_t k = 0; k < actual.length; ++k) {
      if (actual[k] != expected[k]) {
        if (first < 0) first = k;
        ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << cam.what << ": first at (" << first % 240 << ", " << first / 240 << "), " << std::hex
                             << (first >= 0 ? actual[first] : 0) << " for " << (first >= 0 ? expected[first] : 0);
    for (int32_t c = 0; c < 240; ++c) {
      EXPECT_EQ(view->columnTop[c], expectedTops[static_cast<size_t>(c)]) << cam.what << ", column " << c;
    }
  }
}

}  // namespace
