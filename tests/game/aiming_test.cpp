// aiming_test.cpp -- the aiming screen: the stepped camera orbit, raising and lowering, the club list, the distance readout, taps.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_fixture::GameOnHole;
using game_fixture::shown;

class Aiming : public GameOnHole {};

TEST_F(Aiming, TheCameraFollowsTheAimOnlyOnTheFifthStepOf128) {
  startGame("turning");
  Golf& g = *game;
  int32_t heading = g.courseView->getHeading();
  int32_t aim = g.aimAngle;
  Fixed cameraX = g.courseView->getWorldX();
  for (int step = 1; step <= 4; ++step) {
    press(kKeyRight);  // Right: with the help shown, the panel hands it on unchanged
    g.aimingStep();
    EXPECT_EQ(g.aimAngle, aim + 128 * step);
    EXPECT_EQ(g.courseView->getHeading(), heading) << "step " << step << ": 128 x " << step << " <= 512";
    EXPECT_EQ(g.courseView->getWorldX(), cameraX);
  }
  press(kKeypadRight);
  g.aimingStep();
  EXPECT_EQ(g.aimAngle, aim + 640);
  EXPECT_EQ(g.courseView->getHeading() & 0x7FFF, (aim + 640) & 0x7FFF) << "the fifth step turns the camera";
  EXPECT_NE(g.courseView->getWorldX(), cameraX) << "orbiting the ball";
  // Still about 371348 behind the ball (the sine table's rounding aside).
  int64_t dx = g.courseView->getWorldX() - g.ballSprite->getWorldX();
  int64_t dz = g.courseView->getWorldZ() - g.ballSprite->getWorldZ();
  EXPECT_NEAR(fixedSqrt((dx * dx + dz * dz) >> 15), 371348, 371348 / 100);
  press(kKeyLeft);
  g.aimingStep();
  EXPECT_EQ(g.aimAngle, aim + 512) << "Left turns back";
}

TEST_F(Aiming, TheAimMarkerRunsAlongTheTrueAimAtOnce) {
  startGame("marker");
  Golf& g = *game;
  press(kKeypadRight);
  g.frameTime = 16;
  g.aimingStep();
  EXPECT_EQ(g.aimMarkerRun, 16 * 303);
  EXPECT_EQ(g.ballShadow->getImageIndex(), golf_images::kAimMarker) << "the shadow shows as the aim marker";
  EXPECT_EQ(g.ballShadow->getWorldX(), g.ballSprite->getWorldX() + fixedMul(16 * 303, fixedSin(g.aimAngle)));
  EXPECT_EQ(g.ballShadow->getWorldZ(), g.ballSprite->getWorldZ() - fixedMul(16 * 303, fixedCos(g.aimAngle)));
  g.aimMarkerRun = 163830;  // past its end: it starts again from the ball
  g.frameTime = 500;        // a long frame counts as 100 ms
  g.aimingStep();
  EXPECT_EQ(g.aimMarkerRun, 100 * 303);
}

TEST_F(Aiming, RaisingHasNoLimitLoweringStopsAtTheHeightOfTheLastAim) {
  startGame("raise-lower");
  Golf& g = *game;
  Fixed floor = g.minCameraY;
  EXPECT_EQ(g.courseView->getWorldY(), floor);
  for (int i = 0; i < 3; ++i) {
    press(kKeypadUp);
    g.aimingStep();
  }
  EXPECT_EQ(g.courseView->getWorldY(), floor + 3 * 0x10000);
  press(kKeypadDown);
  g.aimingStep();
  EXPECT_EQ(g.courseView->getWorldY(), floor + 2 * 0x10000);
  for (int i = 0; i < 4; ++i) {
    press(kKeypadDown);
    g.aimingStep();
  }
  EXPECT_EQ(g.courseView->getWorldY(), floor) << "not below the floor";
  // With the help hidden, Up and Down move the camera instead of the highlight.
  press(kKeyHelpToggle);
  g.aimingStep();
  ASSERT_TRUE(g.overlaysHidden);
  EXPECT_FALSE(g.aimHelp->hasParent());
  EXPECT_FALSE(g.hudPanel->hasParent()) << "the HUD goes with the help";
  press(kKeyUp);
  g.aimingStep();
  EXPECT_EQ(g.courseView->getWorldY(), floor + 0x10000);
  press(kKeySecondSoft);  // F2 shows the help again
  g.aimingStep();
  EXPECT_FALSE(g.overlaysHidden);
  EXPECT_TRUE(g.aimHelp->hasParent());
  EXPECT_TRUE(g.hudPanel->hasParent());
}

