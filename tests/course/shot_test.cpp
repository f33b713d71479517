// shot_test.cpp -- shots a golfer would recognise, played on the test course with the ball's body frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/build_course.h"
#include "course/vector.h"
#include "course/vphob.h"
#include "swf/course_fixture.h"
#include "swf/test_course.h"

namespace {

constexpr Fixed px(int32_t pixels) { return pixels << 15; }

using namespace course_fixture;

// One frame at 60 frames a second, as the game steps the ball: 16 ms x 32.
constexpr Fixed kFrameTime = 16 << 5;

struct Shot {
  Fixed landingX = 0, landingZ = 0;  // where the ball first touched the ground
  Fixed restX = 0, restZ = 0;
  int32_t frames = 0;  // until the ball was at rest
  bool landed = false;
  bool rested = false;
};

class ShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGravity = gravity;
    gravity = kCourseGravity;
    course = course_fixture::loadCourse(test_course::bytes(), course_fixture::groundTextures());
  }
  void TearDown() override { gravity = savedGravity; }

  // Plays a shot on the test course, its pin on the green.
  Shot play(int32_t x, int32_t z, int32_t nominal, int32_t angle, int32_t power, int32_t aim) {
    return playOn(course, x, z, test_course::kGreenX, test_course::kGreenZ, nominal, angle, power, aim);
  }

  // Plays a shot from the map pixel (x, z) on the ground, frame by frame
  // for at most a minute, until the ball stays within 909 units of the
  // same distance from the pin (pinX, pinZ) for 30 frames, as the game
  // judges rest.
  static Shot playOn(Ref<VpolyTerrain> on, int32_t x, int32_t z, int32_t pinX, int32_t pinZ, int32_t nominal,
                     int32_t angle, int32_t power, int32_t aim) {
    Ref<Vphob> body = make<Vphob>();
    body->setTerrain(on);
    body->setPosition(px(x), on->heightAt(px(x), px(z)), px(z));
    launchShot(*body, nominal, angle, power, aim);
    Ref<Vector> toPin = make<Vector>();
    Fixed pinY = on->heightAt(px(pinX), px(pinZ));
    Shot shot;
    Fixed restDistance = 0;
    int32_t restSteps = 0;
    for (int32_t frame = 1; frame <= 60 * 60 && !shot.rested; ++frame) {
      body->step(kFrameTime);
      Vector& p = *body->position;
      if (body->onGround && !shot.landed) {
        shot.landed = true;
        shot.landingX = p.x;
        shot.landingZ = p.z;
      }
      toPin->x = px(pinX) - p.x;
      toPin->y = pinY - p.y;
      toPin->z = px(pinZ) - p.z;
      Fixed u = toPin->approxLength();
      if (u - restDistance >= 910 || restDistance - u >= 910) {
        restSteps = 0;
        restDistance = u;
      } else if (++restSteps >= 30) {
        shot.rested = true;
        shot.frames = frame;
      }
      shot.restX = p.x;
      shot.restZ = p.z;
    }
    return shot;
  }

  Ref<VpolyTerrain> course;
  Fixed savedGravity = 0;
};

