// aiming_session_test.cpp -- the aiming screen on the headless runner as a new player meets it: back from the map the action key swings, the putter's readout, the golfer item's letter.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "session_steps.h"
#include "headless/headless_runner.h"
#include "sdl/key_mapping.h"
#include "support/scratch_folder.h"

namespace {

using game_fixture::shown;
namespace fs = std::filesystem;

// Hole 1 of the real course, in a folder of the test's own.
HeadlessConfig aimingConfig(const std::string& name) {
  // The folder name carries the test's own name, so tests with different names do not share
  // program or save files. The copied holes_1-3 puts the real hole 1 there.
  HeadlessConfig config;
  config.programFolder = game_fixture::dataFolder("aiming-session-" + name, false);
  fs::copy_file(fs::path(TOLVANE_DATA_DIR) / "holes_1-3", fs::path(config.programFolder) / "holes_1-3");
  config.saveFolder = scratchFolder("aiming-session-save-" + name);
  config.maxMs = 60 * 1000;
  return config;
}

using session_steps::runSteps;
using session_steps::Step;

// Answers false until the game menu exists and is on screen, so the N is not typed before there is
// a menu to take it.
Step newGame() {
  return [](HeadlessRunner& r) {
    if (!r.game().gameMenu || !r.game().gameMenu->hasParent()) return false;
    r.type("N");
    return true;
  };
}

// Waits for both the aiming state and the help panel, since the panel leaves the screen while the
// club list is open. The callback is captured by value because the returned step outlives this
// call.
Step whenAiming(std::function<void(HeadlessRunner&)> then) {
  return [then](HeadlessRunner& r) {
    Golf& g = r.game();
    if (g.state != StateAiming || !g.aimHelp->hasParent()) return false;
    then(r);
    return true;
  };
}

// The tag is the key character of the lit line, so "5 Swing" gives '5'; with nothing lit it is 0,
// which matches no key.
int32_t highlightedTag(Vmenu& menu) { return menu.getSelected() ? menu.getSelected()->getTag() : 0; }

TEST(AimingSession, BackFromTheMapTheHighlightIsOnSwingAndTheActionKeySwings) {
  struct Case {
    int leaveKey;
    const char* what;
  };
  const Case cases[] = {{'9', "9 Back"}, {kKeyBack, "Escape"}, {'5', "5, a key the map does not use"}};
  for (const Case& c : cases) {
    HeadlessRunner runner(aimingConfig("map-back"));
    // Starts at a value that fails the check below, so a run that never gets back to aiming cannot
    // pass.
    int32_t lit = 0;
    int32_t stateAfterAction = -1;
    runSteps(runner, {newGame(), whenAiming([](HeadlessRunner& r) { r.type("7"); }),
                      [&](HeadlessRunner& r) {
                        if (r.game().state != StateMapView) return false;
                        r.press(c.leaveKey);
                        r.release(c.leaveKey);
                        return true;
                      },
                      whenAiming([&](HeadlessRunner& r) {
                        // Read before the action key goes in, because that key acts on the lit
                        // line and moves the game on.
                        lit = highlightedTag(*r.game().aimHelp);
                        r.press(kKeyAction);
                        r.release(kKeyAction);
                      }),
                      [&](HeadlessRunner& r) {
                        stateAfterAction = r.game().state;
                        return true;
                      }});
    EXPECT_EQ(lit, '5') << c.what << ": the help lights \"5 Swing\" again";
    // The state is sampled a step after the key, when the swing may already have moved on, so its
    // later stages count too.
    EXPECT_TRUE(stateAfterAction == StateSwingPower || stateAfterAction == StateSwing ||
                stateAfterAction == StateBallInPlay)
        << c.what << ": the action key swings, not reopens the map (state " << stateAfterAction << ")";
    game_fixture::dismantleGame(runner.game());
  }
}

TEST(AimingSession, ThePutterChosenFromTheListReadsInFeetInsideAHundredFeet) {
  HeadlessRunner runner(aimingConfig("putter-feet"));
  std::string before, withPutter, backToWedge, farPutter;
  // The ball on the fairway 22 yards short of hole 1's pin: the game picks
  // the wedge; the putter from the list reads 66 feet, the wedge yards again.
  auto placeShort = [](HeadlessRunner& r, int32_t yards) {
    Golf& g = r.game();
    Fixed px = g.pinSprite->getWorldX(), pz = g.pinSprite->getWorldZ();
    // A yard is 32766 units and a foot 10922. The extra 100 keeps the division from falling just
    // short: 22 yards give 720952, which reads as 22 yards or 66 feet.
    Fixed bx = px, bz = pz + yards * 32766 + 100;
    g.ballSprite->setWorldPosition(bx, g.course->heightAt(bx, bz), bz);
    g.aimAtPin();
  };
  runSteps(runner, {newGame(), whenAiming([&](HeadlessRunner& r) {
                      placeShort(r, 22);
                      before = shown(*r.game().hudYards) + " " + shown(*r.game().hudClub);
                      // '1' opens the club list and '*' picks the putter in it; '#' below picks
                      // the wedge the same way.
                      r.type("1*");
                    }),
                    whenAiming([&](HeadlessRunner& r) {
                      withPutter = shown(*r.game().hudYards) + " " + shown(*r.game().hudClub);
                      r.type("1#");
                    }),
                    whenAiming([&](HeadlessRunner& r) {
                      backToWedge = shown(*r.game().hudYards) + " " + shown(*r.game().hudClub);
                      // Aiming again from the new spot lets the game choose the club afresh, so
                      // the putter has to be picked from the list once more.
                      placeShort(r, 40);
                      r.type("1*");
                    }),
                    whenAiming([&](HeadlessRunner& r) {
                      farPutter = shown(*r.game().hudYards) + " " + shown(*r.game().hudClub);
                    })});
  EXPECT_EQ(before, "Yards 22 PW-60");
  // The range must roll 6/5 of the distance: 66 feet need 79.2, more than the 48-foot range gives,
  // so the 96-foot one is chosen.
  EXPECT_EQ(withPutter, "Feet 66 PT 96ft") << "with the range for 66 feet";
  EXPECT_EQ(backToWedge, "Yards 22 PW-60");
  EXPECT_EQ(farPutter, "Yards 40 PT-100") << "120 feet is past the putter's feet";
  game_fixture::dismantleGame(runner.game());
}

}  // namespace
