// swing_test.cpp -- the power meter's fill and stops, F2, the launch arithmetic, and a full 7-iron flown to rest.
#include <gtest/gtest.h>

#include "course/vector.h"
#include "game_fixture.h"
#include "swf/course_fixture.h"
#include "swf/test_course.h"

namespace {

using game_fixture::GameOnHole;

constexpr int32_t kFullPower = 0x640000;
constexpr int32_t kStepPower = 49152;  // one 16 ms frame: (16 << 11) x 1.5

class PowerMeter : public GameOnHole {
 protected:
  // The swing key on the aiming screen; the meter takes its first step at once.
  void startSwing() {
    game->frameTime = 16;
    press('5');
    game->aimingStep();
  }
  void step(int32_t frameMs = 16) {
    game->frameTime = frameMs;
    game->stepPowerMeter();
  }
};

TEST_F(PowerMeter, AKeyStopsItWithTheAimAsItWas) {
  startGame("meter-key");
  Golf& g = *game;
  int32_t aim = g.aimAngle;
  startSwing();
  ASSERT_EQ(g.state, StateSwingPower);
  EXPECT_TRUE(g.powerMeter->hasParent());
  EXPECT_FALSE(g.aimHelp->hasParent());
  // The swing key's own wait restarts the frame clock, which stands still
  // here: that first step adds nothing, and so cannot stop the meter.
  EXPECT_EQ(g.swingPower, 0);
  press('5');
  step(0);
  EXPECT_EQ(g.state, StateSwingPower) << "a meter still at 0 does not stop";
  step();
  EXPECT_EQ(g.powerMeter->getX() >> 15, 240 / 4 + 240 / 2 - 12);
  EXPECT_EQ(g.powerMeter->getY() >> 15, 320 - 108);
  for (int i = 0; i < 9; ++i) step();  // 16 ms a frame, 3072 a millisecond
  EXPECT_EQ(g.swingPower, 10 * kStepPower);
  EXPECT_EQ(g.powerBar->getHeight(), (10 * kStepPower) >> 16);
  EXPECT_EQ(g.powerBar->getY() >> 15, 100 - ((10 * kStepPower) >> 16));
  step(200);  // a long frame counts as 50 ms
  EXPECT_EQ(g.swingPower, 10 * kStepPower + ((50 << 11) + (50 << 10)));
  int32_t before = g.swingPower;
  press(' ');
  step();
  EXPECT_EQ(g.state, StateSwing);
  EXPECT_EQ(g.swingPower, before) << "the value before the stopping step";
  EXPECT_EQ(g.aimAngle, aim) << "no slice when stopped by a key";
  EXPECT_FALSE(g.powerMeter->hasParent());
}

TEST_F(PowerMeter, RunningFullGivesFullPowerAndASlice) {
  startGame("meter-full");
  Golf& g = *game;
  int32_t aim = g.aimAngle;
  startSwing();
  int steps = 1;
  while (g.state == StateSwingPower && steps < 1000) {
    int32_t slice = (currentTimeMillis() & 0x7FF) - 1024;  // the quiet clock stands still here
    step();
    ++steps;
    if (g.state != StateSwingPower) {
      EXPECT_EQ(g.aimAngle, aim + slice);
    }
  }
  EXPECT_EQ(g.state, StateSwing);
  EXPECT_EQ(g.swingPower, kFullPower);
  EXPECT_EQ(g.swingPower >> 15, 200);
  // The swing key's step adds nothing; 0x640000 / 49152 = 133.3, so 134
  // fill it, and one more stops it.
  EXPECT_EQ(steps, 136);
}

TEST_F(PowerMeter, ThePutterPuttsAndF2Cancels) {
  startGame("meter-putt");
  Golf& g = *game;
  g.selectClub(Golf::kPutter);
  startSwing();
  step();
  press(6);
  step();
  EXPECT_EQ(g.state, StateAiming) << "F2 cancels";
  EXPECT_FALSE(g.powerMeter->hasParent());
  EXPECT_EQ(g.strokes, 0) << "nothing spent";
  startSwing();
  EXPECT_EQ(g.swingPower, 0) << "a new swing starts from nothing";
  step();
  press(10);
  step();
  EXPECT_EQ(g.state, StatePutt);
}

TEST_F(PowerMeter, AnF2QueuedWithTheSwingKeyCancelsForGood) {
  startGame("meter-f2-at-once");
  Golf& g = *game;
  g.frameTime = 16;
  g.overlaysHidden = 1;  // straight to the table, no help panel
  g.hidePanel(g.aimHelp);
  press('5');
  press(6);
  g.aimingStep();
  EXPECT_EQ(g.state, StateAiming);
  EXPECT_FALSE(g.powerMeter->hasParent());
}

class Launch : public GameOnHole {
 protected:
  // The ball on the flat start of the test course, aimed straight up the map.
  void placeBall(int32_t x, int32_t z) {
    Golf& g = *game;
    Fixed wx = x << 15, wz = z << 15;
    g.ballSprite->setWorldPosition(wx, g.course->heightAt(wx, wz), wz);
    g.aimAngle = 0;
    g.windSpeed = 0;
    g.clubIndex = 6;  // the 7-iron
    g.swingPower = kFullPower;
  }
};

TEST_F(Launch, TheStrikeCountsAStrokeAndLaunchesByTheRangeRule) {
  startGame("launch");
  Golf& g = *game;
  placeBall(test_course::kFairwayStartX, test_course::kFairwayStartZ);
  g.windSpeed = 0x20000;
  g.windAngle = 0x2000;  // blowing east
  g.strikeBall();
  EXPECT_EQ(g.state, StateBallInPlay);
  EXPECT_EQ(g.strokes, 1);
  EXPECT_EQ(g.lastLie->x, g.ballSprite->getWorldX());
  EXPECT_EQ(g.lastLie->z, g.ballSprite->getWorldZ());
  Fixed s = fixedMul(0x20000, 98418);
  EXPECT_EQ(g.ballBody->wind->x, fixedMul(fixedSin(0x2000), s));
  EXPECT_EQ(g.ballBody->wind->z, -fixedMul(fixedCos(0x2000), s));
  // The same launch as the course's own shot tests make.
  Ref<Vphob> reference = make<Vphob>();
  course_fixture::launchShot(*reference, 4587240, 2912, 200, 0);
  EXPECT_EQ(g.ballBody->velocity->x, reference->velocity->x);
  EXPECT_EQ(g.ballBody->velocity->y, reference->velocity->y);
  EXPECT_EQ(g.ballBody->velocity->z, reference->velocity->z);
  EXPECT_LT(g.ballBody->velocity->z, 0) << "north, up the map";
  EXPECT_FALSE(g.ballBody->rolled) << "a lofted shot";
  // A putt is launched as the shot tests launch it, marked as rolled; the
  // lofted shot after it is not.
  for (int32_t club : {Golf::kPutter, 6}) {
    g.clubIndex = club;
    g.strikeBall();
    Ref<Vphob> same = make<Vphob>();
    course_fixture::launchShot(*same, clubNominalDistance(club), clubLaunchAngle(club), 200, 0);
    EXPECT_EQ(g.ballBody->velocity->z, same->velocity->z) << "club " << club;
    EXPECT_EQ(g.ballBody->velocity->y, same->velocity->y) << "club " << club;
    EXPECT_EQ(g.ballBody->rolled, club == Golf::kPutter) << "club " << club;
  }

  // Stopped at the second step: below 0x8000, P = 0: a stroke, and no motion.
  g.swingPower = 0x7FFF;
  g.strikeBall();
  EXPECT_EQ(g.strokes, 4);
  EXPECT_EQ(g.ballBody->velocity->approxLength(), 0);
}

// One shot flown by the game's ball step until it comes to rest.
struct Flight {
  Fixed landingZ = 0;
  Fixed restX = 0, restZ = 0;
  int frames = 0;
};

TEST_F(Launch, AFullSevenIronCarriesShortOfTheDragFreeRangeAndRunsFurtherOnTheFairway) {
  startGame("seven-iron");
  Golf& g = *game;
  auto fly = [&](int32_t x, int32_t z) {
    placeBall(x, z);
    g.strikeBall();
    Flight f;
    g.frameTime = 16;
    while (g.stepBall() && f.frames < 60 * 60) {
      ++f.frames;
      if (g.ballBody->onGround && f.landingZ == 0) f.landingZ = g.ballBody->position->z;
    }
    f.restX = g.ballSprite->getWorldX();
    f.restZ = g.ballSprite->getWorldZ();
    return f;
  };
  using namespace test_course;
  Flight fairway = fly(kFairwayStartX, kFairwayStartZ);
  Flight rough = fly(kRoughStartX, kRoughStartZ);
  ASSERT_LT(fairway.frames, 60 * 60) << "at rest within a minute";
  ASSERT_LT(rough.frames, 60 * 60);
  Fixed carry = (kFairwayStartZ << 15) - fairway.landingZ;
  Fixed dragFree = fixedMul(4587240, 29491);  // 0.9 x 140 yards without air
  EXPECT_LT(carry, dragFree) << "air drag takes its share";
  EXPECT_GT(carry, dragFree / 2);
  // (The rough shot's carry is not quite the fairway's: the body keeps the
  // contact of its last rest into the next launch's first step.)
  EXPECT_LT((kRoughStartZ << 15) - rough.landingZ, dragFree);
  Fixed fairwayRun = (kFairwayStartZ << 15) - fairway.restZ;
  Fixed roughRun = (kRoughStartZ << 15) - rough.restZ;
  EXPECT_GT(fairwayRun, carry) << "it lands and rolls";
  EXPECT_GT(fairwayRun, roughRun) << "further on the fairway than in the rough";
  EXPECT_EQ(g.course->surfaceAt(fairway.restX, fairway.restZ), 2) << "still on the fairway";
  EXPECT_EQ(g.ballShadow->getWorldY(), g.course->heightAt(g.ballSprite->getWorldX(), g.ballSprite->getWorldZ()));
  EXPECT_EQ(g.mapBall->getX(), g.ballSprite->getWorldX()) << "the map marker follows";

  // Bit for bit the body's own flight, frame for frame, with the same rest rule.
  Ref<Vphob> body = make<Vphob>();
  body->setTerrain(g.course);
  Fixed sx = kFairwayStartX << 15, sz = kFairwayStartZ << 15;
  body->setPosition(sx, g.course->heightAt(sx, sz), sz);
  course_fixture::launchShot(*body, 4587240, 2912, 200, 0);
  Ref<Vector> toPin = make<Vector>();
  Fixed restDistance = 0;
  int restSteps = 0;
  int frames = 0;
  for (;;) {
    body->step(16 << 5);
    toPin->x = g.pinSprite->getWorldX() - body->position->x;
    toPin->y = g.pinSprite->getWorldY() - body->position->y;
    toPin->z = g.pinSprite->getWorldZ() - body->position->z;
    Fixed u = toPin->approxLength();
    if (u - restDistance >= 910 || restDistance - u >= 910) {
      restSteps = 0;
      restDistance = u;
    } else if (++restSteps >= 30) {
      break;
    }
    ++frames;
  }
  EXPECT_EQ(fairway.restX, body->position->x);
  EXPECT_EQ(fairway.restZ, body->position->z);
  EXPECT_EQ(fairway.frames, frames);
}

}  // namespace
