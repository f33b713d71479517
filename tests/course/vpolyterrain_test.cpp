// vpolyterrain_test.cpp -- the course terrain: surfaces from colours, the height map and its smoothing, height and surface queries, the overhead map.
#include "course/vpolyterrain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "course/course_surface.h"
#include "course/vswf.h"
#include "runtime/device.h"
#include "runtime/string.h"
#include "swf/course_fixture.h"
#include "swf/swf_writer.h"
#include "swf/test_course.h"

namespace {

using course_fixture::loadCourse;

std::string hex(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", static_cast<uint32_t>(v));
  return text;
}

constexpr Fixed px(int32_t pixels) { return pixels << 15; }

// A terrain whose heights are left as the polygon rows give them.
class UnsmoothedTerrain : public VpolyTerrain {
 public:
  void smoothHeights(ByteArray, ByteArray) override {}
};

TEST(VpolyTerrainTest, AnEmptyCourseIsFlatAtMidHeightAndOutsideEverywhere) {
  swf::Movie movie(swf::Rect{0, 8192, 0, 8192});
  Ref<VpolyTerrain> terrain = loadCourse(movie.bytes(), course_fixture::groundTextures());
  ASSERT_EQ(terrain->paletteCount, 1);
  for (int32_t i = 0; i < kHeightMapCells; ++i) {
    ASSERT_EQ(terrain->heights[i], 128) << "cell " << i;
  }
  EXPECT_EQ(terrain->outsideHeight, 128 << 12);
  const Fixed points[][2] = {{0, 0}, {px(300), px(17)}, {0xFEFFFF, 0xFEFFFF}, {-1, px(3)}, {px(600), px(600)}};
  for (const auto& p : points) {
    EXPECT_EQ(terrain->heightAt(p[0], p[1]), 128 << 12) << "at " << p[0] << ", " << p[1];
    EXPECT_EQ(terrain->surfaceAt(p[0], p[1]), kSurfaceRough) << "at " << p[0] << ", " << p[1];
  }
}

TEST(VpolyTerrainTest, ANewTerrainAnswersQueriesBeforeAnyCourse) {
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  EXPECT_EQ(terrain->heightAt(px(100), px(100)), 0);
  EXPECT_EQ(terrain->surfaceAt(px(100), px(100)), 0);
  EXPECT_EQ(terrain->friction.length, 1);
  terrain->buildHeightMap();
  EXPECT_EQ(terrain->heights[12345], 0);
}

struct ColourCase {
  int32_t colour;
  int32_t kind;
  int32_t height;
  Fixed friction;
};

TEST(VpolyTerrainTest, FillColoursGiveSurfaceKindHeightAndFriction) {
  const ColourCase cases[] = {
      {0x000080, 3, 128, 32768},    // water
      {0xFF8000, 6, 255, 22937},    // red and green: height from red
      {0x808080, 7, 128, 16384},    // all three: height from blue
      {0, 7, 128, 16384},           // no colour at all
      {static_cast<int32_t>(0xFF000000), 7, 0, 16384},  // opaque black is not "no colour"
      {0x400000, 1, 0x40, 19660},
      {0x004000, 2, 0x40, 9830},
      {0x004090, 4, 0x90, 9830},    // green and blue: the putting surface
      {0x400090, 5, 0x90, 16384},
      {static_cast<int32_t>(0x80004000), 2, 0x40, 9830},  // alpha plays no part
  };
  for (const ColourCase& c : cases) {
    CourseSurface s = courseSurfaceOf(c.colour);
    EXPECT_EQ(s.kind, c.kind) << hex(c.colour);
    EXPECT_EQ(s.heightByte, c.height) << hex(c.colour);
    EXPECT_EQ(s.friction, c.friction) << hex(c.colour);
  }
}

TEST(VpolyTerrainTest, AssigningSurfacesRewritesEveryFillOfTheCourse) {
  Ref<Vilib> textures = course_fixture::groundTextures();
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  terrain->init(16, 16, 64, 4);
  terrain->addColour(0x000080);
  terrain->addColour(0x004090);
  terrain->setSurface(1, 1, 1);  // what a previous course left
  assignCourseSurfaces(*terrain, textures);
  const int32_t kinds[] = {7, 3, 4};
  const int32_t heights[] = {128, 128, 0x90};
  const Fixed frictions[] = {16384, 32768, 9830};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(terrain->textureIndex[i], kinds[i]) << "fill " << i;
    EXPECT_EQ(terrain->palette[i], heights[i]) << "fill " << i;
    EXPECT_EQ(terrain->friction[i], frictions[i]) << "fill " << i;
    EXPECT_EQ(terrain->bounce[i], 0) << "fill " << i;
  }
  EXPECT_EQ(terrain->textureLibrary.get(), textures.get());
}

