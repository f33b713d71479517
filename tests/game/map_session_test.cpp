// map_session_test.cpp -- the overhead map on the headless runner: opened on every tee of the course at every kind of screen, ball and flag in sight and clear of the panels, the aim line, and the map fitted again when the window is resized.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/course_groups.h"
#include "game/course_tables.h"
#include "game/measured_clubs.h"
#include "game_fixture.h"
#include "session_keys.h"
#include "session_steps.h"
#include "headless/headless_runner.h"
#include "support/scratch_folder.h"

namespace {

using session_steps::aimingShown;
using session_steps::atOnce;
using session_steps::runSteps;
using session_steps::Step;
using session_steps::typeAtMenu;

namespace fs = std::filesystem;

struct GameSize {
  int width, height;
};

// All six course files beside the built data, in a folder of the test's own.
HeadlessConfig courseConfig(const std::string& name, GameSize size) {
  HeadlessConfig config;
  config.programFolder = game_fixture::dataFolder("map-session-" + name, false);
  for (const char* group : kCourseGroups)
    fs::copy_file(fs::path(TOLVANE_DATA_DIR) / group, fs::path(config.programFolder) / group);
  config.saveFolder = scratchFolder("map-session-save-" + name);
  config.gameWidth = size.width;
  config.gameHeight = size.height;
  config.maxMs = 60 * 1000;
  return config;
}

bool meets(const Vsprite& a, const Vsprite& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What is wrong with where the marker is drawn, or "" when it is on the
// screen and clear of the HUD and the key help.
std::string misplaced(Golf& g, const Vsprite& marker) {
  if (marker.left < 0 || marker.top < 0 || marker.right > g.getWidth() || marker.bottom > g.getHeight())
    return "off the screen";
  if (g.hudPanel->hasParent() && meets(marker, *g.hudPanel)) return "under the HUD";
  if (g.mapHelp->hasParent() && meets(marker, *g.mapHelp)) return "under the key help";
  return "";
}

const Vsprite* mapFlag(Golf& g) {
  for (Vsprite* m = g.mapView->firstChild.get(); m; m = m->nextSibling.get()) {
    if (m != g.mapBall.get() && m != g.mapShadow.get() && m->imageLibrary && m->getX() == g.pinSprite->getWorldX() &&
        m->getY() == g.pinSprite->getWorldZ())
      return m;
  }
  return nullptr;
}

// The first moves of a map test: the saved hole resumed from the menu, then
// the map key once the aiming screen is up, and a few frames for the map to
// open; then the steps of the test.
std::vector<Step> onTheMap(std::vector<Step> then) {
  std::vector<Step> steps = {atOnce(typeAtMenu("R")), Step(
                                                          [](HeadlessRunner& r) {
                                                            if (!aimingShown(r.game())) return false;
                                                            r.type("7");
                                                            return true;
                                                          },
                                                          5)};
  steps.insert(steps.end(), then.begin(), then.end());
  return steps;
}

class MapSession : public ::testing::TestWithParam<GameSize> {};

TEST_P(MapSession, OnEveryTeeTheMapShowsBallAndFlagClearOfThePanelsAndTheAimLine) {
  const GameSize size = GetParam();
  for (int32_t hole = 0; hole < Golf::kHoleCount; ++hole) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) + "-" +
                             std::to_string(hole + 1);
    HeadlessConfig config = courseConfig(name, size);
    session_keys::saveHole(config.saveFolder, hole);
    HeadlessRunner runner(std::move(config));
    std::string ball, flag;
    bool lineShown = false, lineGoneAfter = false;
    double lineLength = -1, lineAngleOff = 1e9;  // map pixels: its length, its end from the aimed point
    int32_t club = -1;
    runSteps(runner, onTheMap({
                         Step(
                             [&](HeadlessRunner& r) {
                               Golf& g = r.game();
                               if (g.state != StateMapView) return false;
                               ball = misplaced(g, *g.mapBall);
                               const Vsprite* f = mapFlag(g);
                               flag = f ? misplaced(g, *f) : "missing";
                               club = g.clubIndex;
                               lineShown = g.aimLine && g.aimLine->getParent().get() == g.mapView.get();
                               if (lineShown) {
                                 // The line's two ends in map pixels: the ball, then the carry along the aim.
                                 AimLine& line = *g.aimLine;
                                 double x0 = (line.getX() + line.startX) / 32768.0;
                                 double z0 = (line.getY() + line.startY) / 32768.0;
                                 double x1 = (line.getX() + line.endX) / 32768.0;
                                 double z1 = (line.getY() + line.endY) / 32768.0;
                                 EXPECT_NEAR(x0, g.ballSprite->getWorldX() / 32768.0, 0.01);
                                 EXPECT_NEAR(z0, g.ballSprite->getWorldZ() / 32768.0, 0.01);
                                 // The swing launches the ball along (sin, -cos) of the aim, by the
                                 // game's own sine table, whose vectors are within 1 % of unit length.
                                 Fixed carry = kMeasuredCarry[g.clubIndex];
                                 Fixed across = fixedMul(carry, fixedSin(g.aimAngle));
                                 Fixed along = fixedMul(carry, fixedCos(g.aimAngle));
                                 double ex = (g.ballSprite->getWorldX() + across) / 32768.0;
                                 double ez = (g.ballSprite->getWorldZ() - along) / 32768.0;
                                 lineLength = std::hypot(x1 - x0, z1 - z0);
                                 lineAngleOff = std::hypot(x1 - ex, z1 - ez);
                               }
                               r.type("9");
                               return true;
                             },
                             5),
                         atOnce([&](HeadlessRunner& r) {
                           lineGoneAfter = !r.game().aimLine->hasParent();
                           return true;
                         }),
                     }));
    ASSERT_FALSE(HasFailure()) << name << ": the map never opened";
    EXPECT_EQ(ball, "") << "hole " << hole + 1 << " at " << size.width << " x " << size.height << ": the ball is "
                        << ball;
    EXPECT_EQ(flag, "") << "hole " << hole + 1 << " at " << size.width << " x " << size.height << ": the flag is "
                        << flag;
    EXPECT_TRUE(lineShown) << name;
    ASSERT_GE(club, 0);
    EXPECT_NEAR(lineLength, kMeasuredCarry[club] / 32768.0, kMeasuredCarry[club] / 32768.0 / 100 + 0.5)
        << name << ": as long as the club's carry";
    EXPECT_LT(lineAngleOff, 0.5) << name << ": its end is where the launch's direction reaches the carry";
    EXPECT_TRUE(lineGoneAfter) << name << ": the line leaves with the map";
    game_fixture::dismantleGame(runner.game());
  }
}

