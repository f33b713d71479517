// course_files_test.cpp -- the built course files load like the hole loader loads them and hold playable holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "course/course_surface.h"
#include "course/vpolyterrain.h"
#include "swf/course_fixture.h"

namespace {

struct Hole {
  int number, par;
  const char* group;
  int teeX, teeZ, pinX, pinZ, aimX, aimZ;
};

// The game's hole table.
const Hole kHoles[] = {
    {1, 4, "holes_1-3", 89, 436, 75, 76, 75, 76},          {2, 3, "holes_1-3", 178, 95, 187, 252, 187, 252},
    {3, 5, "holes_1-3", 291, 461, 472, 56, 300, 167},      {4, 4, "holes_4-6", 89, 441, 94, 71, 94, 71},
    {5, 3, "holes_4-6", 193, 150, 190, 332, 190, 332},     {6, 5, "holes_4-6", 282, 450, 459, 57, 303, 251},
    {7, 4, "holes_7-9", 175, 449, 88, 134, 161, 202},      {8, 3, "holes_7-9", 272, 268, 279, 380, 279, 380},
    {9, 5, "holes_7-9", 426, 444, 307, 61, 411, 304},      {10, 4, "holes_10-12", 88, 436, 92, 94, 92, 94},
    {11, 3, "holes_10-12", 176, 196, 184, 386, 184, 386},  {12, 5, "holes_10-12", 447, 465, 236, 67, 427, 183},
    {13, 4, "holes_13-15", 75, 447, 150, 138, 90, 215},    {14, 3, "holes_13-15", 191, 252, 190, 428, 203, 432},
    {15, 5, "holes_13-15", 289, 460, 462, 62, 288, 169},   {16, 4, "holes_16-18", 90, 402, 84, 97, 84, 97},
    {17, 3, "holes_16-18", 165, 152, 175, 385, 175, 388},  {18, 5, "holes_16-18", 442, 457, 199, 56, 452, 216},
};
const char* const kGroups[] = {"holes_1-3", "holes_4-6", "holes_7-9", "holes_10-12", "holes_13-15", "holes_16-18"};

std::vector<uint8_t> readData(const std::string& name) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen((std::string(TOLVANE_DATA_DIR) + "/" + name).c_str(), "rb");
  if (!f) return bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

Ref<VpolyTerrain> loadGroup(const std::string& group) {
  return course_fixture::loadCourse(readData(group), course_fixture::groundTextures());
}

constexpr Fixed px(double pixels) { return static_cast<Fixed>(pixels * 32768); }

TEST(CourseFilesTest, EveryGroupLoadsWithinThePaletteAndWithHills) {
  for (const char* group : kGroups) {
    Ref<VpolyTerrain> course = loadGroup(group);
    // Fill 0 is always there; a file that did not load has nothing else.
    EXPECT_GT(course->paletteCount, 8) << group;
    EXPECT_LE(course->paletteCount, course_fixture::kCourseColours) << group;
    std::set<int32_t> heights;
    for (int32_t i = 1; i < course->paletteCount; ++i) heights.insert(course->palette[i]);
    EXPECT_GE(heights.size(), 6u) << group;
    // Nothing of the map is left as fill 0, the ground of no colour.
    for (int z = 1; z < 512; z += 7) {
      for (int x = 1; x < 512; x += 7) ASSERT_NE(course->fillIndexAt(px(x), px(z)), 0) << group << " at " << x << ", " << z;
    }
  }
}

TEST(CourseFilesTest, PinsSitOnGreensAndTeesOnTeeBoxes) {
  for (const Hole& h : kHoles) {
    Ref<VpolyTerrain> course = loadGroup(h.group);
    EXPECT_EQ(course->surfaceAt(px(h.pinX), px(h.pinZ)), kSurfacePuttingGreen) << "hole " << h.number;
    EXPECT_EQ(course->surfaceAt(px(h.teeX), px(h.teeZ)), 5) << "hole " << h.number;
    // The green reaches at least 10 yards from the pin every way round.
    for (int a = 0; a < 16; ++a) {
      double t = a * 3.14159265 / 8;
      EXPECT_EQ(course->surfaceAt(px(h.pinX + 9.5 * std::cos(t)), px(h.pinZ + 9.5 * std::sin(t))), kSurfacePuttingGreen)
          << "hole " << h.number << " direction " << a;
    }
  }
}

// Counts the surfaces of kind along the line from a to b, sampled every yard.
int kindAlong(VpolyTerrain& course, double ax, double az, double bx, double bz, int kind) {
  double length = std::hypot(bx - ax, bz - az);
  int found = 0;
  for (double d = 0; d <= length; d += 1) {
    double t = d / length;
    found += course.surfaceAt(px(ax + t * (bx - ax)), px(az + t * (bz - az))) == kind;
  }
  return found;
}

TEST(CourseFilesTest, ParThreesCarryNoWaterOnTheLineToThePin) {
  for (const Hole& h : kHoles) {
    if (h.par != 3) continue;
    Ref<VpolyTerrain> course = loadGroup(h.group);
    EXPECT_EQ(kindAlong(*course, h.teeX, h.teeZ, h.aimX, h.aimZ, kSurfaceWater) +
                  kindAlong(*course, h.aimX, h.aimZ, h.pinX, h.pinZ, kSurfaceWater),
              0)
        << "hole " << h.number;
  }
}

TEST(CourseFilesTest, EveryHoleHasFairwayOnItsLineAndTheGreenIsRaised) {
  for (const Hole& h : kHoles) {
    Ref<VpolyTerrain> course = loadGroup(h.group);
    int fairway = kindAlong(*course, h.teeX, h.teeZ, h.aimX, h.aimZ, 2) + kindAlong(*course, h.aimX, h.aimZ, h.pinX, h.pinZ, 2);
    double length = std::hypot(h.aimX - h.teeX, h.aimZ - h.teeZ) + std::hypot(h.pinX - h.aimX, h.pinZ - h.aimZ);
    EXPECT_GT(fairway, length / 3) << "hole " << h.number;
    // The ground is not flat: the height along the hole changes.
    Fixed low = course->heightAt(px(h.teeX), px(h.teeZ)), high = low;
    for (double t = 0; t <= 1; t += 0.05) {
      Fixed y = course->heightAt(px(h.teeX + t * (h.pinX - h.teeX)), px(h.teeZ + t * (h.pinZ - h.teeZ)));
      low = std::min(low, y);
      high = std::max(high, y);
    }
    EXPECT_GT(high - low, 1 << 15) << "hole " << h.number << ": less than a unit of rise and fall";
  }
}

}  // namespace
