// shot_test.cpp -- shots a golfer would recognise, played on the test course with the ball's body frame by frame.
#include <gtest/gtest.h>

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

  // Plays a shot from the map pixel (x, z) on the ground, frame by frame
  // for at most a minute, until the ball stays within 909 units of the
  // same distance from the pin for 30 frames, as the game judges rest.
  Shot play(int32_t x, int32_t z, int32_t nominal, int32_t angle, int32_t power, int32_t aim) {
    Ref<Vphob> body = make<Vphob>();
    body->setTerrain(course);
    body->setPosition(px(x), course->heightAt(px(x), px(z)), px(z));
    launchShot(*body, nominal, angle, power, aim);
    Ref<Vector> toPin = make<Vector>();
    Fixed pinY = course->heightAt(px(test_course::kGreenX), px(test_course::kGreenZ));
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
      toPin->x = px(test_course::kGreenX) - p.x;
      toPin->y = pinY - p.y;
      toPin->z = px(test_course::kGreenZ) - p.z;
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
  EXPECT_EQ(course->surfaceAt(fairway.restX, fairway.restZ), 2) << "still on the fairway";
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
  EXPECT_EQ(course->surfaceAt(shot.restX, shot.restZ), 3);
  // Within 1/128 pixel of where it hit: the contact after the stop still
  // feels the friction against the motion it had, and creeps that far back.
  EXPECT_NEAR(shot.restX, shot.landingX, 256);
  EXPECT_EQ(shot.restZ, shot.landingZ);
}

}  // namespace
