// course_tables_test.cpp -- the club chosen for a distance, the club's label and stance, and what a hole start places.
#include <gtest/gtest.h>

#include "game/course_tables.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameOnHole;
using game_fixture::shown;

constexpr Fixed kYard = 32766;

class ClubChoice : public GameOnHole {};

TEST_F(ClubChoice, TheShortestClubThatReachesAndTheGroundBelowSixtyYards) {
  startGame("club-choice");
  struct Case {
    Fixed distance;
    int32_t surfaceUnderBall;  // the kind the terrain answers under the ball
    int32_t club;
  };
  const Case cases[] = {
      {1965960, 4, 8},        // exactly 60 yards uses the table: the 9-iron, even on the green
      {1965959, 4, 10},       // one unit less asks the ground: the putter on the green
      {1965959, 2, 9},        // and the wedge anywhere else
      {0, 4, 10},             // no distance at all
      {250 * kYard, 2, 0},    // the 3-wood is the first shorter club: the driver
      {231 * kYard, 2, 0},
      {230 * kYard, 2, 1},    // the 3-wood reaches exactly
      {400 * kYard, 2, 0},    // beyond every club: the driver
      {111 * kYard, 2, 7},    // just past the 9-iron: the 8-iron
      {110 * kYard, 2, 8},
      {60 * kYard, 2, 8},
      {140 * kYard, 2, 6},
      {141 * kYard, 2, 5},
  };
  Golf& g = *game;
  g.course->removeFromParent();
  // A terrain that never had a course answers its one fill's kind everywhere.
  g.course = make<VpolyTerrain>();
  for (const Case& c : cases) {
    g.course->textureIndex[0] = c.surfaceUnderBall;
    g.pickClubForDistance(c.distance);
    EXPECT_EQ(g.clubIndex, c.club) << "distance " << c.distance << " on surface " << c.surfaceUnderBall;
  }
}

TEST_F(ClubChoice, SelectingShowsTheLabelAndTakesTheStance) {
  startGame("select-club");
  Golf& g = *game;
  g.selectClub(6);
  EXPECT_EQ(shown(*g.hudClub), "7i-140");
  EXPECT_EQ(g.golfer->getImageIndex(), Golf::kMaleBaseFrame);
  g.selectClub(Golf::kPutter);
  EXPECT_EQ(shown(*g.hudClub), "PT-100");
  EXPECT_EQ(g.golfer->getImageIndex(), Golf::kMaleBaseFrame + Golf::kPuttStanceFrame) << "the putting stance";
  g.golferBaseFrame = Golf::kFemaleBaseFrame;
  g.selectClub(9);
  EXPECT_EQ(shown(*g.hudClub), "PW-60");
  EXPECT_EQ(g.golfer->getImageIndex(), Golf::kFemaleBaseFrame);
}

class HoleStart : public GameOnHole {};

TEST_F(HoleStart, HoleOneShowsItsReadoutsAndPlacesTheBallOnTheTee) {
  startGame("hole-one");
  Golf& g = *game;
  EXPECT_EQ(g.state, StateAiming);
  EXPECT_EQ(shown(*g.hudHole), "Hole 1");
  EXPECT_EQ(shown(*g.hudPar), "Par 4 - 1") << "par 4, stroke 1";
  // Tee (89, 436) to the pin (75, 76), which is also the first aim point.
  EXPECT_EQ(shown(*g.hudYards), "Yards 360");
  EXPECT_EQ(shown(*g.hudClub), "1W-250") << "360 yards is beyond every club";
  EXPECT_EQ(g.ballSprite->getWorldX(), 89 << 15);
  EXPECT_EQ(g.ballSprite->getWorldZ(), 436 << 15);
  EXPECT_EQ(g.ballSprite->getWorldY(), g.course->heightAt(89 << 15, 436 << 15));
  EXPECT_EQ(g.pinSprite->getWorldX(), 75 << 15);
  EXPECT_EQ(g.golfer->getWorldX(), g.ballSprite->getWorldX());
  EXPECT_TRUE(g.courseView->hasParent());
  EXPECT_TRUE(g.aimHelp->hasParent()) << "the key help with the HUD";
  EXPECT_TRUE(g.hudPanel->hasParent());
  EXPECT_EQ(g.aimHelp->getSelected()->getTag(), '5');
  // Ball, shadow, flag, golfer and the two decorations in the course view;
  // the course, two ball markers and the flag on the map.
  int courseSprites = 0;
  for (Vsprite* s = g.courseView->firstChild.get(); s; s = s->nextSibling.get()) ++courseSprites;
  EXPECT_EQ(courseSprites, 6);
  int mapSprites = 0;
  for (Vsprite* s = g.mapView->firstChild.get(); s; s = s->nextSibling.get()) ++mapSprites;
  EXPECT_EQ(mapSprites, 4);
  // The camera stands behind the ball looking at the aim point, give or take the jitter.
  EXPECT_EQ(g.aimAngle, g.courseView->getHeading());
  EXPECT_GT(g.courseView->getWorldZ(), g.ballSprite->getWorldZ()) << "south of the ball, looking north";
}

TEST_F(HoleStart, TheSecondHoleOfAGroupReloadsNothingTheFourthLoadsItsGroup) {
  startGame("hole-groups");
  Golf& g = *game;
  Ref<Vsprite> map = g.mapView;
  Ref<String> loaded = g.loadedHoleGroup;
  g.holeIndex = 1;
  g.startHole();
  EXPECT_EQ(g.mapView, map) << "hole 2 keeps the map of holes 1-3";
  EXPECT_EQ(g.loadedHoleGroup, loaded);
  EXPECT_EQ(g.course->getParent(), g.mapView.get());
  EXPECT_EQ(shown(*g.hudPar), "Par 3 - 1");
  g.holeIndex = 3;
  g.startHole();  // "holes_4-6" is not in the folder: an empty course, and the hole starts
  EXPECT_STREQ(g.loadedHoleGroup->c_str(), "holes_4-6");
  EXPECT_NE(g.mapView, map);
  EXPECT_EQ(g.state, StateAiming);
  EXPECT_EQ(shown(*g.hudHole), "Hole 4");
  map->dismantle();
}

TEST_F(HoleStart, WithoutTheImageLibraryTheCourseSpritesHaveScaleZero) {
  startGame("no-images", true, false);
  Golf& g = *game;
  EXPECT_EQ(g.ballSprite->getHeight(), 0);
  EXPECT_EQ(g.ballSprite->getScale(), 0) << "no division by the missing picture's height";
  EXPECT_EQ(g.golfer->getScale(), 0);
  EXPECT_EQ(g.state, StateAiming);
  g.render();  // and drawing them is harmless
}

TEST_F(HoleStart, ACourseSpriteIsScaledToItsHeightOverThePicture) {
  startGame("sprite-scale");
  Golf& g = *game;
  int32_t ballPicture = g.ballSprite->getHeight();
  ASSERT_GT(ballPicture, 0);
  EXPECT_EQ(g.ballSprite->getScale(), 3640 / ballPicture);
  EXPECT_EQ(g.pinSprite->getScale(), 0xFFFC / g.pinSprite->getHeight()) << "the flag, about two map pixels";
}

}  // namespace