TEST(VpolyTerrainTest, BlurTransposeSmoothsRowsIntoColumns) {
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  ByteArray src(8);
  const uint8_t rows[] = {0, 0, 4, 0, 8, 0, 0, 255};
  for (int32_t i = 0; i < 8; ++i) src[i] = rows[i];
  ByteArray dst(8);
  terrain->blurTranspose(dst, src, 4, 2);
  // Row j of the source is column j of the destination (2 columns wide).
  const uint8_t expected[] = {0, 6, 1, 2, 2, 63, 1, 191};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(dst[i], expected[i]) << "element " << i;
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(src[i], rows[i]) << "source changed at " << i;
}

TEST(VpolyTerrainTest, SmoothingKeepsTheMapsOrientation) {
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  ByteArray map(kHeightMapCells);
  ByteArray scratch(kHeightMapCells);
  map[10 + 256 * 3] = 160;  // a spike at cell (10, 3)
  terrain->smoothHeights(map, scratch);
  EXPECT_EQ(map[10 + 256 * 3], 40);  // 160 x 2/4 x 2/4
  EXPECT_EQ(map[11 + 256 * 3], 20);
  EXPECT_EQ(map[10 + 256 * 4], 20);
  EXPECT_EQ(map[11 + 256 * 4], 10);
  EXPECT_EQ(map[3 + 256 * 10], 0);
}

TEST(VpolyTerrainTest, HeightRowsTakeTheFillsOfBothPolygonRows) {
  Ref<UnsmoothedTerrain> terrain = make<UnsmoothedTerrain>();
  terrain->init(512, 512, 64, 8);
  terrain->setPaletteEntry(0, 128);
  for (int32_t i = 1; i <= 3; ++i) terrain->setPaletteEntry(i, 10 * i);
  // Polygon row 20 (height row 10): fill 1 from pixel 20 to the last
  // crossing at 510; row 21: fill 1 from 20, fill 2 from 300.
  terrain->addEdge(20 * 16, 20, 20 * 16, 0, 1, false);
  terrain->addEdge(510 * 16, 20, 510 * 16, 1, 0, false);
  terrain->addEdge(20 * 16, 21, 20 * 16, 0, 1, false);
  terrain->addEdge(300 * 16, 21, 300 * 16, 1, 2, false);
  // Polygon rows 40, 41 (height row 20): fill 3 from 100 to 400 in row 40.
  terrain->addEdge(100 * 16, 40, 100 * 16, 0, 3, false);
  terrain->addEdge(400 * 16, 40, 400 * 16, 3, 0, false);
  terrain->commitEdges();
  terrain->buildHeightMap();
  const uint8_t* row10 = terrain->heights.data + 256 * 10;
  EXPECT_EQ(row10[9], 128);
  EXPECT_EQ(row10[10], 10);
  EXPECT_EQ(row10[254], 10);
  EXPECT_EQ(row10[255], 20) << "column 255 takes the fill after the second row's last crossing";
  const uint8_t* row20 = terrain->heights.data + 256 * 20;
  EXPECT_EQ(row20[49], 128);
  EXPECT_EQ(row20[50], 30);
  EXPECT_EQ(row20[199], 30);
  EXPECT_EQ(row20[200], 128);
  EXPECT_EQ(row20[255], 128);
  EXPECT_EQ(terrain->heights[256 * 11 + 100], 128);
  EXPECT_EQ(terrain->outsideHeight, 128 << 12);
}

