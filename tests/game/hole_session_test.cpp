// hole_session_test.cpp -- holes of the built course on the headless runner, played as a player would: hole 1 to the scorecard, a drive into water, a drive out of bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/course_tables.h"
#include "game_fixture.h"
#include "session_keys.h"
#include "session_steps.h"
#include "headless/headless_runner.h"
#include "support/scratch_folder.h"

namespace {

using game_fixture::shown;
using session_keys::angleTo;
using session_keys::saveHole;
using session_keys::turnKeys;
using session_steps::aimingShown;
using session_steps::atOnce;
using session_steps::repeatUntil;
using session_steps::runSteps;
using session_steps::typeAtMenu;

// Equal to 200 << 15, the most powerFor can return, so both can be compared directly with the
// swing meter.
constexpr int32_t kFullPower = 0x640000;

// Stops the running meter a step short of full: no slice.
bool stopShortOfFull(HeadlessRunner& r) {
  Golf& g = r.game();
  if (g.state != StateSwingPower || g.swingPower < kFullPower - 0x20000) return false;
  r.type("5");
  return true;
}

// The real course files beside the built data, in a folder of the test's own.
HeadlessConfig realCourseConfig(const std::string& name) {
  // Each name gets its own pair of folders, so the hole, case and screen size must all be in it,
  // or two tests would write to the same place.
  HeadlessConfig config;
  config.programFolder = game_fixture::dataFolder("hole-session-" + name, false);
  // Just the course groups these tests reach: hole 1 and the hole 2 that follows it, and hole 14.
  // The rest are sounds, among them the "hit", "incup" and "music" cues checked later. copy_file
  // throws if a source is missing or the target already exists.
  for (const char* group : {"holes_1-3", "holes_13-15", "music", "swing", "hit", "water", "incup"}) {
    std::filesystem::copy_file(std::filesystem::path(TOLVANE_DATA_DIR) / group,
                               std::filesystem::path(config.programFolder) / group);
  }
  config.saveFolder = scratchFolder("hole-session-save-" + name);
  config.maxMs = 20 * 60 * 1000;
  return config;
}

// The power a player learns for each club: full for the long clubs, the
// wedge in proportion to the 67 yards it runs at full power, the putter
// about 3.3 a yard up to 15 yards (the course notes' measurements).
int32_t powerFor(int32_t club, double yards) {
  // Worked out on a scale of 0 to 200, then cut to a whole number before the shift. A wedge at 40
  // yards gives 119.4, so 119 << 15; a wedge beyond 67 yards is held at 200.
  double power;
  if (club < Golf::kPitchingWedge) {
    power = 200;
  } else if (club == Golf::kPitchingWedge) {
    power = 200 * yards / 67.0;
  } else {
    // The two putter formulas do not meet: 15 yards gives 51, 16 yards gives 106. Every club index
    // above the wedge takes this branch.
    power = yards <= 15 ? 50 * (yards + 0.5) / 15.0 : 150 * yards / 22.5;
  }
  // A putt from 0 yards would come out at 1.67; the floor makes it 2.
  if (power < 2) power = 2;
  if (power > 200) power = 200;
  return static_cast<int32_t>(power) << 15;
}

struct GameSize {
  int width, height;
};

// Holds no state of its own; it exists to run the tests once for each screen size listed at the
// end of the file.
class HoleSession : public ::testing::TestWithParam<GameSize> {};

TEST_P(HoleSession, HoleOnePlayedToTheCupEndsOnTheScorecard) {
  const GameSize size = GetParam();
  const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
  HeadlessConfig config = realCourseConfig("hole-1-" + name);
  config.gameWidth = size.width;
  config.gameHeight = size.height;
  HeadlessRunner runner(std::move(config));
  std::vector<std::string> cues;
  runner.headlessDevice().onCue = [&](const std::string& cue) { cues.push_back(cue); };
  int32_t targetPower = 0;
  int shots = 0;
  std::string log;
  runSteps(runner, {
      atOnce(typeAtMenu("N")),
      atOnce(repeatUntil([](HeadlessRunner& r) { return r.game().state == StateScorecard; },
                         {
                             // Square up to the pin, a step of the aim at a time, and swing.
                             atOnce([&](HeadlessRunner& r) {
                               Golf& g = r.game();
                               if (!aimingShown(g)) return false;
                               std::string turns =
                                   turnKeys(g, angleTo(g, g.pinSprite->getWorldX(), g.pinSprite->getWorldZ()));
                               if (!turns.empty()) {
                                 r.type(turns);
                                 return false;
                               }
                               double yards = std::hypot(g.pinSprite->getWorldX() - g.ballSprite->getWorldX(),
                                                         g.pinSprite->getWorldZ() - g.ballSprite->getWorldZ()) /
                                              32766.0;
                               targetPower = powerFor(g.clubIndex, yards);
                               char line[64];
                               std::snprintf(line, sizeof line, "shot %d: %s from %.1f yards\n", shots + 1,
                                             shown(*g.hudClub).c_str(), yards);
                               log += line;
                               r.type("5");
                               return true;
                             }),
                             // A long club is stopped a step short of full, so the meter gives no slice.
                             atOnce([&](HeadlessRunner& r) {
                               Golf& g = r.game();
                               if (g.state != StateSwingPower ||
                                   g.swingPower < std::min(targetPower, kFullPower - 0x10000))
                                 return false;
                               r.type("5");
                               ++shots;
                               return true;
                             }),
                             // At rest, aiming the next shot (the card, for the ball in the cup, ends the round).
                             atOnce([&](HeadlessRunner& r) {
                               return r.game().state == StateAiming && r.game().strokes >= shots;
                             }),
                         })),
      // The card as the player sees it, written beside the test to look at.
      atOnce([&](HeadlessRunner& r) {
        r.screenshot(scratchPath("tolvane-scorecard-" + name + ".png"));
        return true;
      }),
  });
  Golf& g = runner.game();
  ASSERT_FALSE(HasFailure()) << "after " << shots << " shots\n" << log;
  int32_t strokes = g.strokes;  // the shots and any penalty strokes
  std::printf("hole 1 at %s in %d strokes (%d shots):\n%s", name.c_str(), strokes, shots, log.c_str());
  EXPECT_TRUE(g.scorecard->hasParent());
  EXPECT_EQ(g.holeIndex, 1) << "the game goes on at hole 2";
  int32_t over = strokes - 4;
  std::string hole = "Hole 1: " + std::string(over < 0 ? "-" : "+") + std::to_string(over < 0 ? -over : over);
  EXPECT_EQ(shown(*g.cardHole), hole);
  EXPECT_EQ(shown(*g.cardStrokes), "Strokes: " + std::to_string(strokes));
  EXPECT_EQ(shown(*g.cardRound), "Round: " + hole.substr(8));
  EXPECT_EQ(shown(*g.cardScore), "Score: " + std::to_string(strokes));
  ASSERT_GE(cues.size(), 3u);
  EXPECT_EQ(cues[cues.size() - 3], "hit");
  EXPECT_EQ(cues[cues.size() - 2], "incup");
  EXPECT_EQ(cues[cues.size() - 1], "music");
  EXPECT_FALSE(g.ballSprite->hasParent()) << "the holed ball is off the course";
  EXPECT_FALSE(g.mapBall->hasParent());
  game_fixture::dismantleGame(g);
}

TEST_P(HoleSession, DrivesIntoWaterAndOutOfBoundsAreShownOnTheMapAndPlayedAgainFromTheTee) {
  const GameSize size = GetParam();
  struct Case {
    const char* name;
    int32_t hole;
    int32_t x, z;   // map pixels: where the drive is aimed
    char club;      // its key in the club list
    int32_t penaltyState;
  };
  const Case cases[] = {
      {"water", 13, 163, 350, '9', StateWaterDrop},          // hole 14's pond, right of the line
      {"out-of-bounds", 0, -31, 316, '1', StateMapView},     // hole 1, 45 degrees left off the map
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.name) + "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(name);
    HeadlessConfig config = realCourseConfig(name);
    config.gameWidth = size.width;
    config.gameHeight = size.height;
    saveHole(config.saveFolder, c.hole);
    HeadlessRunner runner(std::move(config));
    int framesInPenalty = 0;
    std::string message;
    bool mapShown = false;
    runSteps(runner, {
        atOnce(typeAtMenu("R")),
        // Turned to the point, with the case's club from the list, then the swing.
        atOnce(repeatUntil(
            [&](HeadlessRunner& r) {
              Golf& g = r.game();
              return aimingShown(g) && turnKeys(g, angleTo(g, c.x << 15, c.z << 15)).empty() &&
                     g.clubIndex == static_cast<int32_t>(std::string("123456789").find(c.club));
            },
            {atOnce([&](HeadlessRunner& r) {
               Golf& g = r.game();
               if (!aimingShown(g)) return false;
               if (std::string turns = turnKeys(g, angleTo(g, c.x << 15, c.z << 15)); !turns.empty()) {
                 r.type(turns);
                 return false;
               }
               r.type("1");
               return true;
             }),
             atOnce([&](HeadlessRunner& r) {
               if (!r.game().clubList->hasParent()) return false;
               r.type(std::string(1, c.club));
               return true;
             })},
            0)),
        atOnce([](HeadlessRunner& r) {
          r.type("5");
          return true;
        }),
        atOnce(stopShortOfFull),
        atOnce([&](HeadlessRunner& r) {
          Golf& g = r.game();
          if (g.state != c.penaltyState || ++framesInPenalty != 20) return false;
          // The screen the player looks at, written beside the test.
          r.screenshot(scratchPath("tolvane-" + name + ".png"));
          mapShown = g.mapView->hasParent() && !g.courseView->hasParent();
          message = g.messageText && g.messageText->hasParent() ? shown(*g.messageText) : "";
          if (c.penaltyState == StateMapView) r.type("5");  // any key leaves the map
          return true;
        }),
        atOnce([](HeadlessRunner& r) { return aimingShown(r.game()); }),
    });
    Golf& g = runner.game();
    ASSERT_FALSE(HasFailure()) << "stopped in state " << g.state;
    EXPECT_TRUE(mapShown) << "the penalty is shown on the map";
    EXPECT_EQ(message, c.penaltyState == StateMapView ? "Out of bounds" : "") << "water has no message";
    EXPECT_FALSE(g.messageText) << "gone with the map";
    EXPECT_EQ(g.strokes, 2);
    EXPECT_EQ(shown(*g.hudPar).substr(shown(*g.hudPar).size() - 1), "3") << "the stroke after the penalty";
    EXPECT_EQ(g.ballSprite->getWorldX(), holeLayout(c.hole).teeX << 15);
    EXPECT_EQ(g.ballSprite->getWorldZ(), holeLayout(c.hole).teeZ << 15) << "back on the tee";
    EXPECT_TRUE(g.courseView->hasParent());
    game_fixture::dismantleGame(g);
  }
}

