// wind_test.cpp -- the drifting wind stays in range, its readout, and the arrow turned to the camera and rebuilt only on a new step.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_fixture::GameOnHole;
using game_fixture::shown;

class Wind : public GameOnHole {};

TEST_F(Wind, StrengthStaysInRangeAndTheReadoutWithinEight) {
  startGame("wind-range");
  Golf& g = *game;
  int32_t strongest = 0;
  bool reachedStrong = false;
  // Ten virtual minutes in frames of 16 ms (goals come from the clock).
  for (int frame = 0; frame < 10 * 60 * 62; ++frame) {
    sleep(16 + (frame % 7));
    g.updateWind();
    ASSERT_GE(g.windSpeed, 0) << "frame " << frame;
    ASSERT_LE(g.windSpeed, 0x3FFFF) << "frame " << frame;
    int32_t shownNumber = (g.windSpeed + 0x4000) >> 15;
    ASSERT_EQ(shown(*g.hudWind), "Wind " + std::to_string(shownNumber));
    ASSERT_LE(shownNumber, 8);
    if (g.windSpeed > strongest) strongest = g.windSpeed;
    if (shownNumber >= 6) reachedStrong = true;
    ASSERT_GE(g.windAngle, -1) << "numerically toward goals of 0 ... 0x7fff";
    ASSERT_LE(g.windAngle, 0x7FFF + 1);
  }
  EXPECT_TRUE(reachedStrong) << "the wind does drift up; strongest " << strongest;
}

TEST_F(Wind, TheArrowIsTheWindRelativeToTheCameraAndRebuiltOnlyOnANewStep) {
  startGame("wind-arrow");
  Golf& g = *game;
  // Looking east, the wind blowing north (up the map): it crosses the view
  // from right to left, so the arrow points to the left of the screen.
  g.courseView->setHeading(0x2000);
  g.windAngle = 0;
  g.windAngleGoal = 0;
  g.windSpeed = g.windSpeedGoal = 0x10000;
  g.updateWind();
  EXPECT_EQ(g.windAngle, 0);
  ASSERT_EQ(g.windArrow->drawnAngle, 0x6000);
  // The arrow's head: the tip at the left edge, the wide end of the head
  // in the left half, only the narrow shaft in the right half.
  auto filled = [&](int32_t x, int32_t y) { return g.windArrow->colourAt((x << 15) + 0x4000, (y << 15) + 0x4000) != 0; };
  EXPECT_TRUE(filled(8, 6));
  EXPECT_TRUE(filled(8, 17));
  EXPECT_FALSE(filled(18, 6));
  EXPECT_FALSE(filled(18, 17));
  EXPECT_TRUE(filled(18, 11)) << "the shaft";

  // A heading change within the same 32nd of a turn leaves the arrow as it was.
  int32_t edges = g.windArrow->edges.length;
  g.windArrow->edges[0] ^= 1;  // a mark that a rebuild would overwrite
  int32_t marked = g.windArrow->edges[0];
  g.courseView->setHeading(0x2000 - 0x100);
  g.windAngleGoal = 0;
  g.updateWind();
  EXPECT_EQ(g.windArrow->drawnAngle, 0x6000);
  EXPECT_EQ(g.windArrow->edges[0], marked) << "not rebuilt";
  EXPECT_EQ(g.windArrow->edges.length, edges);
  // On the interactive map north is up: the same wind points up.
  g.state = StateMapView;
  g.windAngleGoal = 0;
  g.updateWind();
  EXPECT_EQ(g.windArrow->drawnAngle, 0);
  EXPECT_TRUE(filled(11, 4)) << "the tip at the top";
  EXPECT_TRUE(filled(11, 18));
  EXPECT_FALSE(filled(5, 18)) << "only the shaft at the bottom";
}

TEST_F(Wind, TheStrikeGivesTheBallThreeTimesTheWind) {
  startGame("wind-strike");
  Golf& g = *game;
  g.windSpeed = 0x3FF80;
  g.windAngle = 0x4000;  // blowing south
  g.swingPower = 0x640000;
  g.strikeBall();
  Fixed s = fixedMul(0x3FF80, 98418);
  EXPECT_EQ(g.ballBody->wind->x, fixedMul(fixedSin(0x4000), s));
  EXPECT_EQ(g.ballBody->wind->y, 0);
  EXPECT_EQ(g.ballBody->wind->z, -fixedMul(fixedCos(0x4000), s));
  EXPECT_GT(g.ballBody->wind->z, 0) << "south is +z";
}

}  // namespace
