// course_play_test.cpp -- a plain player plays every hole of the built course files: the game's club for the distance (a shorter one to lay up short of water it cannot carry), full power, no wind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "course/course_surface.h"
#include "course/vector.h"
#include "course/vphob.h"
#include "course_holes.h"
#include "swf/course_fixture.h"

namespace {

using namespace course_fixture;
using course_holes::Hole;
using course_holes::readData;

constexpr Fixed kFrameTime = 16 << 5;
constexpr int32_t kMostStrokes = 12;

// The game's choice: the shortest of the full clubs whose nominal distance
// reaches, the driver beyond it; under 60 yards the putter on the green and
// the wedge elsewhere.
int clubFor(Fixed distance, int surface) {
  if (distance >= 1965960) {
    for (int i = 0; i <= 8; ++i) {
      if (clubNominalDistance(i) < distance) return i > 0 ? i - 1 : 0;
    }
    return 8;
  }
  return surface == kSurfacePuttingGreen ? 10 : 9;
}

// Each full club's carry and run at full power on flat fairway, yards (the
// measured table in docs/courses.md).
constexpr double kFullCarry[9] = {176, 170, 154, 147, 139, 129, 119, 107, 95};
constexpr double kFullRun[9] = {201, 190, 172, 162, 162, 148, 135, 120, 116};

// A full club whose shot would come down in or run into water across the
// line (within a tenth past its flat run) that its carry does not clear is
// put back for the longest that stops 12 yards short of the water (the
// wedge when none does), as a player lays up.
int layUpClub(VpolyTerrain& course, int club, Fixed fromX, Fixed fromZ, Fixed toX, Fixed toZ) {
  if (club >= 9) return club;
  double length = std::hypot((toX - fromX) / 32768.0, (toZ - fromZ) / 32768.0);
  auto wet = [&](double yards) {
    double t = yards / length;
    Fixed x = fromX + static_cast<Fixed>((toX - fromX) * t), z = fromZ + static_cast<Fixed>((toZ - fromZ) * t);
    return course.surfaceAt(x, z) == kSurfaceWater;
  };
  // Downhill a ball runs on past its flat run: a tenth more is looked at.
  const double reach = std::min(kFullRun[club] * 1.1, length);
  double nearSide = 1;
  while (nearSide <= reach && !wet(nearSide)) nearSide += 1;
  if (nearSide > reach) return club;
  double farSide = nearSide;
  while (farSide < length && wet(farSide)) farSide += 1;
  if (kFullCarry[club] >= farSide + 8) return club;
  for (int shorter = club + 1; shorter < 9; ++shorter) {
    if (kFullRun[shorter] <= nearSide - 12) return shorter;
  }
  return 9;
}

class CoursePlayTest : public ::testing::TestWithParam<Hole> {
 protected:
  void SetUp() override {
    savedGravity = gravity;
    gravity = kCourseGravity;
  }
  void TearDown() override { gravity = savedGravity; }
  Fixed savedGravity = 0;
};

// A full swing with the chosen club, except that short shots with the wedge
// and putts are played with the power their length asks for, as a player
// learns it (measured on flat ground): the wedge rolls out about 67 yards at
// full power and in proportion below; the putter about a yard for each 3.3
// of power, all the way to 59 yards at full power.
int32_t powerFor(int club, double yards) {
  if (club < 9) return kFullPower;
  double power = club == 9 ? kFullPower * yards / 67.0 : 50 * (yards + 0.5) / 15.0;
  return static_cast<int32_t>(std::clamp(power, 2.0, static_cast<double>(kFullPower)));
}

TEST_P(CoursePlayTest, APlainPlayerHolesOutWithinParPlusThree) {
  const Hole& h = GetParam();
  Ref<VpolyTerrain> course = loadCourse(readData(h.group), groundTextures());
  ASSERT_GT(course->paletteCount, 8) << h.group << " did not load";
  Ref<Vphob> body = make<Vphob>();
  body->setTerrain(course);
  const Fixed pinX = h.pinX << 15, pinZ = h.pinZ << 15;
  const Fixed pinY = course->heightAt(pinX, pinZ);
  Fixed lieX = h.teeX << 15, lieZ = h.teeZ << 15;
  bool fromTee = true;
  int strokes = 0;
  std::string log;
  bool holed = false;
  while (!holed && strokes < kMostStrokes) {
    Fixed aimX = fromTee ? h.aimX << 15 : pinX, aimZ = fromTee ? h.aimZ << 15 : pinZ;
    double dx = (aimX - lieX) / 32768.0, dz = (aimZ - lieZ) / 32768.0;
    Fixed distance = static_cast<Fixed>(std::hypot(dx, dz) * 32766);
    int club = layUpClub(*course, clubFor(distance, course->surfaceAt(lieX, lieZ)), lieX, lieZ, aimX, aimZ);
    int32_t aim = static_cast<int32_t>(std::lround(std::atan2(dx, -dz) / (2 * M_PI) * 32768)) & 0x7FFF;
    int32_t power = powerFor(club, std::hypot(dx, dz));
    body->setPosition(lieX, course->heightAt(lieX, lieZ), lieZ);
    launchShot(*body, clubNominalDistance(club), clubLaunchAngle(club), power, aim);
    ++strokes;
    // Frame by frame as the game judges the ball: out of bounds, the cup,
    // rest by the distance to the pin, water at rest.
    Ref<Vector> toPin = make<Vector>();
    Fixed restDistance = 0;
    int restSteps = 0;
    bool penalty = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      body->step(kFrameTime);
      Vector& p = *body->position;
      if ((p.x | p.z) & static_cast<int32_t>(0xFF000000u)) {
        penalty = true;
        break;
      }
      toPin->x = pinX - p.x;
      toPin->y = pinY - p.y;
      toPin->z = pinZ - p.z;
      Fixed u = toPin->approxLength();
      if (u < 4095 && body->velocity->approxLength() < 364000) {
        holed = true;
        break;
      }
      bool rest = false;
      if (u - restDistance >= 910 || restDistance - u >= 910) {
        restSteps = 0;
        restDistance = u;
      } else {
        rest = ++restSteps >= 30;
      }
      bool moving = !body->onGround || body->velocity->x || body->velocity->y || body->velocity->z;
      if (moving && !rest) continue;
      if (course->surfaceAt(p.x, p.z) == kSurfaceWater) {
        penalty = true;
        break;
      }
      if (rest) break;
    }
    char line[160];
    std::snprintf(line, sizeof line, "  %d: club %d power %d from (%.0f, %.0f) to (%.1f, %.1f)%s\n", strokes, club, power,
                  lieX / 32768.0, lieZ / 32768.0, body->position->x / 32768.0, body->position->z / 32768.0,
                  penalty ? " penalty" : (holed ? " holed" : ""));
    log += line;
    if (penalty) {
      ++strokes;
      continue;  // played again from the same lie
    }
    lieX = body->position->x;
    lieZ = body->position->z;
    fromTee = false;
  }
  EXPECT_TRUE(holed) << "hole " << h.number << "\n" << log;
  EXPECT_LE(strokes, h.par + 3) << "hole " << h.number << "\n" << log;
  if (getenv("COURSE_PLAY_LOG")) std::printf("hole %d par %d: %d strokes\n%s", h.number, h.par, strokes, log.c_str());
}

INSTANTIATE_TEST_SUITE_P(EighteenHoles, CoursePlayTest, ::testing::ValuesIn(course_holes::gameHoles()),
                         [](const ::testing::TestParamInfo<Hole>& info) { return "Hole" + std::to_string(info.param.number); });

}  // namespace
