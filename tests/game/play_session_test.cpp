// play_session_test.cpp -- whole sessions of the game on the headless runner: start-up to the menu, New game, a shot to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game_fixture.h"
#include "runtime/keys.h"
#include "session_steps.h"
#include "headless/headless_runner.h"
#include "support/scratch_folder.h"

namespace {

using game_fixture::shown;
using session_steps::aimingShown;
using session_steps::atOnce;
using session_steps::menuShown;
using session_steps::runSteps;

// Folders are named after the test, so no session reads or overwrites another's files. maxMs
// bounds a session whose awaited moment never comes. Reaching it still makes run() return 0, so a
// test must also check a flag or value that shows the session got where it should.
HeadlessConfig sessionConfig(const std::string& name, bool withCourse = true, bool withImages = true) {
  HeadlessConfig config;
  config.programFolder = game_fixture::dataFolder("session-" + name, withCourse, withImages);
  config.saveFolder = scratchFolder("session-save-" + name);
  config.maxMs = 60 * 1000;
  return config;
}

TEST(PlaySession, StartUpShowsTheLoadingScreenForASecondThenMusicAndTheMenu) {
  HeadlessRunner runner(sessionConfig("start-up"));
  int64_t lastFrameBeforeLoading = 0, loadingSeenAt = -1, menuAt = -1, musicAt = -1;
  bool aboutAtTheBottom = false;
  runner.headlessDevice().onCue = [&](const std::string& cue) {
    if (cue == "music" && musicAt < 0) musicAt = runner.nowMs();
  };
  runner.onFrame = [&](HeadlessRunner& r) {
    Golf& g = r.game();
    // Runs before loadingSeenAt is set below, so the time moves on with each frame until the panel
    // shows. The panel came up after this frame, so counting the second from here never makes its
    // stay look shorter than it was.
    if (loadingSeenAt < 0 && !(g.aboutPanel && g.aboutPanel->hasParent())) lastFrameBeforeLoading = r.nowMs();
    if (g.aboutPanel && g.aboutPanel->hasParent() && loadingSeenAt < 0) {
      loadingSeenAt = r.nowMs();
      // Positions carry 15 fraction bits, so the shift gives whole pixels to compare with the
      // heights.
      aboutAtTheBottom = g.aboutPanel->getY() >> 15 == g.getHeight() - g.aboutPanel->getHeight() &&
                         !g.gameMenu->hasParent();
    }
    if (menuAt < 0 && g.gameMenu && g.gameMenu->hasParent()) {
      menuAt = r.nowMs();
      r.stop();
    }
  };
  ASSERT_EQ(runner.run(), 0) << runner.error();
  ASSERT_GE(loadingSeenAt, 0) << "no loading screen";
  EXPECT_TRUE(aboutAtTheBottom);
  ASSERT_GE(musicAt, 0);
  EXPECT_GE(musicAt - lastFrameBeforeLoading, 1000) << "the loading screen stays at least a second";
  EXPECT_GE(menuAt, musicAt);
  Golf& g = runner.game();
  EXPECT_FALSE(g.aboutPanel->hasParent());
  EXPECT_EQ(g.state, StateMenu);
  EXPECT_STREQ(g.loadedHoleGroup->c_str(), "holes_1-3");
  game_fixture::dismantleGame(g);
}

TEST(PlaySession, NewGameThenAShotThatFliesAndStopsAndTheNextAim) {
  HeadlessRunner runner(sessionConfig("new-game"));
  std::string hole, par, yards, club, parAfter;
  Fixed teeX = 0, teeZ = 0, restX = 0, restZ = 0;
  bool flew = false;
  // A step returns false until its moment has come and true once it has done its part. The steps
  // only record values; they are checked after the session.
  runSteps(runner, {
      // "New game" is the first item.
      atOnce([](HeadlessRunner& r) {
        if (!menuShown(r.game())) return false;
        r.press(kKeyAction);
        r.release(kKeyAction);
        return true;
      }),
      // Past the hole start's wipe, which drops the keys typed during it.
      atOnce([&](HeadlessRunner& r) {
        Golf& g = r.game();
        if (!aimingShown(g)) return false;
        // Read before the swing key, because the stroke shown after the par moves on: "Par 4 - 1"
        // here, "Par 4 - 2" at the next aim.
        hole = shown(*g.hudHole);
        par = shown(*g.hudPar);
        yards = shown(*g.hudYards);
        club = shown(*g.hudClub);
        teeX = g.ballSprite->getWorldX();
        teeZ = g.ballSprite->getWorldZ();
        r.type("5");
        return true;
      }),
      atOnce([](HeadlessRunner& r) {
        Golf& g = r.game();
        // The meter moves between frames and can pass over an exact value, so the first frame at
        // or beyond the mark stops it.
        if (g.state != StateSwingPower || g.swingPower < 0x320000) return false;
        r.type("5");  // stop at about half power
        return true;
      }),
      atOnce([&](HeadlessRunner& r) {
        Golf& g = r.game();
        if (g.state != StateBallInPlay) return false;
        // The ball may still sit on the tee in this first frame of play, so a false here is not
        // final: the next step goes on looking.
        flew = g.ballBody->position->y > g.course->heightAt(g.ballBody->position->x, g.ballBody->position->z);
        return true;
      }),
      // In flight until the next aiming frame.
      atOnce([&](HeadlessRunner& r) {
        Golf& g = r.game();
        // Comes before the aiming test, so each frame in play that this step sees can still set
        // flew.
        if (g.state == StateBallInPlay) flew = flew || !g.ballBody->onGround;
        if (!aimingShown(g)) return false;
        restX = g.ballSprite->getWorldX();
        restZ = g.ballSprite->getWorldZ();
        parAfter = shown(*g.hudPar);
        return true;
      }),
  });
  // If a step failed, the texts and positions below were perhaps never filled in, and their checks
  // would only add noise.
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(hole, "Hole 1");
  EXPECT_EQ(par, "Par 4 - 1");
  EXPECT_EQ(yards, "Yards 360");
  EXPECT_EQ(club, "1W-250");
  EXPECT_EQ(teeX, 89 << 15);
  EXPECT_EQ(teeZ, 436 << 15);
  EXPECT_TRUE(flew) << "the ball left the ground";
  // z falls on the way to the pin: from the tee at 436 the ball must stop below 386.
  EXPECT_LT(restZ, teeZ - (50 << 15)) << "a half-power drive goes a good way up the map";
  EXPECT_EQ(parAfter, "Par 4 - 2") << "the next stroke is the second";
  Golf& g = runner.game();
  EXPECT_EQ(g.strokes, 1);
  // Up to 20 units to either side is allowed, so x may end between 69 and 109.
  EXPECT_NEAR(restX, teeX, 20 << 15) << "about straight at the pin, up the map";
  game_fixture::dismantleGame(g);
}

TEST(PlaySession, WithoutAnyDataFileTheGameStillStartsAHoleAndPlaysAShot) {
  HeadlessConfig config = sessionConfig("no-data", false, false);
  // The folder must exist but be empty, and this has to be done before the config is moved into
  // the runner.
  std::filesystem::remove_all(config.programFolder);
  std::filesystem::create_directories(config.programFolder);
  HeadlessRunner runner(std::move(config));
  bool pressedNew = false, swung = false, backToAim = false;
  runner.onFrame = [&](HeadlessRunner& r) {
    Golf& g = r.game();
    // The flags make the branches run in order and let "N" and the swing key be typed once each.
    if (!pressedNew && g.gameMenu && g.gameMenu->hasParent()) {
      r.type("N");
      pressedNew = true;
    } else if (pressedNew && !swung && g.state == StateAiming && g.aimHelp->hasParent()) {
      r.type("5");
      swung = true;
    } else if (swung && g.state == StateSwingPower && g.swingPower > 0) {
      r.type(" ");
    } else if (swung && g.state == StateAiming && g.strokes == 1) {
      // The state can still be aiming just after the swing key, so the stroke count is what tells
      // the aim after the shot from the one before it.
      backToAim = true;
      r.stop();
    }
  };
  ASSERT_EQ(runner.run(), 0) << runner.error();
  EXPECT_TRUE(backToAim) << "state " << runner.game().state;
  game_fixture::dismantleGame(runner.game());
}

TEST(PlaySession, OnAPocketPcTheHelpDropsTheKeysButKeepsTheTags) {
  HeadlessConfig config = sessionConfig("pocketpc");
  config.pocketPC = true;
  // Nothing in this session calls stop(), so the time limit ends it; the help panel is then read
  // from the game at leisure.
  config.maxMs = 100;
  HeadlessRunner runner(std::move(config));
  ASSERT_EQ(runner.run(), 0) << runner.error();
  std::string items;
  // Each child becomes "tag=text;", so the one tagged '5' gives "5=Swing;". The cast needs every
  // child of the help panel to be a Vtext.
  for (Vsprite* s = runner.game().aimHelp->firstChild.get(); s; s = s->nextSibling.get()) {
    items += static_cast<char>(s->getTag());
    items += "=";
    items += shown(*static_cast<Vtext*>(s));
    items += ";";
  }
  EXPECT_EQ(items, "1=Club;4=Left;6=Right;5=Swing;7=Above;9=Back;");
  game_fixture::dismantleGame(runner.game());
  // A static flag outlives the runner, and later tests in the same process would otherwise run as
  // on a Pocket PC.
  Vmenu::pocketPcPlatform = false;
}

TEST(PlaySession, TheScreenshotsOfAShot) {
  // Each screen a player meets, written beside the test to look at.
  HeadlessConfig config = sessionConfig("screens");
  std::string out = ::testing::TempDir() + "tolvane-screens-";
  // Times are in milliseconds from the start. Each key comes 100 ms after the picture before it,
  // so that the picture shows the screen the key is about to change. The ball gets from 3700 to
  // 12000 to come to rest.
  ParsedScript script = parseScript("1500 screenshot " + out + "menu.png\n1600 press enter\n2500 screenshot " + out +
                                    "hole.png\n2600 press 1\n2800 screenshot " + out + "clubs.png\n2900 press 0\n" +
                                    "3000 press 5\n3600 screenshot " + out + "meter.png\n3700 press 5\n" +
                                    "12000 screenshot " + out + "rest.png\n12100 quit\n");
  ASSERT_EQ(script.error, "");
  config.script = script.events;
  HeadlessRunner runner(std::move(config));
  ASSERT_EQ(runner.run(), 0) << runner.error();
  for (const char* name : {"menu", "hole", "clubs", "meter", "rest"}) {
    EXPECT_TRUE(std::filesystem::exists(out + name + ".png")) << name;
  }
  EXPECT_EQ(runner.game().strokes, 1);
  game_fixture::dismantleGame(runner.game());
}

}  // namespace