// The smallest game, the handheld screens both ways up, a 480 x 640 game at
// scale 1, the 1024 x 768 window at scale 2 and at scale 1 (where the
// smallest zoom is already the largest fit, 2.0), and a 640 x 480 game.
INSTANTIATE_TEST_SUITE_P(Sizes, MapSession,
                         ::testing::Values(GameSize{128, 128}, GameSize{176, 220}, GameSize{240, 320},
                                           GameSize{320, 240}, GameSize{480, 640}, GameSize{512, 384},
                                           GameSize{640, 480}, GameSize{1024, 768}),
                         [](const ::testing::TestParamInfo<GameSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });


// A window resized while the map is open: the map is fitted again at the new
// size, so ball and flag stay in sight and clear of the panels (a map only
// rescaled to the new size's smallest zoom showed the top of hole 1 without
// its tee at 176 x 220). Hole 1 is long and runs up the map's left edge.
struct MapResize {
  GameSize from, to;
  int32_t hole;
};

TEST(MapSessionResize, TheOpenMapIsFittedAgainAtTheNewSize) {
  const MapResize cases[] = {
      {{240, 320}, {176, 220}, 0}, {{240, 320}, {320, 240}, 0}, {{176, 220}, {480, 640}, 0},
      {{320, 240}, {176, 220}, 0}, {{240, 320}, {176, 220}, 17}, {{480, 640}, {320, 240}, 11},
  };
  for (const MapResize& c : cases) {
    const std::string name = "resize-" + std::to_string(c.from.width) + "x" + std::to_string(c.from.height) + "-" +
                             std::to_string(c.to.width) + "x" + std::to_string(c.to.height) + "-" +
                             std::to_string(c.hole + 1);
    HeadlessConfig config = courseConfig(name, c.from);
    session_keys::saveHole(config.saveFolder, c.hole);
    HeadlessRunner runner(std::move(config));
    std::string ball = "never looked at", flag = "never looked at";
    runSteps(runner, onTheMap({
                         Step(
                             [&](HeadlessRunner& r) {
                               if (r.game().state != StateMapView) return false;
                               r.resize(c.to.width, c.to.height);
                               return true;
                             },
                             2),
                         // The key help comes back at its place for the new size.
                         Step(
                             [&](HeadlessRunner& r) {
                               Golf& g = r.game();
                               return g.getWidth() == c.to.width && g.getHeight() == c.to.height &&
                                      g.mapHelp->hasParent();
                             },
                             3),
                         atOnce([&](HeadlessRunner& r) {
                           Golf& g = r.game();
                           EXPECT_EQ(g.state, StateMapView);
                           ball = misplaced(g, *g.mapBall);
                           const Vsprite* f = mapFlag(g);
                           flag = f ? misplaced(g, *f) : "missing";
                           return true;
                         }),
                     }));
    ASSERT_FALSE(HasFailure()) << name << ": the map never came back at the new size";
    EXPECT_EQ(ball, "") << name << ": the ball is " << ball;
    EXPECT_EQ(flag, "") << name << ": the flag is " << flag;
    game_fixture::dismantleGame(runner.game());
  }
}

}  // namespace