TEST(VpolyTerrainTest, HeightAtInterpolatesWithTwelveBitFractions) {
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  terrain->outsideHeight = 77 << 12;
  auto cell = [&](int32_t cx, int32_t cz) -> uint8_t& { return terrain->heights[cx + 256 * cz]; };
  cell(10, 10) = 0;
  cell(11, 10) = 8;
  cell(10, 11) = 16;
  cell(11, 11) = 8;
  // The middle of cell (10, 10): fx = fz = 0x800.
  EXPECT_EQ(terrain->heightAt(0xA0000 + 0x8000, 0xA0000 + 0x8000), 32768);
  // Its corner is the cell's own height; along its top edge only top counts.
  EXPECT_EQ(terrain->heightAt(0xA0000, 0xA0000), 0);
  EXPECT_EQ(terrain->heightAt(0xA0000 + 0x4000, 0xA0000), 2 << 12);  // a quarter of the way to 8
  // Cells 254 and 255 of row 0: the last usable point still interpolates,
  // cell 255 and negative coordinates are outside.
  cell(255, 0) = 16;
  cell(255, 1) = 16;
  EXPECT_EQ(terrain->heightAt(0xFEFFFF, 0), 16 * 4095);
  EXPECT_EQ(terrain->heightAt(0xFF0000, 0), 77 << 12);
  EXPECT_EQ(terrain->heightAt(0, 0xFF0000), 77 << 12);
  EXPECT_EQ(terrain->heightAt(-1, 0), 77 << 12);
  EXPECT_EQ(terrain->heightAt(0, -0x8000), 77 << 12);
}

// A cliff: a 0 cell beside a 255 cell puts the difference of the two rows
// times the fraction down the cell beyond 32 bits; the height must still be
// the exact floor of the blend, rising or falling.
TEST(VpolyTerrainTest, HeightAtBlendsAcrossACliffWithoutOverflow) {
  struct Case {
    uint8_t h00, h10, h01, h11;
    int32_t fx, fz;
    Fixed expected;
  };
  const Case cases[] = {
      {0, 0, 255, 255, 0x800, 0xFFF, 1044225},  // 255 << 12 less one 4096th of it
      {0, 1, 255, 255, 0x801, 0xFFF, 1044225},  // a top row that is not a whole step
      {255, 255, 0, 1, 0x801, 0xFFF, 2303},     // falling: the floor of a negative blend
      {255, 0, 0, 255, 0xFFF, 0xFFF, 1043970},  // the diagonal cliff, both rows sloping
      {0, 255, 255, 0, 0x123, 0xC01, 746476},
  };
  for (const Case& c : cases) {
    Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
    terrain->heights[10 + 256 * 10] = c.h00;
    terrain->heights[11 + 256 * 10] = c.h10;
    terrain->heights[10 + 256 * 11] = c.h01;
    terrain->heights[11 + 256 * 11] = c.h11;
    EXPECT_EQ(terrain->heightAt(0xA0000 + (c.fx << 4), 0xA0000 + (c.fz << 4)), c.expected)
        << "cells " << int{c.h00} << " " << int{c.h10} << " / " << int{c.h01} << " " << int{c.h11} << " at " << c.fx
        << ", " << c.fz;
  }
}

