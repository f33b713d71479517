// swing_test.cpp -- the power meter's fill and stops, F2, the launch arithmetic, and a full 7-iron flown to rest.
#include <gtest/gtest.h>

#include "course/build_course.h"
#include "course/vector.h"
#include "engine/fake_device.h"
#include "game/measured_clubs.h"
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
    press(kKeypadAction);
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
  press(kKeypadAction);
  step(0);
  EXPECT_EQ(g.state, StateSwingPower) << "a meter still at 0 does not stop";
  step();
  // On a 240 x 320 screen the meter stands at (168, 212): three quarters
  // across less 12, 108 up from the bottom.
  EXPECT_EQ(g.powerMeter->getX() >> kFixedShift, 168);
  EXPECT_EQ(g.powerMeter->getY() >> kFixedShift, 212);
  for (int i = 0; i < 9; ++i) step();  // 16 ms a frame, 3072 a millisecond
  // Ten frames: 10 x 49152 = 491520, 15 of the 200 power units; the bar of
  // the 100-pixel meter is 491520 >> 16 = 7 pixels, standing on its bottom.
  EXPECT_EQ(g.swingPower, 491520);
  EXPECT_EQ(g.powerBar->getHeight(), 7);
  EXPECT_EQ(g.powerBar->getY() >> kFixedShift, 93);
  step(200);  // a long frame counts as 50 ms: 50 x 3072 = 153600 more
  EXPECT_EQ(g.swingPower, 645120);
  int32_t before = g.swingPower;
  press(' ');
  step();
  EXPECT_EQ(g.state, StateSwing);
  EXPECT_EQ(g.swingPower, before) << "the value before the stopping step";
  EXPECT_EQ(g.aimAngle, aim) << "no slice when stopped by a key";
  EXPECT_FALSE(g.powerMeter->hasParent());
}

// The slice of a meter left to run full comes from the clock's low 11 bits
// when it stops, less 1024: from -1024 to +1023 angle units.
TEST_F(PowerMeter, RunningFullGivesFullPowerAndASlice) {
  struct Case {
    int32_t clockMs;
    int32_t slice;
  };
  // 0x12345 & 0x7FF = 0x345 = 837; 2047 is all eleven bits; 2048 none of them.
  for (Case c : {Case{0x12345, -187}, Case{2047, 1023}, Case{2048, -1024}, Case{1024, 0}}) {
    startGame("meter-full");
    Golf& g = *game;
    int32_t aim = g.aimAngle;
    startSwing();
    int steps = 1;
    {
      // A clock that stands at the case's time while the meter runs.
      InstalledFakeDevice clock;
      clock->now = c.clockMs;
      while (g.state == StateSwingPower && steps < 1000) {
        step();
        ++steps;
      }
    }
    EXPECT_EQ(g.state, StateSwing);
    EXPECT_EQ(g.aimAngle, aim + c.slice) << "at " << c.clockMs << " ms";
    EXPECT_EQ(g.swingPower, kFullPower);
    EXPECT_EQ(g.swingPower >> kFixedShift, 200);
    // The swing key's step adds nothing; 0x640000 / 49152 = 133.3, so 134
    // fill it, and one more stops it.
    EXPECT_EQ(steps, 136);
    TearDown();
  }
}

TEST_F(PowerMeter, ThePutterPuttsAndF2Cancels) {
  startGame("meter-putt");
  Golf& g = *game;
  g.selectClub(Golf::kPutter);
  startSwing();
  step();
  press(kKeySecondSoft);
  step();
  EXPECT_EQ(g.state, StateAiming) << "F2 cancels";
  EXPECT_FALSE(g.powerMeter->hasParent());
  EXPECT_EQ(g.strokes, 0) << "nothing spent";
  startSwing();
  EXPECT_EQ(g.swingPower, 0) << "a new swing starts from nothing";
  step();
  press(kKeyLineFeed);
  step();
  EXPECT_EQ(g.state, StatePutt);
}

