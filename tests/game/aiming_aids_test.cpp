// aiming_aids_test.cpp -- the landing mark against a flight run to its first touch, the meter's tick, the putter's ranges, the slope marks and the action key after each command.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "course/build_course.h"
#include "game/measured_clubs.h"
#include "game/shot_aids.h"
#include "game_fixture.h"
#include "swf/course_fixture.h"

namespace {

using game_fixture::GameOnHole;

constexpr Fixed kYard = 32766;
constexpr Fixed kFoot = 10922;

Ref<VpolyTerrain> courseFrom(const std::string& source) {
  course_builder::BuiltCourse built = course_builder::buildCourse(course_builder::parseCourseSource(source, "aids"));
  return course_fixture::loadCourse(built.bytes, course_fixture::groundTextures());
}

class Aids : public GameOnHole {
 protected:
  // The game on a course of the test's own, the ball at (bx, bz) and the
  // pin at (px, pz) (map pixels), aimed at the pin with the club.
  void playOn(Ref<VpolyTerrain> terrain, int32_t bx, int32_t bz, int32_t px, int32_t pz, int32_t club) {
    Golf& g = *game;
    g.course->removeFromParent();
    g.course = terrain;
    g.courseView->terrain = terrain;
    g.ballBody = make<Vphob>();
    g.ballBody->setTerrain(terrain);
    g.aidsLie = -1;  // a new course under the same lie
    Fixed wx = bx << 15, wz = bz << 15;
    g.ballSprite->setWorldPosition(wx, terrain->heightAt(wx, wz), wz);
    Fixed pinX = px << 15, pinZ = pz << 15;
    g.pinSprite->setWorldPosition(pinX, terrain->heightAt(pinX, pinZ), pinZ);
    g.aimAtPin();
    g.selectClub(club);
    g.frameTime = 16;
    g.aimingStep();
    // The aiming step drifts the wind; the mark is a shot without it.
    g.windSpeed = 0;
  }

  // The shot as the game plays it: the strongest straight swing, struck, then
  // stepped frame by frame until its first touch of the ground (a putt:
  // until it rests). Where it was then.
  shot_aids::Landing strikeToLanding() {
    Golf& g = *game;
    g.swingPower = shot_aids::kFullStraightSwing;
    g.strikeBall();
    shot_aids::Landing at;
    Fixed last = -1;
    int32_t still = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      g.ballBody->step(16 << 5);
      Vector& p = *g.ballBody->position;
      at = {p.x, p.y, p.z};
      if (!g.ballBody->rolled && g.ballBody->onGround) break;
      if (g.ballBody->rolled) {
        if (std::abs(p.z - last) < 910 && ++still >= 30) break;
        if (std::abs(p.z - last) >= 910) {
          last = p.z;
          still = 0;
        }
      }
    }
    return at;
  }
};

// Every lie of the table: the mark stands exactly where the game's own
// strike comes down, on the ground as it is (hills, a pond short).
TEST_F(Aids, TheLandingMarkIsWhereTheStrikeFirstComesDown) {
  startGame("landing");
  struct Case {
    const char* name;
    const char* source;
    int32_t club;
  };
  const Case cases[] = {
      {"flat fairway, driver", "base fairway 16\n", 0},
      {"flat fairway, 7-iron", "base fairway 16\n", 6},
      {"uphill, 5-iron", "base fairway 4\nslope 256 500 256 200 12\n", 4},
      {"downhill, driver", "base fairway 20\nslope 256 200 256 500 12\n", 0},
      {"a pond short, wedge", "base fairway 16\nwater rect 226 425 60 50\n", Golf::kPitchingWedge},
      {"a green, the putter", "base green 16\n", Golf::kPutter},
  };
  for (const Case& c : cases) {
    playOn(courseFrom(c.source), 256, 500, 256, 60, c.club);
    Golf& g = *game;
    ASSERT_TRUE(g.landingFound) << c.name;
    EXPECT_TRUE(g.landingRing->hasParent()) << c.name << ": the ring is in the course view";
    Fixed markX = g.landingX, markZ = g.landingZ;
    shot_aids::Landing real = strikeToLanding();
    EXPECT_EQ(markX, real.x) << c.name;
    EXPECT_EQ(markZ, real.z) << c.name;
    if (std::string(c.name).find("pond") != std::string::npos) {
      EXPECT_EQ(g.course->surfaceAt(markX, markZ), kSurfaceWater) << "the wedge comes down in the pond";
    }
  }
}