TEST(VpolyTerrainTest, ShadeBrightensAndDarkensWithinHalf) {
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  struct Case {
    int32_t colour, amount, expected;
  };
  const Case cases[] = {
      {0x808080, 0x4000, 0xC0C0C0},  {0x808080, 0x8000, 0xC0C0C0},
      {0x808080, -0x8000, 0x404040}, {0xF0F0F0, 0x4000, 0xFFFFFF},
      {0x204060, -0x2000, 0x183048}, {static_cast<int32_t>(0xE0808080), 0x1000, 0x909090},
      {0x010203, -1, 0x000102},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(terrain->shade(c.colour, c.amount)), hex(c.expected))
        << "shade(" << hex(c.colour) << ", " << c.amount << ")";
  }
}

TEST(VpolyTerrainTest, TheTestCourseHasItsSurfacesAndHeights) {
  Ref<VpolyTerrain> terrain = loadCourse(test_course::bytes(), course_fixture::groundTextures());
  using namespace test_course;
  EXPECT_EQ(terrain->surfaceAt(px(kPondX), px(kPondZ)), kSurfaceWater);
  EXPECT_EQ(terrain->surfaceAt(px(kGreenX), px(kGreenZ)), kSurfacePuttingGreen);
  EXPECT_EQ(terrain->surfaceAt(px(kBunkerX), px(kBunkerZ)), kSurfaceSand);
  EXPECT_EQ(terrain->surfaceAt(px(kFairwayStartX), px(kFairwayStartZ)), kSurfaceFairway);
  EXPECT_EQ(terrain->surfaceAt(px(kRoughStartX), px(kRoughStartZ)), kSurfaceRough);
  EXPECT_EQ(terrain->surfaceAt(px(kTeeX), px(kTeeZ)), kSurfaceTee);
  EXPECT_EQ(terrain->surfaceAt(-1, px(100)), kSurfaceRough);
  EXPECT_EQ(terrain->heightAt(px(kGreenX), px(kGreenZ)), kGreenHeight << 12);
  EXPECT_EQ(terrain->heightAt(px(kPondX), px(kPondZ)), kPondHeight << 12);
  EXPECT_EQ(terrain->heightAt(px(kFairwayStartX), px(kFairwayStartZ)), 128 << 12);
  // The hill rises steadily from its foot to the green.
  Fixed previous = 0;
  for (int32_t z = kGreenZ + kHillRadius + 8; z >= kGreenZ + kGreenRadius; z -= 4) {
    Fixed h = terrain->heightAt(px(kGreenX), px(z));
    EXPECT_GE(h, previous) << "at z " << z;
    previous = h;
  }
  EXPECT_GT(previous, 150 << 12);
}

// The file the build writes, read as the hole loader reads a course group
// into the terrain it keeps: the same map as the bytes it was written from,
// and a second course loaded into the same object replaces the first whole.
TEST(VpolyTerrainTest, TheBuiltCourseFileLoadsLikeAHoleGroupAndReloadsCleanly) {
  std::string saved = device().programFolder();
  device().setProgramFolder(std::string(TOLVANE_DATA_DIR) + "/");
  Ref<Vilib> textures = course_fixture::groundTextures();
  Ref<VpolyTerrain> expected = loadCourse(test_course::bytes(), textures);
  Ref<VpolyTerrain> course = make<VpolyTerrain>();
  Ref<Vswf> loader = make<Vswf>();
  for (int pass = 0; pass < 2; ++pass) {
    loader->load(course, String::literal("test_course"), 512, 512, 12469, 48, 0);
    assignCourseSurfaces(*course, textures);
    course->buildHeightMap();
    ASSERT_EQ(course->paletteCount, expected->paletteCount) << "pass " << pass;
    for (int32_t i = 0; i < kHeightMapCells; ++i) {
      ASSERT_EQ(course->heights[i], expected->heights[i]) << "pass " << pass << ", cell " << i;
    }
    // Between the passes, an empty course: every trace of the first goes.
    swf::Movie empty(swf::Rect{0, 8192, 0, 8192});
    course_fixture::readCourse(*course, empty.bytes(), textures);
    EXPECT_EQ(course->heightAt(px(test_course::kGreenX), px(test_course::kGreenZ)), 128 << 12);
    EXPECT_EQ(course->surfaceAt(px(test_course::kPondX), px(test_course::kPondZ)), kSurfaceRough);
  }
  device().setProgramFolder(saved);
}