TEST_F(ShotTest, ASevenIronFliesLandsRollsAndStopsFurtherOnTheFairwayThanInTheRough) {
  using namespace test_course;
  Shot fairway = play(kFairwayStartX, kFairwayStartZ, kSevenIronDistance, kSevenIronAngle, kFullPower, 0);
  Shot rough = play(kRoughStartX, kRoughStartZ, kSevenIronDistance, kSevenIronAngle, kFullPower, 0);
  ASSERT_TRUE(fairway.landed && fairway.rested);
  ASSERT_TRUE(rough.landed && rough.rested);
  Fixed carry = px(kFairwayStartZ) - fairway.landingZ;
  Fixed fairwayTotal = px(kFairwayStartZ) - fairway.restZ;
  Fixed roughTotal = px(kRoughStartZ) - rough.restZ;
  // Through the air the two shots are the same: the ground is flat at the
  // same height under both.
  EXPECT_EQ(px(kRoughStartZ) - rough.landingZ, carry);
  // The drag keeps the carry short of the 0.9 x 140 yards of a shot in a
  // vacuum, but a 7-iron still carries a good 90 yards.
  EXPECT_GT(carry, px(90));
  EXPECT_LT(carry, px(126));
  // Then it runs on, further over the fairway's 0.3 than the rough's 0.5.
  EXPECT_GT(fairwayTotal, carry);
  EXPECT_GT(fairwayTotal, roughTotal);
  EXPECT_GT(roughTotal, carry - px(2));
  // Straight up the map, and at rest within half a minute.
  EXPECT_NEAR(fairway.restX, px(kFairwayStartX), px(1));
  EXPECT_LT(fairway.frames, 30 * 60);
  EXPECT_EQ(course->surfaceAt(fairway.restX, fairway.restZ), kSurfaceFairway) << "still on the fairway";
}

TEST_F(ShotTest, APuttRunsFurtherDownTheHillThanUpIt) {
  using namespace test_course;
  // Halfway up the hill's southern flank, uphill is toward the green (-z).
  const int32_t x = kGreenX;
  const int32_t z = kGreenZ + (kGreenRadius + kHillRadius) / 2;
  ASSERT_LT(course->heightAt(px(x), px(z - 4)), course->heightAt(px(x), px(z - 8))) << "uphill toward the green";
  Shot up = play(x, z, kPutterDistance, 0, 60, 0);
  Shot down = play(x, z, kPutterDistance, 0, 60, 0x4000);
  ASSERT_TRUE(up.rested && down.rested);
  Fixed upRun = px(z) - up.restZ;
  Fixed downRun = down.restZ - px(z);
  EXPECT_GT(upRun, px(2));
  EXPECT_GT(downRun, upRun + upRun / 4);
  EXPECT_NEAR(up.restX, px(x), px(1) / 4);
  EXPECT_NEAR(down.restX, px(x), px(1) / 4);
}

TEST_F(ShotTest, AWedgeIntoThePondStopsDeadWhereItHitsTheWater) {
  using namespace test_course;
  // From the fairway's left edge, straight left (-x) at the pond.
  Shot shot = play(kPondX + 70, kPondZ, kPitchingWedgeDistance, kPitchingWedgeAngle, kFullPower, 0x6000);
  ASSERT_TRUE(shot.landed && shot.rested);
  EXPECT_EQ(course->surfaceAt(shot.restX, shot.restZ), kSurfaceWater);
  // Within 1/128 pixel of where it hit: the contact after the stop still
  // feels the friction against the motion it had, and creeps that far back.
  EXPECT_NEAR(shot.restX, shot.landingX, 256);
  EXPECT_EQ(shot.restZ, shot.landingZ);
}

// Putts on open ground the course builder makes from a line or two of
// source: a flat, level green, and a long even slope of fairway, which has
// a green's 0.3 friction (a green would keep only a fifth of the slope).
class PuttTest : public ShotTest {
 protected:
  static void SetUpTestSuite() {
    flat = built("base green 16\n");
    slope = built("base fairway 4\nheightstep 5\nslope 256 472 256 40 24\n");
  }
  static void TearDownTestSuite() {
    flat = nullptr;
    slope = nullptr;
  }
  static Ref<VpolyTerrain> built(const std::string& source) {
    course_builder::BuiltCourse course = course_builder::buildCourse(course_builder::parseCourseSource(source, "putt"));
    return loadCourse(course.bytes, groundTextures());
  }
  // A putt straight up the map from near the flat green's bottom edge.
  static Shot flatPutt(int32_t power) { return playOn(flat, 256, 480, 256, 0, kPutterDistance, 0, power, 0); }

  static Ref<VpolyTerrain> flat;
  static Ref<VpolyTerrain> slope;
};
Ref<VpolyTerrain> PuttTest::flat;
Ref<VpolyTerrain> PuttTest::slope;

