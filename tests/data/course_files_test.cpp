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
#include "course_holes.h"
#include "swf/course_fixture.h"

namespace {

using course_holes::Hole;
using course_holes::readData;
const std::vector<Hole> kHoles = course_holes::gameHoles();

Ref<VpolyTerrain> loadGroup(const std::string& group) {
  return course_fixture::loadCourse(readData(group), course_fixture::groundTextures());
}

constexpr Fixed px(double pixels) { return static_cast<Fixed>(pixels * 32768); }

TEST(CourseFilesTest, EveryGroupLoadsWithinThePaletteAndWithHills) {
  for (const char* group : kCourseGroups) {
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
    EXPECT_EQ(course->surfaceAt(px(h.teeX), px(h.teeZ)), kSurfaceTee) << "hole " << h.number;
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

// How the ground lies round a pin, in height bytes (1/8 unit, the height
// map's own step), read with the game's heightAt.
struct PinGround {
  double riseNear = 0;   // the highest ground within 5 yards above the pin's
  double greenAbove = 0; // the highest of the green above the pin's
};

PinGround groundRoundPin(VpolyTerrain& course, const Hole& h) {
  constexpr double kByte = 1 << 12;
  Fixed pin = course.heightAt(px(h.pinX), px(h.pinZ));
  PinGround g;
  for (double dz = -30; dz <= 30; dz += 0.5) {
    for (double dx = -30; dx <= 30; dx += 0.5) {
      Fixed x = px(h.pinX + dx), z = px(h.pinZ + dz);
      double above = (course.heightAt(x, z) - pin) / kByte;
      if (std::hypot(dx, dz) <= 5) g.riseNear = std::max(g.riseNear, above);
      if (course.surfaceAt(x, z) == kSurfacePuttingGreen) g.greenAbove = std::max(g.greenAbove, above);
    }
  }
  return g;
}

// Every putt climbing to a flat crown made the greens all alike: the pin
// stands below the top of its green, on most holes on a gentle slope (one
// to four height steps within 5 yards of it), and never on a steep one.
TEST(CourseFilesTest, PinsStandBelowTheTopOfTheirGreensOnGentleSlopes) {
  int onSlope = 0;
  for (const Hole& h : kHoles) {
    Ref<VpolyTerrain> course = loadGroup(h.group);
    PinGround g = groundRoundPin(*course, h);
    std::printf("hole %2d: ground within 5 yards up to %.2f steps above the pin, the green up to %.2f\n", h.number,
                g.riseNear, g.greenAbove);
    EXPECT_GE(g.greenAbove, 1) << "hole " << h.number << ": the pin is the highest point of its green";
    EXPECT_LE(g.riseNear, 4) << "hole " << h.number << ": too steep round the pin for a putt to stop";
    onSlope += g.riseNear >= 1;
  }
  EXPECT_GE(onSlope, 12) << "holes whose pin stands on a slope";
}

// The greens whose plans have them tilt toward the tee: the ground 6 yards
// in front of the pin (toward the tee, along the line from it) lies lower
// than 6 yards behind it. Hole 4's lower front tier, holes 2, 5 and 8 the
// greens that fall toward the tee.
TEST(CourseFilesTest, GreensThatFallTowardTheTeeHaveTheirFrontLower) {
  for (int number : {2, 4, 5, 8}) {
    const Hole& h = kHoles[static_cast<size_t>(number - 1)];
    Ref<VpolyTerrain> course = loadGroup(h.group);
    double dx = h.pinX - h.teeX, dz = h.pinZ - h.teeZ, length = std::sqrt(dx * dx + dz * dz);
    auto along = [&](double yards) {
      return course->heightAt(px(h.pinX + dx / length * yards), px(h.pinZ + dz / length * yards));
    };
    for (double yards : {-6.0, 6.0}) {
      ASSERT_EQ(course->surfaceAt(px(h.pinX + dx / length * yards), px(h.pinZ + dz / length * yards)),
                kSurfacePuttingGreen)
          << "hole " << number << ": " << yards << " yards from the pin is off the green";
    }
    EXPECT_LT(along(-6), along(6)) << "hole " << number << ": the front is not lower than the back";
  }
}

// Every par 3 falls to its green but one: hole 2 climbs to its plateau, so
// its club is one the flat distance alone would not choose.
TEST(CourseFilesTest, OneParThreeClimbsToItsGreen) {
  for (const Hole& h : kHoles) {
    if (h.par != 3) continue;
    Ref<VpolyTerrain> course = loadGroup(h.group);
    double rise = (course->heightAt(px(h.pinX), px(h.pinZ)) - course->heightAt(px(h.teeX), px(h.teeZ))) / 32768.0;
    std::printf("hole %2d: the pin %.1f units above the tee\n", h.number, rise);
    if (h.number == 2) {
      EXPECT_GE(rise, 1.0) << "hole 2 does not climb";
    } else {
      EXPECT_LT(rise, 0) << "hole " << h.number << " climbs";
    }
  }
}

// One par 5 is not driver, driver, wedge: on hole 9, from the first aim
// point to the pin, water crosses the line nearer than a full driver runs
// on the flat (201 yards) and ends farther than it carries (176) with 8 to
// spare, so the second shot is laid up; the ground before the water leaves
// a lay-up 15 yards short of it room beyond an 8-iron's run (120), and
// beyond it the green is in an iron's reach.
TEST(CourseFilesTest, HoleNineForcesALayUpShortOfItsPond) {
  const Hole& h = kHoles[8];
  Ref<VpolyTerrain> course = loadGroup(h.group);
  double dx = h.pinX - h.aimX, dz = h.pinZ - h.aimZ, length = std::hypot(dx, dz);
  auto kindAt = [&](double yards) {
    return course->surfaceAt(px(h.aimX + 0.5 + dx * yards / length), px(h.aimZ + 0.5 + dz * yards / length));
  };
  double nearSide = 0;
  while (nearSide < length && kindAt(nearSide) != kSurfaceWater) nearSide += 0.5;
  double farSide = nearSide;
  while (farSide < length && kindAt(farSide) == kSurfaceWater) farSide += 0.5;
  std::printf("hole 9: water %.1f to %.1f yards past the first aim point, the pin at %.1f\n", nearSide, farSide,
              length);
  EXPECT_LT(nearSide, 201) << "a second driver does not reach the water";
  EXPECT_GT(farSide, 176 + 8) << "a second driver carries the water";
  EXPECT_GT(nearSide - 15, 120) << "no room to lay up with an 8-iron";
  EXPECT_LT(length - farSide, 148) << "the green is out of an iron's reach over the water";
}

// Greens are not all one ellipse: their areas differ, the largest at least
// twice the smallest.
TEST(CourseFilesTest, GreensDifferInSize) {
  double smallest = 1e9, largest = 0;
  for (const Hole& h : kHoles) {
    Ref<VpolyTerrain> course = loadGroup(h.group);
    // The green round this pin: its pixels within 40 yards.
    double area = 0;
    for (int dz = -40; dz <= 40; ++dz) {
      for (int dx = -40; dx <= 40; ++dx) {
        area += course->surfaceAt(px(h.pinX + dx + 0.5), px(h.pinZ + dz + 0.5)) == kSurfacePuttingGreen;
      }
    }
    smallest = std::min(smallest, area);
    largest = std::max(largest, area);
  }
  EXPECT_GE(largest, 2 * smallest);
}

// A strip of water or sand under 2 yards across counts as a hazard but shows
// as a hairline on the map. What the game reads from each built file is
// held to what the builder asks of its sources: every pixel of water and
// sand lies in a 2 x 2 block of its kind, but for nubs of one or two pixels
// where a curve turns.
TEST(CourseFilesTest, WaterAndSandAsTheGameReadsThemAreNeverHairlines) {
  for (const char* group : kCourseGroups) {
    Ref<VpolyTerrain> course = loadGroup(group);
    constexpr int kSide = 512;
    std::vector<int> kind(kSide * kSide);
    for (int z = 0; z < kSide; ++z) {
      for (int x = 0; x < kSide; ++x) kind[z * kSide + x] = course->surfaceAt(px(x + 0.5), px(z + 0.5));
    }
    auto hazard = [](int k) { return k == kSurfaceWater || k == kSurfaceSand; };
    std::vector<char> covered(kind.size(), 0);
    for (int z = 0; z + 1 < kSide; ++z) {
      for (int x = 0; x + 1 < kSide; ++x) {
        int k = kind[z * kSide + x];
        if (!hazard(k) || kind[z * kSide + x + 1] != k || kind[(z + 1) * kSide + x] != k || kind[(z + 1) * kSide + x + 1] != k) {
          continue;
        }
        covered[z * kSide + x] = covered[z * kSide + x + 1] = covered[(z + 1) * kSide + x] = covered[(z + 1) * kSide + x + 1] = 1;
      }
    }
    // The narrow pixels in 4-connected runs; a run of three or more is a strip.
    std::vector<char> seen(kind.size(), 0);
    for (int start = 0; start < kSide * kSide; ++start) {
      if (seen[start] || covered[start] || !hazard(kind[start])) continue;
      std::vector<int> stack{start};
      seen[start] = 1;
      int size = 0;
      while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        ++size;
        int x = i % kSide, z = i / kSide;
        for (int j : {x > 0 ? i - 1 : -1, x + 1 < kSide ? i + 1 : -1, z > 0 ? i - kSide : -1, z + 1 < kSide ? i + kSide : -1}) {
          if (j < 0 || seen[j] || covered[j] || kind[j] != kind[i]) continue;
          seen[j] = 1;
          stack.push_back(j);
        }
      }
      EXPECT_LT(size, 3) << group << ": a strip of " << (kind[start] == kSurfaceWater ? "water" : "sand") << " at ("
                         << start % kSide << ", " << start / kSide << "), " << size << " pixels narrower than 2 yards";
    }
  }
}

}  // namespace