TEST(HoleSessionWithoutData, OutOfBoundsTheCupAndTheCardWorkWithNoFontNoImagesAndNoCourse) {
  // No data file at all: texts measure 0, pictures have no size, the course is empty.
  HeadlessConfig config;
  config.programFolder = scratchFolder("hole-session-no-data");
  config.saveFolder = config.programFolder;
  config.maxMs = 5 * 60 * 1000;
  HeadlessRunner runner(std::move(config));
  bool messageShown = false, cardShown = false;
  runSteps(runner, {
      atOnce(typeAtMenu("N")),
      // West from the tee: the driver leaves the map 89 yards away.
      atOnce([](HeadlessRunner& r) {
        Golf& g = r.game();
        if (!aimingShown(g)) return false;
        if (std::string turns = turnKeys(g, 0x6000); !turns.empty()) {
          r.type(turns);
          return false;
        }
        r.type("5");
        return true;
      }),
      atOnce(stopShortOfFull),
      atOnce([&](HeadlessRunner& r) {
        Golf& g = r.game();
        if (g.state != StateMapView || !g.messageText) return false;
        messageShown = g.messageText->hasParent() && g.messageText->getWidth() == 0;
        r.type("9");
        return true;
      }),
      // A yard short of the pin, straight below it on the map.
      atOnce([](HeadlessRunner& r) {
        Golf& g = r.game();
        if (!aimingShown(g)) return false;
        Fixed px = g.pinSprite->getWorldX(), pz = g.pinSprite->getWorldZ() + (1 << 15);
        g.ballSprite->setWorldPosition(px, g.course->heightAt(px, pz), pz);
        g.aimAtPin();
        return true;
      }),
      // Putts until one drops: short or past, the next from where it lies.
      atOnce(repeatUntil(
          [](HeadlessRunner& r) { return r.game().state == StateScorecard; },
          {atOnce(repeatUntil([](HeadlessRunner& r) {
                                return aimingShown(r.game()) && r.game().clubIndex == Golf::kPutter;
                              },
                              {atOnce([](HeadlessRunner& r) {
                                 if (!aimingShown(r.game())) return false;
                                 r.type("1");
                                 return true;
                               }),
                               atOnce([](HeadlessRunner& r) {
                                 if (!r.game().clubList->hasParent()) return false;
                                 r.type("*");
                                 return true;
                               })},
                              0)),
           atOnce([](HeadlessRunner& r) {
             Golf& g = r.game();
             if (!aimingShown(g)) return false;
             if (std::string turns = turnKeys(g, 0); !turns.empty()) {
               r.type(turns);
               return false;
             }
             r.type("5");
             return true;
           }),
           atOnce([](HeadlessRunner& r) {
             Golf& g = r.game();
             if (g.state != StateSwingPower || g.swingPower < (3 << 15)) return false;
             r.type("5");
             return true;
           }),
           atOnce([](HeadlessRunner& r) { return aimingShown(r.game()); })},
          0)),
      atOnce([&](HeadlessRunner& r) {
        Golf& g = r.game();
        cardShown = g.scorecard->hasParent() && g.cardTitle->getWidth() == 0;
        r.type("5");
        return true;
      }),
      atOnce([](HeadlessRunner& r) { return aimingShown(r.game()); }),
  });
  Golf& g = runner.game();
  ASSERT_FALSE(HasFailure()) << "stopped in state " << g.state;
  EXPECT_TRUE(messageShown) << "the out-of-bounds message, measuring nothing";
  EXPECT_TRUE(cardShown) << "the card, its texts measuring nothing";
  EXPECT_EQ(g.holeIndex, 1);
  EXPECT_EQ(shown(*g.hudHole), "Hole 2");
  EXPECT_TRUE(g.ballSprite->hasParent()) << "a new ball at the second tee";
  game_fixture::dismantleGame(g);
}

// The generated suffix, such as 240x320, keeps to characters gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Sizes, HoleSession, ::testing::Values(GameSize{240, 320}, GameSize{480, 640}),
                         [](const ::testing::TestParamInfo<GameSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