TEST_F(Aids, TheSlopeMarksPointDownhillOnATiltedGreenAndAreAbsentOnAFlatOne) {
  startGame("slope");
  // Rising toward the top of the map (smaller z): downhill is +z.
  playOn(courseFrom("base green 10\ncontour slope 256 420 256 80 10\n"), 256, 262, 256, 250, Golf::kPutter);
  Golf& g = *game;
  ASSERT_GT(g.slopeDotsShown, 0);
  int32_t downhill = 0;
  for (int32_t m = 0; m < g.slopeDotsShown; m += Golf::kSlopeDotsPerMark) {
    Vsprite& tail = *g.slopeDots[m];
    Vsprite& head = *g.slopeDots[m + Golf::kSlopeDotsPerMark - 1];
    EXPECT_GT(head.getWorldZ(), tail.getWorldZ()) << "mark " << m / 3 << " runs downhill";
    EXPECT_NEAR(head.getWorldX(), tail.getWorldX(), 600) << "straight down the tilt";
    EXPECT_LT(head.getWorldY(), tail.getWorldY());
    downhill += head.getWorldZ() > tail.getWorldZ();
    EXPECT_TRUE(tail.hasParent());
  }
  g.render();
  int32_t drawn = 0;
  for (int32_t i = 0; i < g.slopeDotsShown; ++i) {
    Vsprite& dot = *g.slopeDots[i];
    drawn += dot.right > dot.left && dot.hiddenPixels == 0;
  }
  EXPECT_GT(drawn, 0) << "some dots show in the course view";
  // The map shows the same rows, each a line running downhill to its dot.
  g.openMap(StateMapView);
  Vsprite& line = *g.mapSlopeDots[0];
  Vsprite& dot = *g.mapSlopeDots[Golf::kSlopeDotsPerMark - 1];
  EXPECT_EQ(line.getParent().get(), g.mapView.get());
  EXPECT_GT(dot.getY(), line.getY()) << "the dot at the downhill end";
  g.leaveMap();
  EXPECT_FALSE(line.hasParent()) << "the map's rows go with the map";

  playOn(courseFrom("base green 10\n"), 256, 262, 256, 250, Golf::kPutter);
  EXPECT_EQ(g.slopeDotsShown, 0) << "a flat green shows no marks";
  EXPECT_FALSE(g.slopeDots[0]->hasParent());
}