// Textures whose every texel tells where it came from: kind << 16 | row << 8 | column.
Ref<Vilib> labelledTextures() {
  Ref<Vilib> library = course_fixture::emptyLibrary(8);
  for (int32_t kind = 1; kind <= 7; ++kind) {
    std::vector<int32_t> pixels;
    for (int32_t y = 0; y < 32; ++y) {
      for (int32_t x = 0; x < 32; ++x) pixels.push_back(kind << 16 | (y + 64) << 8 | (x + 64));
    }
    course_fixture::setPicture(*library, kind, 32, 32, pixels);
  }
  return library;
}

// A 16 x 8 map: kind 2 left of x = 6, kind 4 from 6 to 12, fill 0 (kind 7) right of 12.
Ref<VpolyTerrain> twoFieldTerrain(Ref<Vilib> textures) {
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  terrain->init(16, 8, 64, 4);
  int32_t a = terrain->addColour(0x004000);
  int32_t b = terrain->addColour(0x004040);
  terrain->addLine(0, 0, 0, px(8), a, 0);
  terrain->addLine(px(6), 0, px(6), px(8), b, a);
  terrain->addLine(px(12), 0, px(12), px(8), 0, b);
  terrain->commitEdges();
  assignCourseSurfaces(*terrain, textures);
  terrain->buildHeightMap();
  return terrain;
}

TEST(VpolyTerrainTest, TheOverheadMapTakesTwoTexelsAPixelFromEachSurfacesTexture) {
  Ref<VpolyTerrain> terrain = twoFieldTerrain(labelledTextures());
  // Flat ground: no shading anywhere.
  for (int32_t i = 0; i < kHeightMapCells; ++i) terrain->heights[i] = 64;
  terrain->computeBounds(px(2), px(1), kFixedOne);
  IntArray frame(20 * 10);
  terrain->draw(frame, 20, 10, 2, 1, 18, 9);
  for (int32_t y = 1; y < 9; ++y) {
    for (int32_t x = 2; x < 18; ++x) {
      int32_t mx = x - 2;
      int32_t kind = mx < 6 ? 2 : (mx < 12 ? 4 : 7);
      int32_t expected = kind << 16 | (2 * (y - 1) + 64) << 8 | (2 * mx + 64);
      ASSERT_EQ(hex(frame[y * 20 + x]), hex(expected)) << "pixel " << x << ", " << y;
    }
  }
  EXPECT_EQ(frame[0], 0) << "outside the clip";
  // At half scale each screen pixel covers two map pixels: four texels on.
  IntArray small(8 * 4);
  terrain->computeBounds(0, 0, 0x4000);
  terrain->draw(small, 8, 4, 0, 0, 8, 4);
  EXPECT_EQ(hex(small[1 * 8 + 2]), hex(2 << 16 | (4 + 64) << 8 | (8 + 64)));
  EXPECT_EQ(hex(small[3 * 8 + 7]), hex(7 << 16 | (12 + 64) << 8 | (28 + 64)));
}