// A putt faster than about 12.35 units per time unit (power 77 and up)
// used to meet the landing's fast-slide cut, which took 0.3 of its speed at
// once, so that it stopped shorter than a putt of 76.
TEST_F(PuttTest, OnAFlatGreenAHarderPuttRollsFurtherOnOneLineUpToFullPower) {
  std::vector<double> roll(kFullPower + 1, 0.0);
  for (int32_t power = 1; power <= kFullPower; ++power) {
    Shot shot = flatPutt(power);
    ASSERT_TRUE(shot.rested) << "power " << power;
    roll[power] = (px(480) - shot.restZ) / 32768.0;
    EXPECT_NEAR(shot.restX, px(256), px(1) / 64) << "straight, power " << power;
    EXPECT_GE(roll[power], roll[power - 1]) << "power " << power;
  }
  // The least-squares line through the putts that were never cut.
  double n = 0, sp = 0, sr = 0, spp = 0, spr = 0;
  for (int32_t power = 1; power <= 75; ++power) {
    n += 1;
    sp += power;
    sr += roll[power];
    spp += static_cast<double>(power) * power;
    spr += power * roll[power];
  }
  double gradient = (n * spr - sp * sr) / (n * spp - sp * sp);
  double offset = (sr - gradient * sp) / n;
  EXPECT_NEAR(gradient, 0.30, 0.01) << "yards a power step";
  for (int32_t power = 20; power <= kFullPower; ++power) {
    double line = offset + gradient * power;
    EXPECT_NEAR(roll[power], line, line / 10) << "power " << power;
  }
}

// Recorded before putts were spared the fast-slide cut: a putt that is
// never fast enough to meet it rolls exactly as it did.
TEST_F(PuttTest, PuttsTooSlowForTheFastSlideRollAsTheyAlwaysHave) {
  struct Case {
    int32_t power;
    Fixed restX, restZ;
    int32_t frames;
  };
  const Case cases[] = {
      {1, 8388581, 15718317, 52},    {7, 8388525, 15659154, 95},    {33, 8388429, 15400572, 181},
      {60, 8388383, 15134241, 235},  {76, 8388359, 14976977, 261},
  };
  for (const Case& c : cases) {
    Shot shot = flatPutt(c.power);
    EXPECT_EQ(shot.restX, c.restX) << "power " << c.power;
    EXPECT_EQ(shot.restZ, c.restZ) << "power " << c.power;
    EXPECT_EQ(shot.frames, c.frames) << "power " << c.power;
  }
}

// From the middle of the slope (about 8 % there), the same stroke up the
// map climbs and down it runs away; a downhill putt that gathers speed past
// the fast-slide limit must not stop short of a softer one.
TEST_F(PuttTest, ALongPuttRunsFurtherDownTheSlopeThanOnTheFlatAndFurtherThereThanUpIt) {
  ASSERT_GT(slope->heightAt(px(256), px(232)), slope->heightAt(px(256), px(280)) + px(3)) << "uphill up the map";
  Fixed lastDown = 0;
  for (int32_t power : {40, 76, 120, 200}) {
    Shot up = playOn(slope, 256, 256, 256, 0, kPutterDistance, 0, power, 0);
    Shot down = playOn(slope, 256, 256, 256, 0, kPutterDistance, 0, power, 0x4000);
    Shot level = flatPutt(power);
    ASSERT_TRUE(up.rested && down.rested && level.rested) << "power " << power;
    Fixed upRun = px(256) - up.restZ;
    Fixed downRun = down.restZ - px(256);
    Fixed levelRun = px(480) - level.restZ;
    EXPECT_LT(upRun, levelRun - levelRun / 8) << "power " << power;
    EXPECT_GT(downRun, levelRun + levelRun / 8) << "power " << power;
    EXPECT_GT(downRun, lastDown) << "power " << power;
    lastDown = downRun;
  }
}

}  // namespace