// The meter's stop, frame by frame, for flat putts of each length: how many
// milliseconds of the meter leave the ball at rest within a foot of the
// hole's distance (the cup set aside, which takes in slow putts that pass
// over it), with the range the game chooses and with the whole putt (one
// range for every putt). Printed for the course notes.
TEST_F(Aids, APuttOfTenFeetHasAThirdOfASecondOfTheMeterToEndWithinAFoot) {
  startGame("putting-window");
  Golf& g = *game;
  Ref<VpolyTerrain> green = courseFrom("base green 16\n");
  constexpr int32_t kHoleX = 256, kHoleZ = 200;
  // The pin stands far to the side: no putt here meets the cup.
  playOn(green, kHoleX, kHoleZ + 20, kHoleX + 150, kHoleZ, Golf::kPutter);
  const Fixed holeX = kHoleX << 15, holeZ = kHoleZ << 15;
  // The whole meter is 134 frames of 16 ms; each putt is the key at frame k.
  auto window = [&](int32_t feet, int32_t range) {
    int32_t good = 0;
    for (int32_t k = 1; k <= 134; ++k) {
      Fixed z = holeZ + feet * kFoot;
      g.ballBody = make<Vphob>();
      g.ballBody->setTerrain(green);
      g.ballSprite->setWorldPosition(holeX, green->heightAt(holeX, z), z);
      g.clubIndex = Golf::kPutter;
      g.aimAngle = 0;  // straight up the map at the hole
      g.windSpeed = 0;
      g.puttRange = range;
      g.swingPower = k * 49152;  // 16 ms frames at 3072 a millisecond
      g.state = StateBallInPlay;
      g.strikeBall();
      g.frameTime = 16;
      int frames = 0;
      while (g.stepBall() && frames < 60 * 60) ++frames;
      Fixed dx = g.ballSprite->getWorldX() - holeX, dz = g.ballSprite->getWorldZ() - holeZ;
      good += std::hypot(static_cast<double>(dx), static_cast<double>(dz)) <= kFoot;
    }
    return good * 16;
  };
  std::printf("| putt | range | ms within a foot | whole putt: ms |\n|---|---|---|---|\n");
  int32_t tenFeet = 0;
  for (int32_t feet : {5, 10, 20, 40}) {
    int32_t range = shot_aids::choosePuttRange(feet * kFoot);
    int32_t chosen = window(feet, range);
    int32_t whole = window(feet, shot_aids::kWholePutt);
    std::printf("| %d ft | %d ft | %d | %d |\n", feet, (shot_aids::puttRangeRoll(range) + kFoot / 2) / kFoot, chosen,
                whole);
    EXPECT_GT(chosen, whole) << feet << " feet: the range widens the window";
    if (feet == 10) tenFeet = chosen;
  }
  EXPECT_GE(tenFeet, 300);
}

// Every club but the putter, and the putter at its whole range, launches
// as the shot tests' own launch does, bit for bit, at any range setting;
// the putter's shorter ranges only scale its meter down.
TEST_F(Aids, OnlyThePuttersRangeScalesTheLaunch) {
  startGame("launch-bits");
  Golf& g = *game;
  const int32_t powers[] = {0, 0x7FFF, 0x8000, 49152 * 37, 0x3FFFFF, 0x63FFFF, shot_aids::kFullMeter};
  for (int32_t club = 0; club < Golf::kClubCount; ++club) {
    for (int32_t power : powers) {
      for (int32_t range = 0; range < shot_aids::kPuttRangeCount; ++range) {
        g.ballBody = make<Vphob>();
        g.ballBody->setTerrain(g.course);
        g.clubIndex = club;
        g.aimAngle = 0x1234;
        g.windSpeed = 0;
        g.swingPower = power;
        g.puttRange = range;
        g.strikeBall();
        Ref<Vphob> reference = make<Vphob>();
        course_fixture::launchShot(*reference, clubNominalDistance(club), clubLaunchAngle(club), power >> 15, 0x1234);
        Vector& v = *g.ballBody->velocity;
        Vector& r = *reference->velocity;
        bool scaled = club == Golf::kPutter && range != shot_aids::kWholePutt;
        if (!scaled) {
          EXPECT_EQ(v.x, r.x) << "club " << club << ", power " << power << ", range " << range;
          EXPECT_EQ(v.y, r.y) << "club " << club << ", power " << power << ", range " << range;
          EXPECT_EQ(v.z, r.z) << "club " << club << ", power " << power << ", range " << range;
        } else {
          // Scaled, and rolled: how far is the roll tests' concern.
          EXPECT_EQ(v.y, 0);
          EXPECT_TRUE(g.ballBody->rolled);
        }
      }
    }
  }
}