TEST(VpolyTerrainTest, TheOverheadMapIsBrighterWhereTheGroundFallsToTheLowerRight) {
  Ref<VpolyTerrain> terrain = twoFieldTerrain(labelledTextures());
  // Cells 0-1 fall toward +x, cells 2-3 are flat, cells 4-5 rise.
  const uint8_t columns[] = {100, 90, 80, 80, 80, 90, 100, 100};
  for (int32_t z = 0; z < 8; ++z) {
    for (int32_t x = 0; x < 8; ++x) terrain->heights[x + 256 * z] = columns[x];
  }
  terrain->computeBounds(0, 0, kFixedOne);
  IntArray frame(16 * 8);
  terrain->draw(frame, 16, 8, 0, 0, 16, 8);
  auto brightness = [](int32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
  auto unshaded = [](int32_t x, int32_t y) {
    int32_t kind = x < 6 ? 2 : (x < 12 ? 4 : 7);
    return kind << 16 | (2 * y + 64) << 8 | (2 * x + 64);
  };
  const int32_t y = 3;
  EXPECT_GT(brightness(frame[y * 16 + 1]), brightness(unshaded(1, y))) << "falling ground";
  EXPECT_EQ(hex(frame[y * 16 + 5]), hex(unshaded(5, y))) << "flat ground";
  EXPECT_LT(brightness(frame[y * 16 + 9]), brightness(unshaded(9, y))) << "rising ground";
  // The shade is the height drop to the next pixel down and right, halved.
  Fixed drop = terrain->heightAt(px(1), px(y)) - terrain->heightAt(px(2), px(y + 1));
  EXPECT_EQ(hex(frame[y * 16 + 1]), hex(terrain->shade(unshaded(1, y), drop >> 1)));
}

TEST(VpolyTerrainTest, ASurfaceWithoutAUsableTextureIsDrawnBlack) {
  Ref<Vilib> textures = labelledTextures();
  course_fixture::setPicture(*textures, 4, 8, 8, std::vector<int32_t>(64, 0x123456));  // too small
  Ref<VpolyTerrain> terrain = twoFieldTerrain(textures);
  terrain->textureIndex[0] = 40;  // no such image
  for (int32_t i = 0; i < kHeightMapCells; ++i) terrain->heights[i] = 64;
  terrain->computeBounds(0, 0, kFixedOne);
  IntArray frame(16 * 8);
  for (int32_t i = 0; i < frame.length; ++i) frame[i] = 0x777777;
  terrain->draw(frame, 16, 8, 0, 0, 16, 8);
  EXPECT_EQ(hex(frame[2 * 16 + 3]), hex(2 << 16 | (4 + 64) << 8 | (6 + 64)));
  EXPECT_EQ(frame[2 * 16 + 8], 0);
  EXPECT_EQ(frame[2 * 16 + 14], 0);
}

// Damaged course files: the test course cut short at every few bytes, and
// with random bytes changed. Under the sanitizers an access outside an
// array fails the test; everywhere, every answer must stay in range.
TEST(VpolyTerrainTest, DamagedCourseFilesGiveATerrainThatStaysInItsArrays) {
  const std::vector<uint8_t> good = test_course::bytes();
  Ref<Vilib> textures = course_fixture::groundTextures();
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  IntArray frame(64 * 64);
  std::mt19937 random(20261222);
  auto exercise = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
    course_fixture::readCourse(*terrain, bytes, textures);
    terrain->computeBounds(0, 0, 0x1000);  // 512 map pixels into 64
    terrain->draw(frame, 64, 64, 0, 0, 64, 64);
    for (int32_t z = -px(3); z < px(520); z += px(37)) {
      for (int32_t x = -px(3); x < px(520); x += px(29)) {
        Fixed h = terrain->heightAt(x, z);
        int32_t kind = terrain->surfaceAt(x, z);
        ASSERT_TRUE(h >= 0 && h <= 255 << 12) << what << ": height " << h;
        ASSERT_TRUE(kind >= 1 && kind <= 7) << what << ": kind " << kind;
      }
    }
  };
  for (size_t n = 0; n < good.size(); n += 1 + good.size() / 150) {
    exercise(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)),
             "cut at " + std::to_string(n));
  }
  for (int trial = 0; trial < 150; ++trial) {
    std::vector<uint8_t> bytes = good;
    for (int k = 0; k < 1 + trial % 8; ++k) {
      bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    }
    exercise(bytes, "mutation " + std::to_string(trial));
  }
  std::vector<uint8_t> noise(3000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  exercise(noise, "noise");
}

}  // namespace
