// scoring_test.cpp -- the end of a hole: the card's title and lines against par, the round, the save, the cues, the key that goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/course_tables.h"
#include "game_fixture.h"
#include "support/scratch_folder.h"
#include "watching_device.h"

namespace {

using game_fixture::shown;
using game_fixture::WatchedGame;

using Scoring = WatchedGame;

// Each case writes the hole and strokes into the game and calls finishHole directly, so no shot is
// played and the card depends on these numbers alone.
TEST_F(Scoring, TheCardJudgesTheHoleAgainstItsPar) {
  startGame("titles");
  Golf& g = *game;
  struct Case {
    int32_t hole, strokes;  // hole index: 0 par 4, 1 par 3, 2 par 5, 17 par 5
    const char* title;
    const char* holeLine;
  };
  // The last row is one under on a par 5, which would read Birdie! on an earlier hole: the
  // eighteenth's Game Over takes the title's place, while its line still gives the score.
  const Case cases[] = {
      {1, 1, "Eagle!", "Hole 2: -2"},        // a hole in one on a par 3
      {0, 1, "Double Eagle!", "Hole 1: -3"}, // on a par 4
      {2, 1, "Score", "Hole 3: -4"},         // on a par 5: four under has no name
      {0, 3, "Birdie!", "Hole 1: -1"},       {0, 4, "Par", "Hole 1: +0"},
      {0, 5, "Score", "Hole 1: +1"},         {0, 6, "Score", "Hole 1: +2"},
      {2, 15, "Score", "Hole 3: +10"},       {17, 4, "Game Over", "Hole 18: -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holeLine);
    // finishHole moves holeIndex and roundStrokes on, so every case sets all three fields again
    // before calling it.
    g.holeIndex = c.hole;
    g.strokes = c.strokes;
    g.roundStrokes = 0;
    g.finishHole();
    EXPECT_EQ(g.state, StateScorecard);
    EXPECT_EQ(shown(*g.cardTitle), c.title);
    // Positions carry 15 fraction bits, so the shift gives whole pixels; a title 60 wide on a card
    // 100 wide would start at 20.
    EXPECT_EQ(g.cardTitle->getX() >> 15, (g.scorecard->getWidth() - g.cardTitle->getWidth()) >> 1);
    EXPECT_EQ(g.cardTitle->getY(), 0) << "centred at the top of the card";
    EXPECT_EQ(shown(*g.cardHole), c.holeLine);
    EXPECT_EQ(shown(*g.cardStrokes), "Strokes: " + std::to_string(c.strokes));
    EXPECT_EQ(g.scorecard->getParent().get(), &g);
    EXPECT_EQ(g.scorecard->getX() >> 15, (g.getWidth() - g.scorecard->getWidth()) >> 1) << "centred on the game";
    // No key is pressed here to dismiss the card. Left up, it would let the next case's parent
    // check pass without finishHole having shown anything.
    g.scorecard->removeFromParent();
  }
}

TEST_F(Scoring, TheRoundLineSetsTheStrokesAgainstThePlayedHolesPars) {
  startGame("round");
  Golf& g = *game;
  // Course files hold three holes each and go by the index of the first, so these cover indices 3
  // to 11.
  copyBuiltGroup(3);
  copyBuiltGroup(6);
  copyBuiltGroup(9);  // the hole after the ninth
  // Nine holes (pars 4, 3, 5 three times: 36) in 40 strokes, one card after another.
  const int32_t strokes[9] = {3, 3, 5, 4, 3, 5, 5, 5, 7};
  // The running strokes are 3, 6, 11, 15, 18, 23, 28, 33, 40 and the running pars 4, 7, 12, 16,
  // 19, 24, 28, 31, 36. Level par is written with a plus.
  const char* const rounds[9] = {"Round: -1", "Round: -1", "Round: -1", "Round: -1", "Round: -1",
                                 "Round: -1", "Round: +0", "Round: +2", "Round: +4"};
  int32_t total = 0;
  for (int32_t h = 0; h < 9; ++h) {
    SCOPED_TRACE("hole " + std::to_string(h + 1));
    // Nothing here sets the hole: the key at the end of the former pass must have moved the game
    // on, or the rest would judge the wrong par.
    ASSERT_EQ(g.holeIndex, h);
    EXPECT_EQ(shown(*g.hudHole), "Hole " + std::to_string(h + 1));
    g.strokes = strokes[h];
    total += strokes[h];
    g.finishHole();
    EXPECT_EQ(shown(*g.cardRound), rounds[h]);
    EXPECT_EQ(shown(*g.cardScore), "Score: " + std::to_string(total));
    EXPECT_EQ(g.roundStrokes, total);
    // Any key takes the card away, and the next hole starts.
    press('x');
    runUntil([&] { return g.state == StateAiming; });
    ASSERT_EQ(g.state, StateAiming);
    EXPECT_FALSE(g.scorecard->hasParent());
    EXPECT_EQ(g.strokes, 0);
  }
  EXPECT_EQ(g.holeIndex, 9);
}

// The six bytes the game saved.
std::vector<int> savedBytes() {
  std::vector<int> bytes;
  std::FILE* f = std::fopen((device().saveFolder() + "tolvane").c_str(), "rb");
  // A missing file gives an empty list, which fails the comparison with the six expected bytes.
  if (!f) return bytes;
  // The value stays an int until it has been compared with EOF, so a 0xFF byte does not end the
  // reading early.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(c);
  std::fclose(f);
  return bytes;
}

TEST_F(Scoring, TheSaveAfterAHolePointsAtTheNextOneAndAfterTheLastAtANewRound) {
  struct Case {
    int32_t hole, roundBefore, strokes;
    std::vector<int> bytes;
  };
  // Three 16-bit words, low byte first: the next hole's index, the round's strokes, the flags. In
  // the second row 250 + 40 = 290 = 0x122, saved as 0x22, 0x01.
  const Case cases[] = {
      {4, 19, 3, {0x05, 0x00, 0x16, 0x00, 0x00, 0x00}},  // hole 5 ends with 22 in the round
      {16, 250, 40, {0x11, 0x00, 0x22, 0x01, 0x00, 0x00}},  // 290 strokes need the high byte
      {17, 70, 5, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},    // after hole 18: hole 1 of a new round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hole " + std::to_string(c.hole + 1));
    // With a folder for each case, the bytes read cannot be those an earlier case saved.
    saveFolder = scratchFolder("scoring-save-" + std::to_string(c.hole));
    startGame("save-" + std::to_string(c.hole));
    Golf& g = *game;
    g.holeIndex = c.hole;
    g.roundStrokes = c.roundBefore;
    g.strokes = c.strokes;
    g.finishHole();
    EXPECT_EQ(savedBytes(), c.bytes);
    // Ends this case's game before the next one starts. The framework calls TearDown again after
    // the test body, so it must bear a second call.
    TearDown();
  }
}

TEST_F(Scoring, AfterHoleEighteenAKeyOtherThanAnArrowGoesToTheTitleAndTheMenu) {
  startGame("game-over");
  Golf& g = *game;
  g.holeIndex = 17;
  g.roundStrokes = 70;
  g.strokes = 5;
  g.finishHole();
  EXPECT_EQ(shown(*g.cardTitle), "Game Over");
  EXPECT_EQ(shown(*g.cardScore), "Score: 75");
  EXPECT_EQ(shown(*g.cardRound), "Round: +3");
  // The new round's values are already in place while the card still shows the finished round's
  // 75, three over the par of 72.
  EXPECT_EQ(g.holeIndex, 0);
  EXPECT_EQ(g.roundStrokes, 0);
  for (int32_t arrow = 1; arrow <= 4; ++arrow) press(arrow);
  int frames = 0;
  // Ten frames give the game time to take the four queued arrows, so a card still up means they
  // were ignored, not unread.
  runUntil([&] { return ++frames == 10; });
  EXPECT_EQ(g.state, StateScorecard) << "arrows leave the card up";
  EXPECT_TRUE(g.scorecard->hasParent());
  press(kKeyBack);
  // The state stays StateScorecard from one card to the other, so the wait has to look at the
  // round card itself.
  runUntil([&] { return g.roundCard->hasParent(); });
  EXPECT_EQ(g.state, StateScorecard) << "the whole round's card comes next";
  EXPECT_FALSE(g.scorecard->hasParent());
  press(kKeyBack);
  runUntil([&] { return g.state == StateMenu && g.gameMenu->hasParent(); });
  EXPECT_FALSE(g.roundCard->hasParent());
  EXPECT_EQ(g.state, StateMenu);
  EXPECT_FALSE(g.scorecard->hasParent());
  EXPECT_FALSE(g.courseView->hasParent());
  EXPECT_FALSE(g.mapView->hasParent());
  ASSERT_TRUE(g.titleSprite);
  EXPECT_TRUE(g.titleSprite->hasParent()) << "the title picture is back behind the menu";
}

TEST_F(Scoring, OnlyNoKeyOrAnArrowLeavesTheCardUp) {
  startGame("continue-key");
  Golf& g = *game;
  EXPECT_FALSE(g.pollContinueKey()) << "no key";
  struct Case {
    int32_t code;
    bool goesOn;
  };
  // Codes 1 to 4 are the arrows. The 5 just past them and the negative -23 check both sides of
  // that range.
  const Case cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, true},
                        {6, true},  {7, true},  {'N', true}, {' ', true}, {-23, true}};
  for (const Case& c : cases) {
    press(c.code);
    EXPECT_EQ(g.pollContinueKey(), c.goesOn) << "code " << c.code;
    // An arrow is used up as well, though it leaves the card standing.
    EXPECT_FALSE(g.pollContinueKey()) << "one key is taken at a time";
  }
}