// The range for each distance: the shortest whose full run rolls 6/5 of it.
TEST_F(Aids, ThePuttersRangeIsTheShortestThatRollsASixthMore) {
  struct Case {
    double feet;
    int32_t range;
  };
  const Case cases[] = {{0, 0}, {5, 0}, {5.1, 1}, {10, 1}, {10.1, 2}, {20, 2}, {40, 3}, {80, 4},
                        {81, shot_aids::kWholePutt}, {150, shot_aids::kWholePutt}};
  for (const Case& c : cases) {
    EXPECT_EQ(shot_aids::choosePuttRange(static_cast<Fixed>(c.feet * kFoot)), c.range) << c.feet << " feet";
  }
  // Each range rolls further than the last, the whole putt furthest: 59 yards.
  for (int32_t range = 1; range < shot_aids::kPuttRangeCount; ++range) {
    EXPECT_GT(shot_aids::puttRangeRoll(range), shot_aids::puttRangeRoll(range - 1));
  }
  EXPECT_EQ(shot_aids::puttRangeRoll(shot_aids::kWholePutt), kMeasuredCarry[Golf::kPutter]);
}

// Rolled on a flat green: a harder putt never rolls shorter, within a range
// or from one range to the next at the same meter; a full meter rolls the
// range's length.
TEST_F(Aids, ThePuttsRollGrowsWithTheMeterAndTheRange) {
  Fixed savedGravity = gravity;
  gravity = kCourseGravity;
  Ref<VpolyTerrain> green = courseFrom("base green 16\n");
  auto roll = [&](int32_t power, int32_t range) {
    Ref<Vphob> body = make<Vphob>();
    body->setTerrain(green);
    const Fixed x = 256 << 15, z = 500 << 15;
    body->setPosition(x, green->heightAt(x, z), z);
    int32_t d = shot_aids::launchDistance(Golf::kPutter, power, range);
    body->setVelocity(0, 0, -shot_aids::launchSpeed(Golf::kPutter, d).horizontal);
    body->rolled = true;
    shot_aids::Landing at;
    EXPECT_TRUE(shot_aids::runToLanding(*body, at));
    return z - at.z;
  };
  Fixed last[shot_aids::kPuttRangeCount] = {};
  for (int32_t frame = 1; frame <= 134; frame += 7) {
    int32_t power = frame * 49152;
    for (int32_t range = 0; range < shot_aids::kPuttRangeCount; ++range) {
      Fixed r = roll(power, range);
      EXPECT_GE(r, last[range]) << "range " << range << ", frame " << frame << ": no shorter than the frame before";
      if (range > 0) {
        EXPECT_GE(r, roll(power, range - 1)) << "range " << range << ", frame " << frame;
      }
      last[range] = r;
    }
  }
  for (int32_t range = 0; range < shot_aids::kWholePutt; ++range) {
    EXPECT_NEAR(roll(shot_aids::kFullMeter, range), shot_aids::puttRangeRoll(range), kFoot / 4) << "range " << range;
  }
  gravity = savedGravity;
}

// The tick stands at the meter's power whose flat carry (the putter's
// roll, at its range) is the distance: played on flat ground from there,
// the ball comes down (or rests) that far off, to within half a step of the
// meter's launch.
TEST_F(Aids, TheMetersTickIsThePowerThatCarriesTheDistance) {
  Fixed savedGravity = gravity;
  gravity = kCourseGravity;
  Ref<VpolyTerrain> fairway = courseFrom("base fairway 16\n");
  Ref<VpolyTerrain> green = courseFrom("base green 16\n");
  struct Case {
    int32_t club;
    Fixed distance;
    int32_t range;
    Fixed within;
  };
  const Case cases[] = {
      {0, 150 * kYard, shot_aids::kWholePutt, kYard},
      {0, 100 * kYard, shot_aids::kWholePutt, kYard},
      {4, 120 * kYard, shot_aids::kWholePutt, kYard},
      {Golf::kPitchingWedge, 30 * kYard, shot_aids::kWholePutt, kYard / 2},
      {Golf::kPutter, 5 * kFoot, 0, kFoot / 8},
      {Golf::kPutter, 10 * kFoot, 1, kFoot / 8},
      {Golf::kPutter, 40 * kFoot, 3, kFoot / 4},
      {Golf::kPutter, 30 * kYard, shot_aids::kWholePutt, kYard / 2},
  };
  for (const Case& c : cases) {
    int32_t tick = shot_aids::tickPower(c.club, c.distance, c.range);
    ASSERT_GT(tick, 0) << "club " << c.club;
    ASSERT_LE(tick, shot_aids::kFullMeter);
    Ref<VpolyTerrain> ground = c.club == Golf::kPutter ? green : fairway;
    Ref<Vphob> body = make<Vphob>();
    body->setTerrain(ground);
    const Fixed x = 256 << 15, z = 500 << 15;
    body->setPosition(x, ground->heightAt(x, z), z);
    shot_aids::LaunchSpeed speed =
        shot_aids::launchSpeed(c.club, shot_aids::launchDistance(c.club, tick, c.range));
    body->setVelocity(0, speed.vertical, -speed.horizontal);
    body->rolled = c.club == Golf::kPutter;
    shot_aids::Landing at;
    ASSERT_TRUE(shot_aids::runToLanding(*body, at));
    EXPECT_NEAR(z - at.z, c.distance, c.within) << "club " << c.club << " to " << c.distance;
  }
  EXPECT_EQ(shot_aids::tickPower(0, 300 * kYard, shot_aids::kWholePutt), -1) << "beyond the driver's carry";
  EXPECT_EQ(shot_aids::tickPower(Golf::kPutter, 30 * kFoot, 1), -1) << "beyond the 12-foot range";
  gravity = savedGravity;
}