TEST_F(PowerMeter, AnF2QueuedWithTheSwingKeyCancelsForGood) {
  startGame("meter-f2-at-once");
  Golf& g = *game;
  g.frameTime = 16;
  g.overlaysHidden = 1;  // straight to the table, no help panel
  g.hidePanel(g.aimHelp);
  press(kKeypadAction);
  press(kKeySecondSoft);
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
  // The push is three times the wind: 0x20000 x 98418 = 393672. A quarter
  // turn's sine is 32767 and its cosine 1: 393659 to the east, 12 to the north.
  EXPECT_EQ(g.ballBody->wind->x, 393659);
  EXPECT_EQ(g.ballBody->wind->z, -12);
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
  EXPECT_EQ(g.course->surfaceAt(fairway.restX, fairway.restZ), kSurfaceFairway) << "still on the fairway";
  EXPECT_EQ(g.ballShadow->getWorldY(), g.course->heightAt(g.ballSprite->getWorldX(), g.ballSprite->getWorldZ()));
  EXPECT_EQ(g.mapBall->getX(), g.ballSprite->getWorldX()) << "the map marker follows";

  // Where and when the flight ends, as the body's arithmetic gives it bit for
  // bit (recorded from that arithmetic: 463 frames of 16 ms, at rest 250
  // yards from the map's left edge, 285 down it).
  EXPECT_EQ(fairway.restX, 8191548);
  EXPECT_EQ(fairway.restZ, 9352163);
  EXPECT_EQ(fairway.frames, 463);
}

// The carries the map's aim line shows and the help's club table were
// measured at build time with a launch of the measuring tool's own: the
// game's strike must send the ball exactly that far on the same flat
// ground, or the line and the help would tell the player something else.
TEST_F(Launch, AFullSwingOfEveryClubCarriesWhatTheAimLineShows) {
  startGame("measured-carry");
  Golf& g = *game;
  auto flat = [](const char* kind) {
    course_builder::BuiltCourse built =
        course_builder::buildCourse(course_builder::parseCourseSource(std::string("base ") + kind + " 16\n", "flat"));
    return course_fixture::loadCourse(built.bytes, course_fixture::groundTextures());
  };
  Ref<VpolyTerrain> fairway = flat("fairway");
  Ref<VpolyTerrain> green = flat("green");
  static_assert(sizeof kMeasuredCarry / sizeof kMeasuredCarry[0] == Golf::kClubCount, "one carry a club");
  for (int32_t club = 0; club < Golf::kClubCount; ++club) {
    Ref<VpolyTerrain> ground = club == Golf::kPutter ? green : fairway;
    // A body of its own for each shot: one at rest keeps its ground contact
    // into the next launch's first step.
    g.ballBody = make<Vphob>();
    g.ballBody->setTerrain(ground);
    const Fixed x = 256 << 15, z = 500 << 15;
    g.ballSprite->setWorldPosition(x, ground->heightAt(x, z), z);
    g.aimAngle = 0;
    g.windSpeed = 0;
    g.clubIndex = club;
    g.swingPower = kFullPower;
    g.strikeBall();
    // Where it first touches down; the putter, which never leaves the
    // ground, by where its roll ends as the game's ball step judges rest
    // (by the distance to a pin straight up the map).
    g.course = ground;
    g.pinSprite->setWorldPosition(x, ground->heightAt(x, 0), 0);
    g.frameTime = 16;
    Fixed measured = -1;
    for (int frame = 0; frame < 60 * 60 && measured < 0; ++frame) {
      bool moving = g.stepBall();
      Fixed travelled = z - g.ballBody->position->z;
      if (club == Golf::kPutter ? !moving : g.ballBody->onGround) measured = travelled;
    }
    EXPECT_EQ(measured, kMeasuredCarry[club]) << "club " << club << (club == Golf::kPutter ? ", the putter's roll" : "");
  }
}

}  // namespace