TEST_F(Aiming, TheClubListPicksByDigitCancelsWithZeroAndConfirmsWithEscape) {
  startGame("club-list");
  Golf& g = *game;
  ASSERT_EQ(g.clubIndex, 0);
  struct Case {
    std::vector<int32_t> keys;  // queued before the list opens
    int32_t club;
    const char* what;
  };
  const Case cases[] = {
      {{'5'}, 4, "a digit picks its club at once"},
      {{'#'}, 9, "'#' is the wedge"},
      {{4, '0'}, 9, "'0' cancels: the club stays"},
      {{'*'}, 10, "'*' the putter"},
      {{3, 3, 7}, 8, "Escape confirms the highlighted club"},
      {{4, 5}, 9, "Action takes the highlighted club"},
  };
  for (const Case& c : cases) {
    press(kKeyClubList);  // opens the list, whose own loop reads the keys after it
    for (int32_t k : c.keys) press(k);
    g.aimingStep();
    EXPECT_EQ(g.clubIndex, c.club) << c.what;
    EXPECT_FALSE(g.clubList->hasParent()) << c.what;
    EXPECT_TRUE(g.aimHelp->hasParent()) << "the help comes back: " << c.what;
  }
  EXPECT_EQ(shown(*g.hudClub), "PW-60");
}

TEST_F(Aiming, PuttsReadInFeetUnderAHundredFeet) {
  startGame("feet");
  Golf& g = *game;
  // The ball on the test course's green, the pin due east of it.
  Fixed x = 256 << 15, z = 90 << 15;
  g.ballSprite->setWorldPosition(x, g.course->heightAt(x, z), z);
  struct Case {
    Fixed distance;
    const char* readout;
    int32_t club;
  };
  const Case cases[] = {
      {99 * 10922 + 100, "Feet 99", 10},
      {1092200 + 100, "Yards 33", 10},  // 100 feet: yards, even with the putter
      {30 * 32766 + 100, "Feet 90", 10},
  };
  for (const Case& c : cases) {
    g.pinSprite->setWorldPosition(x + c.distance, 0, z);
    g.aimAtPin();
    EXPECT_EQ(g.clubIndex, c.club) << c.readout;
    EXPECT_EQ(shown(*g.hudYards), c.readout);
  }
  // The wedge at the same 33 yards: yards.
  g.selectClub(9);
  g.strokes = 2;
  g.pinSprite->setWorldPosition(x + 1092200 + 100, 0, z);
  g.ballSprite->setWorldPosition(200 << 15, 0, 420 << 15);  // off the green
  g.pinSprite->setWorldPosition((200 << 15) + 1092200 + 100, 0, 420 << 15);
  g.aimAtPin();
  EXPECT_EQ(g.clubIndex, 9);
  EXPECT_EQ(shown(*g.hudYards), "Yards 33");
  EXPECT_EQ(shown(*g.hudPar), "Par 4 - 3") << "the stroke about to be played";
}

TEST_F(Aiming, EscapeOpensTheMenuAndTheMapComesAndGoes) {
  startGame("menu-map");
  Golf& g = *game;
  press(kKeyMap);
  g.aimingStep();
  EXPECT_EQ(g.state, StateMapView);
  EXPECT_TRUE(g.mapView->hasParent());
  EXPECT_FALSE(g.courseView->hasParent());
  EXPECT_TRUE(g.mapHelp->hasParent());
  press(kKeyMenu);
  g.mapViewStep();
  EXPECT_EQ(g.state, StateAiming);
  EXPECT_TRUE(g.courseView->hasParent());
  EXPECT_FALSE(g.mapView->hasParent());
  EXPECT_TRUE(g.aimHelp->hasParent());
  press(kKeyBack);
  g.aimingStep();
  EXPECT_EQ(g.state, StateMenu);
  EXPECT_FALSE(g.aimHelp->hasParent());
  EXPECT_FALSE(g.hudPanel->hasParent());
}

TEST_F(Aiming, TapsOnTheGolferSwingBesideTheBallTurn) {
  startGame("taps");
  Golf& g = *game;
  g.render();  // bounds for the taps
  int32_t aim = g.aimAngle;
  ASSERT_GT(g.ballSprite->left, 1);
  g.stylusX = 1;  // far left of the ball, off the help panel
  g.stylusY = g.getHeight() - 2;
  press(kKeyAction);
  g.aimingStep();
  EXPECT_EQ(g.aimAngle, aim - 128) << "left of the ball turns left";
  EXPECT_EQ(g.stylusX.load(), 0) << "the tap is used up";
  g.stylusX = g.getWidth() - 2;
  g.stylusY = g.getHeight() - 2;
  press(kKeyAction);
  g.aimingStep();
  EXPECT_EQ(g.aimAngle, aim) << "right of the ball turns right";
  // On the golfer (not on the help panel): the swing starts.
  g.render();
  int32_t gx = (g.golfer->left + g.golfer->right) / 2;
  int32_t gy = (g.golfer->top + g.golfer->bottom) / 2;
  ASSERT_TRUE(g.golfer->hitTest(gx, gy));
  ASSERT_TRUE(gx < g.aimHelp->left || gy >= g.aimHelp->bottom);
  g.stylusX = gx;
  g.stylusY = gy;
  press(kKeyAction);
  g.aimingStep();
  EXPECT_EQ(g.state, StateSwingPower);
  EXPECT_TRUE(g.powerMeter->hasParent());
}

}  // namespace