// After each command of the aiming screen the action key swings: the
// help's highlight is back on "5 Swing".
TEST_F(Aids, TheActionKeySwingsAfterEachCommand) {
  struct Case {
    std::vector<int32_t> keys;  // the command, and any keys its own screen reads
    bool helpHidden;
    const char* what;
  };
  const Case cases[] = {
      {{'4'}, false, "'4' turns left"},
      {{'6'}, false, "'6' turns right"},
      {{'2'}, false, "'2' raises the view"},
      {{'8'}, false, "'8' lowers it"},
      {{kKeyUp, kKeyAction}, false, "Up on the help, then the line it lit"},
      {{kKeyDown, kKeyDown, kKeyDown, kKeyAction}, false, "Down to '1 Club' and the list, closed with '0'"},
      {{kKeyUp}, true, "Up with the help hidden raises the view"},
      {{kKeyDown}, true, "Down lowers it"},
      {{'1', '0'}, false, "'1', the club list closed"},
      {{'7', '9'}, false, "'7', the map left"},
      {{'3', '3'}, false, "'3' twice: the aids off and on"},
  };
  for (const Case& c : cases) {
    startGame("action-swings");
    Golf& g = *game;
    g.frameTime = 16;
    if (c.helpHidden) {
      press(kKeyHelpToggle);
      g.aimingStep();
    }
    for (int32_t k : c.keys) press(k);
    if (c.keys[c.keys.size() - 1] == kKeyAction && c.keys[0] == kKeyDown) press('0');  // the list's own key
    for (int i = 0; i < 4 && g.state != StateSwingPower; ++i) {
      if (g.state == StateMapView) {
        g.mapViewStep();
      } else {
        g.aimingStep();
      }
    }
    ASSERT_EQ(g.state, StateAiming) << c.what;
    press(kKeyAction);
    g.aimingStep();
    EXPECT_EQ(g.state, StateSwingPower) << c.what;
    TearDown();
  }
}

