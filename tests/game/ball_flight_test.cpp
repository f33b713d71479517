// ball_flight_test.cpp -- the ball in play: out of bounds, the cup, rest, water with its penalty, replacement and new aim, and the map that watches it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/course_tables.h"
#include "game_fixture.h"
#include "watching_device.h"
#include "swf/test_course.h"

namespace {

using game_fixture::shown;
using game_fixture::WatchedGame;

constexpr int32_t kFullPower = 0x640000;

class BallOutcome : public WatchedGame {
 protected:
  // The ball on the ground at map pixel (x, z), the camera behind it looking
  // at the map point (tx, tz), with the club and power given.
  void placeBall(Fixed x, Fixed z, Fixed tx, Fixed tz, int32_t club, int32_t power) {
    Golf& g = *game;
    g.ballSprite->setWorldPosition(x, g.course->heightAt(x, z), z);
    g.aimAt(tx, tz);
    g.selectClub(club);
    g.swingPower = power;
    g.windSpeed = 0;
  }
};

// Hole 14 of the built course: a par 3 with a pond left of the line, 100
// yards out, and a first aim point beside the pin.
constexpr int32_t kPondHole = 13;
constexpr Fixed kLeftPondX = 163 << 15, kLeftPondZ = 350 << 15;
constexpr int32_t kNineIron = 8;

// Yards by the readout's rule: ball to point, and on to the pin when the point is not the pin.
int32_t yardsVia(Fixed bx, Fixed bz, Fixed tx, Fixed tz, Fixed px, Fixed pz) {
  auto leg = [](Fixed ax, Fixed az, Fixed cx, Fixed cz) {
    int64_t dx = static_cast<int64_t>(ax) - cx, dz = static_cast<int64_t>(az) - cz;
    return fixedSqrt((dx * dx + dz * dz) >> 15);
  };
  Fixed d = leg(bx, bz, tx, tz);
  if (tx != px || tz != pz) d += leg(tx, tz, px, pz);
  return d / 32766;
}

TEST_F(BallOutcome, WaterCostsAStrokeAndTheBallIsPlayedAgainFromWhereItWasTowardTheRightPoint) {
  startGame("water");
  startRealHole(kPondHole);
  Golf& g = *game;
  const HoleLayout& hole = holeLayout(kPondHole);
  const Fixed teeX = hole.teeX << 15, teeZ = hole.teeZ << 15;
  const Fixed pinX = hole.pinX << 15, pinZ = hole.pinZ << 15;
  const Fixed aimX = hole.aimX << 15, aimZ = hole.aimZ << 15;
  ASSERT_NE(aimX, pinX) << "a hole whose first aim point is not the pin";
  ASSERT_EQ(g.course->surfaceAt(kLeftPondX, kLeftPondZ), kSurfaceWater) << "the pond of the built hole";
  struct Case {
    const char* shot;
    Fixed fromX, fromZ;
    bool fromTee;
  };
  // The second shot is played from 12 yards down the hole, off the tee box.
  const Case cases[] = {{"tee shot", teeX, teeZ, true}, {"second shot", teeX, teeZ + (12 << 15), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    g.strokes = c.fromTee ? 0 : 1;
    placeBall(c.fromX, c.fromZ, kLeftPondX, kLeftPondZ, kNineIron, kFullPower);
    watcher.cues.clear();
    g.strikeBall();
    Fixed liesAt = g.lastLie->y;
    runUntil([&] { return g.state == StateWaterDrop; });
    ASSERT_EQ(g.state, StateWaterDrop);
    EXPECT_EQ(g.course->surfaceAt(g.ballBody->position->x, g.ballBody->position->z), kSurfaceWater);
    EXPECT_EQ(watcher.cues, (std::vector<std::string>{"hit", "water"}));
    int32_t stroke = c.fromTee ? 1 : 2;
    EXPECT_EQ(g.strokes, stroke + 1) << "the stroke played and a penalty stroke";
    EXPECT_EQ(shown(*g.hudPar), "Par 3 - " + std::to_string(stroke + 2)) << "the stroke after the penalty";
    EXPECT_EQ(g.ballSprite->getWorldX(), c.fromX);
    EXPECT_EQ(g.ballSprite->getWorldY(), liesAt);
    EXPECT_EQ(g.ballSprite->getWorldZ(), c.fromZ) << "replaced where it was played from";
    Fixed tx = c.fromTee ? aimX : pinX, tz = c.fromTee ? aimZ : pinZ;
    EXPECT_EQ(shown(*g.hudYards), "Yards " + std::to_string(yardsVia(c.fromX, c.fromZ, tx, tz, pinX, pinZ)))
        << (c.fromTee ? "aimed through the first aim point" : "aimed at the pin");
    EXPECT_TRUE(g.mapView->hasParent()) << "the drop is watched on the map";
    EXPECT_FALSE(g.courseView->hasParent());
    EXPECT_EQ(g.mapShadow->getX(), -1000 << 15);

    // The marker fades out in 64 frames, sinking 1/16 pixel each, and the
    // map stays a second before the aiming screen comes back.
    Fixed markerY = g.mapBall->getY();
    int fading = 0;
    int32_t last = 0;
    runUntil([&] {
      if (g.state == StateWaterDrop && g.mapBall->getOpacity() != 0x8000) {
        fading = (0x8000 - g.mapBall->getOpacity()) / 512;
        last = watcher.now;
      }
      return g.state == StateAiming;
    });
    EXPECT_EQ(g.state, StateAiming);
    EXPECT_EQ(fading, 64);
    EXPECT_GE(watcher.now - last, 1000);
    EXPECT_EQ(g.mapBall->getY(), markerY + 64 * 0x800) << "a sixteenth of a pixel a frame";
    EXPECT_EQ(g.mapBall->getOpacity(), 0x8000);
    EXPECT_TRUE(g.courseView->hasParent());
    EXPECT_FALSE(g.mapView->hasParent());
  }
}

TEST_F(BallOutcome, LeavingTheCourseIsOutOfBoundsEvenInTheAirAndTheBallIsPlayedAgain) {
  startGame("out-of-bounds");
  Golf& g = *game;
  struct Case {
    const char* edge;
    int32_t x, z, dx, dz;  // map pixels: the start, and the way the drive goes
  };
  const Case cases[] = {
      {"east", 500, 250, 100, 0}, {"west", 12, 250, -100, 0}, {"north", 250, 12, 0, -100}, {"south", 250, 500, 0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    g.strokes = 1;
    placeBall(c.x << 15, c.z << 15, (c.x + c.dx) << 15, (c.z + c.dz) << 15, 0, kFullPower);
    watcher.cues.clear();
    g.strikeBall();
    bool inTheAir = false;
    runUntil([&] {
      inTheAir = !g.ballBody->onGround;
      return g.state == StateMapView;
    });
    ASSERT_EQ(g.state, StateMapView);
    EXPECT_TRUE(inTheAir) << "the drive had not come down";
    EXPECT_EQ(watcher.cues, (std::vector<std::string>{"hit"})) << "no sound for out of bounds";
    EXPECT_EQ(g.strokes, 3) << "the stroke played and a penalty stroke";
    EXPECT_EQ(g.ballSprite->getWorldX(), c.x << 15);
    EXPECT_EQ(g.ballSprite->getWorldZ(), c.z << 15) << "replaced where it was played from";
    EXPECT_EQ(shown(*g.hudYards),
              "Yards " + std::to_string(yardsVia(c.x << 15, c.z << 15, g.pinSprite->getWorldX(), g.pinSprite->getWorldZ(),
                                                 g.pinSprite->getWorldX(), g.pinSprite->getWorldZ())))
        << "aimed at the pin";
    ASSERT_TRUE(g.messageText);
    EXPECT_EQ(shown(*g.messageText), "Out of bounds");
    EXPECT_EQ(g.messageText->getParent().get(), &g);
    EXPECT_EQ(g.messageText->getX() >> 15, (g.getWidth() - g.messageText->getWidth()) >> 1) << "centred";
    EXPECT_TRUE(g.mapView->hasParent());
    // A key leaves the map, and the message with it.
    press(kKeyAction);
    runUntil([&] { return g.state == StateAiming; });
    EXPECT_FALSE(g.messageText);
    EXPECT_TRUE(g.courseView->hasParent());
  }
}

TEST_F(BallOutcome, TheBallDropsOnlyWhenSlowAndAtTheCupNotOverIt) {
  struct Case {
    const char* what;
    Fixed height, speed;  // over the ground at the pin; along x
    bool drops;
  };
  const Case cases[] = {{"slow", 0, 350000, true},
                        {"too fast", 0, 380000, false},
                        {"a pixel above the cup", 0x8000, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startGame(std::string("cup-") + c.what);
    Golf& g = *game;
    watcher.cues.clear();
    Fixed px = g.pinSprite->getWorldX(), pz = g.pinSprite->getWorldZ();
    // A millisecond's step carries the ball about 350 units, onto the pin.
    Fixed x = px - c.speed / 1024;
    g.state = StateBallInPlay;
    g.ballBody->setPosition(x, g.course->heightAt(x, pz) + c.height, pz);
    g.ballBody->setVelocity(c.speed, 0, 0);
    g.frameTime = 1;
    bool moving = g.stepBall();
    EXPECT_EQ(moving, !c.drops);
    Vsprite* balls[] = {g.ballSprite.get(), g.ballShadow.get(), g.mapBall.get(), g.mapShadow.get()};
    for (Vsprite* s : balls) EXPECT_EQ(s->hasParent(), !c.drops) << "the ball and its shadows, on the course and the map";
    if (c.drops) {
      EXPECT_EQ(g.state, StateScorecard);
      EXPECT_TRUE(g.scorecard->hasParent());
      EXPECT_EQ(g.ballBody->velocity->approxLength(), 0);
      EXPECT_EQ(watcher.cues, (std::vector<std::string>{"incup", "music"}));
    } else {
      EXPECT_EQ(g.state, StateBallInPlay);
      EXPECT_TRUE(watcher.cues.empty());
    }
    TearDown();
  }
}

// A ball that creeps: never quite still, and never going anywhere.
class CreepingBody : public Vphob {
 public:
  void step(Fixed) override {
    velocity->x = 1;
    onGround = true;
  }
};

TEST_F(BallOutcome, ThirtyStepsOnTheSpotAreRestAndRestOnWaterIsAPenalty) {
  using namespace test_course;
  struct Case {
    const char* what;
    bool creeping;  // else the ball's own body, lying still
    int32_t x, z;
    int stepsToTheEnd;  // calls of the step until the shot ends
    int32_t endState;
  };
  const Case cases[] = {
      {"creeping on dry ground", true, kFairwayStartX, kFairwayStartZ, 31, StateBallInPlay},
      {"creeping on water", true, kPondX, kPondZ, 31, StateWaterDrop},
      {"lying still on water", false, kPondX, kPondZ, 1, StateWaterDrop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startGame(std::string("rest-") + (c.creeping ? "creeping-" : "still-") + std::to_string(c.x));
    Golf& g = *game;
    if (c.creeping) g.ballBody = make<CreepingBody>();
    Fixed x = c.x << 15, z = c.z << 15;
    g.lastLie->x = g.ballSprite->getWorldX();
    g.lastLie->z = g.ballSprite->getWorldZ();
    g.state = StateBallInPlay;
    g.strokes = 1;
    g.restSteps = 0;  // as the strike leaves them
    g.restDistance = 0;
    g.ballBody->setPosition(x, g.course->heightAt(x, z), z);
    g.ballBody->setVelocity(0, 0, 0);
    g.frameTime = 16;
    int steps = 1;
    // The first step takes the reference distance; thirty more within 909 of it are rest.
    bool endsOnLand = c.endState == StateBallInPlay;
    while (steps < 100 && g.stepBall() && g.state == StateBallInPlay) ++steps;
    EXPECT_EQ(steps, c.stepsToTheEnd);
    EXPECT_EQ(g.state, c.endState);
    EXPECT_EQ(g.strokes, endsOnLand ? 1 : 2);
    if (!endsOnLand) {
      EXPECT_EQ(g.ballSprite->getWorldX(), g.lastLie->x) << "back where it was played from";
    }
    TearDown();
  }
}

TEST_F(BallOutcome, TheMapTakesOverOnAKeyOrWhenTheBallIsOutOfSightAndHandsBackAtRest) {
  using namespace test_course;
  struct Case {
    const char* what;
    int32_t key;        // 0: none
    bool lookingAway;   // the camera turned from the ball
    bool toTheMap;
  };
  const Case cases[] = {{"action", 5, false, true},      {"7", '7', false, true},
                        {"space", ' ', false, true},     {"another key", '4', false, false},
                        {"out of sight", 0, true, true}, {"in sight", 0, false, false}};
  startGame("ball-on-map");
  Golf& g = *game;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixed x = kFairwayStartX << 15, z = kFairwayStartZ << 15;
    placeBall(x, z, x, z - (60 << 15), Golf::kPitchingWedge, kFullPower / 2);
    g.strikeBall();
    if (c.lookingAway) g.courseView->setHeading(g.courseView->getHeading() + 0x4000);
    g.render();
    if (c.key) press(c.key);
    runUntil([] { return true; });  // one frame
    EXPECT_EQ(g.state, c.toTheMap ? StateBallOnMap : StateBallInPlay);
    EXPECT_EQ(g.mapView->hasParent(), c.toTheMap);
    EXPECT_NE(g.courseView->hasParent(), c.toTheMap);
    runUntil([&] { return g.state == StateAiming; });
    EXPECT_EQ(g.state, StateAiming);
    EXPECT_TRUE(g.courseView->hasParent()) << "back to the course view at rest";
    EXPECT_FALSE(g.mapView->hasParent());
    EXPECT_TRUE(g.aimHelp->hasParent());
    EXPECT_LT(g.ballSprite->getWorldZ(), z - (20 << 15)) << "the ball went on while the map watched it";
  }
}

}  // namespace