TEST_F(Scoring, HolingOutPlaysTheCuesInTurnShowsTheCardAndTheNextHoleHasANewBall) {
  struct Case {
    const char* shot;
    int32_t state, club, yards, power;  // power: 0-200
    bool soundOn;
    bool inTheFollowThrough;  // holed before the golfer's last frame
    std::vector<std::string> cues;
  };
  const Case cases[] = {
      {"putt", StatePutt, Golf::kPutter, 1, 8, true, true, {"hit", "incup", "music"}},
      {"chip", StateSwing, Golf::kPitchingWedge, 3, 10, true, false, {"swing", "hit", "incup", "music"}},
      {"putt with the sound off", StatePutt, Golf::kPutter, 1, 8, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    startGame(std::string("holed-") + c.shot);
    startRealHole(0);
    Golf& g = *game;
    g.soundOff = c.soundOn ? 0 : 1;
    // Straight up the green to the pin, no wind; the putt is firm enough to
    // climb hole 1's green, which rises toward the back.
    Fixed px = g.pinSprite->getWorldX(), pz = g.pinSprite->getWorldZ();
    // Larger z lies down the map, so the ball sits straight below the pin at the same x, and an
    // aimAngle of 0 points at the hole.
    Fixed z = pz + (c.yards << 15);
    g.ballSprite->setWorldPosition(px, g.course->heightAt(px, z), z);
    g.aimAt(px, pz);
    g.aimAngle = 0;
    g.selectClub(c.club);
    g.puttRange = shot_aids::kWholePutt;  // the power is the whole putt's
    g.windSpeed = 0;
    // Power has 15 fraction bits too: 8 becomes 0x40000, and the full 200 would be 0x640000.
    g.swingPower = c.power << 15;
    // Cleared after the setup and before the stroke starts, so that only this shot's cues are
    // compared.
    watcher.cues.clear();
    // Entering the stroke's state directly skips the power meter, which keeps the power exactly as
    // set.
    g.state = c.state;
    int32_t frameAtTheDrop = 0;
    // The wait ends in any state but the stroke's own and the flight, so a missed hole stops it
    // too and fails the assertion below. The golfer's frame is read in the same call that first
    // sees the card, before the animation can move on.
    runUntil([&] {
      if (g.state == StateScorecard && frameAtTheDrop == 0) frameAtTheDrop = g.golfer->getImageIndex();
      return g.state != c.state && g.state != StateBallInPlay;
    });
    ASSERT_EQ(g.state, StateScorecard);
    EXPECT_EQ(watcher.cues, c.cues);
    // The putter's last frame is 22 past the golfer's base and the other club's 16; a lower frame
    // at the drop means the golfer was still following through.
    int32_t lastFrame = g.golferBaseFrame + (c.club == Golf::kPutter ? 22 : 16);
    EXPECT_EQ(frameAtTheDrop < lastFrame, c.inTheFollowThrough) << "frame " << frameAtTheDrop;
    EXPECT_EQ(g.strokes, 1);
    EXPECT_EQ(shown(*g.cardTitle), "Double Eagle!");
    // This reference keeps the old ball alive, so the new one cannot be given its address and the
    // pointer comparison below stays meaningful.
    Ref<Vsprite> holedBall = g.ballSprite;
    EXPECT_FALSE(holedBall->hasParent());
    press(kKeyAction);
    runUntil([&] { return g.state == StateAiming; });
    EXPECT_NE(g.ballSprite.get(), holedBall.get()) << "a new ball at the next tee";
    EXPECT_TRUE(g.ballSprite->hasParent());
    EXPECT_TRUE(g.ballShadow->hasParent());
    EXPECT_TRUE(g.mapBall->hasParent());
    EXPECT_TRUE(g.mapShadow->hasParent());
    EXPECT_EQ(shown(*g.hudHole), "Hole 2");
    EXPECT_EQ(shown(*g.hudPar), "Par 3 - 1");
    TearDown();
  }
}

}  // namespace