// One key hides the ring, the slope marks and the meter's marks, and shows them again.
TEST_F(Aids, TheAidsKeyHidesAndShowsThemAll) {
  startGame("aids-key");
  playOn(courseFrom("base green 10\ncontour slope 256 420 256 80 10\n"), 256, 262, 256, 250, Golf::kPutter);
  Golf& g = *game;
  ASSERT_TRUE(g.landingRing->hasParent());
  ASSERT_TRUE(g.slopeDots[0]->hasParent());
  press(kKeyAids);
  g.aimingStep();
  EXPECT_TRUE(g.aidsHidden);
  EXPECT_FALSE(g.landingRing->hasParent());
  EXPECT_FALSE(g.slopeDots[0]->hasParent());
  EXPECT_FALSE(g.landingLabel->hasParent());
  g.placeMeterMarks();
  EXPECT_FALSE(g.meterTick->hasParent());
  EXPECT_FALSE(g.meterFullLine->hasParent());
  EXPECT_TRUE(g.meterRange->hasParent()) << "the putter's range is no aid: it stays";
  press(kKeyAids);
  g.aimingStep();
  EXPECT_FALSE(g.aidsHidden);
  EXPECT_TRUE(g.landingRing->hasParent());
  EXPECT_TRUE(g.slopeDots[0]->hasParent());
  g.placeMeterMarks();
  EXPECT_TRUE(g.meterTick->hasParent()) << "12 yards: the tick is on the meter";
  EXPECT_TRUE(g.meterFullLine->hasParent());
  // '*' and '#' step the range; the HUD names it.
  int32_t range = g.puttRange;
  press(kKeyLongerPutt);
  g.aimingStep();
  EXPECT_EQ(g.puttRange, range + 1);
  press(kKeyShorterPutt);
  press(kKeyShorterPutt);
  g.aimingStep();
  EXPECT_EQ(g.puttRange, range - 1);
  EXPECT_EQ(game_fixture::shown(*g.hudClub),
            "PT " + std::to_string(shot_aids::kPuttRangeFeet[range - 1]) + "ft");
}

// On the real course, every club but the putter from the tees of holes 1
// to 10, aimed at each hole's first aim point with no wind: the landing
// mark against the game's own flight of the swing the round bot plays as
// full (the key a frame before the meter runs full, P 199; the mark is a
// full swing, P 200), stepped by the game's ball step to its first touch.
// Printed for the course notes.
TEST_F(Aids, OnTheRealCourseTheMarkIsWithinTwoYardsOfTheBotsFullSwings) {
  startGame("real-landing");
  Golf& g = *game;
  constexpr int32_t kBotFullSwing = 133 * 49152;  // the last meter frame below full
  ASSERT_EQ(kBotFullSwing >> 15, 199);
  double worstYards[Golf::kPutter] = {};
  for (int32_t hole = 0; hole < 10; ++hole) {
    startRealHole(hole);
    const HoleLayout& layout = holeLayout(hole);
    for (int32_t club = 0; club < Golf::kPutter; ++club) {
      g.aimAt(layout.aimX << 15, layout.aimZ << 15);
      g.selectClub(club);
      g.frameTime = 16;
      g.aimingStep();
      ASSERT_TRUE(g.landingFound) << "hole " << hole + 1 << ", club " << club;
      Fixed markX = g.landingX, markZ = g.landingZ;
      Fixed teeX = g.ballSprite->getWorldX(), teeY = g.ballSprite->getWorldY(), teeZ = g.ballSprite->getWorldZ();
      g.windSpeed = 0;
      g.swingPower = kBotFullSwing;
      g.state = StateSwing;
      g.strikeBall();
      int frames = 0;
      while (g.stepBall() && !g.ballBody->onGround && frames < 60 * 60) ++frames;
      double miss = std::hypot(static_cast<double>(g.ballBody->position->x - markX),
                               static_cast<double>(g.ballBody->position->z - markZ)) / kYard;
      EXPECT_LT(miss, 2.0) << "hole " << hole + 1 << ", club " << club;
      if (miss > worstYards[club]) worstYards[club] = miss;
      // The ball back on the tee, at rest, for the next club.
      g.ballBody->setVelocity(0, 0, 0);
      g.ballSprite->setWorldPosition(teeX, teeY, teeZ);
      g.strokes = 0;
      g.state = StateAiming;
    }
  }
  std::printf("| club | mark against the bot's full swing, worst of 10 tees (yards) |\n|---|---|\n");
  for (int32_t club = 0; club < Golf::kPutter; ++club) {
    std::printf("| %s | %.2f |\n", clubName(club)->c_str() + 2, worstYards[club]);
  }
}

}  // namespace
