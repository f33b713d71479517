// storm_session_test.cpp -- the game under storms on the headless runner: a new window size every frame, a thousand keys a frame; then it plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "game_fixture.h"
#include "runtime/keys.h"
#include "headless/headless_runner.h"
#include "support/scratch_folder.h"

namespace {

using game_fixture::shown;

constexpr int kStormFrames = 1000;
constexpr int kKeysPerFrame = 1000;
constexpr int kSmallestSide = 128;
constexpr int kLargestSide = 1920;

HeadlessConfig stormConfig(const std::string& name) {
  HeadlessConfig config;
  config.programFolder = game_fixture::dataFolder("storm-" + name, true);
  config.saveFolder = scratchFolder("storm-save-" + name);
  // Far more than the storm and the way back need; a game that stops
  // answering runs into it and the test says where it was.
  config.maxMs = 20 * 60 * 1000;
  return config;
}

// The way back to play after a storm, one step at a time: out of the map,
// the club list, the power meter and the menu, into a new game on hole 1,
// and one swing from its tee that flies the ball to rest.
class WayBack {
 public:
  enum Step { Settle, WaitAim, Swing, WaitRest, Done };

  void frame(HeadlessRunner& r) {
    Golf& g = r.game();
    if (r.nowMs() < nextKeyAt_) return;
    nextKeyAt_ = r.nowMs() + 300;
    switch (step) {
      case Settle:
        if (g.state == StateMenu) {
          r.type("N");
          step = WaitAim;
        } else if (g.clubList->hasParent()) {
          r.type("0");  // the list closes, the club unchanged
        } else if (g.state == StateAiming || g.state == StateMapView || g.state == StateBallOnMap) {
          r.type("9");  // back: from the map to the aim, from the aim to the menu
        } else if (g.state == StateSwingPower) {
          r.type("5");  // the meter stops and the shot goes
        } else if (g.state == StateScorecard) {
          r.press(kKeyAction);  // a hole holed in the storm: on to the next
          r.release(kKeyAction);
        }
        break;
      case WaitAim:
        // (The storm may have hidden the HUD and the key help.)
        if (g.state == StateAiming) {
          hole = shown(*g.hudHole);
          step = Swing;
        }
        break;
      case Swing:
        // 5 until the meter runs (the hole start's wipe drops keys), then 5 to stop it.
        if (g.state == StateSwingPower) {
          r.type("5");
          step = WaitRest;
        } else if (g.state == StateAiming) {
          r.type("5");
        }
        break;
      case WaitRest:
        if (g.state == StateBallInPlay) flew = true;
        if (flew && g.state == StateAiming) {
          par = shown(*g.hudPar);
          step = Done;
          r.stop();
        }
        break;
      case Done:
        break;
    }
  }

  Step step = Settle;
  std::string hole, par;
  bool flew = false;

 private:
  int64_t nextKeyAt_ = 0;
};

TEST(Storm, ANewWindowSizeEveryFrameForAThousandFramesThenTheGamePlaysOn) {
  HeadlessRunner runner(stormConfig("resize"));
  std::mt19937 sizes(1920128);
  std::uniform_int_distribution<int> side(kSmallestSide, kLargestSide);
  int stormed = 0;
  bool framebufferMatched = true, newGameTyped = false;
  WayBack back;
  runner.onFrame = [&](HeadlessRunner& r) {
    Golf& g = r.game();
    // Half the storm on the menu (the title, its gradient and the menu laid
    // out again at each size), half in the view from the tee, the dearest
    // screen to draw at a new size.
    bool onMenu = g.state == StateMenu && g.gameMenu->hasParent();
    bool aiming = g.state == StateAiming && g.aimHelp->hasParent();
    if (stormed == 0 && !onMenu) return;
    if (stormed == kStormFrames / 2 && !aiming) {
      if (onMenu && !newGameTyped) r.type("N");
      newGameTyped = true;
      return;
    }
    if (stormed < kStormFrames) {
      // The size the last resize asked for has been taken by this frame, or
      // is still pending: the framebuffer always matches the game's size.
      framebufferMatched = framebufferMatched && g.frameBuffer.length == int64_t{g.getWidth()} * g.getHeight();
      r.resize(side(sizes), side(sizes));
      // Keys in between, as a player would go on playing while dragging.
      if (stormed % 100 == 50 && aiming) r.type(stormed % 200 == 50 ? "4" : "6");
      if (++stormed == kStormFrames) r.resize(240, 320);
      return;
    }
    back.frame(r);
  };
  ASSERT_EQ(runner.run(), 0) << runner.error();
  Golf& g = runner.game();
  EXPECT_EQ(stormed, kStormFrames) << "the storm was cut short in state " << g.state;
  EXPECT_TRUE(framebufferMatched);
  ASSERT_EQ(back.step, WayBack::Done) << "no way back to play: stuck in step " << back.step << ", state " << g.state;
  EXPECT_EQ(g.getWidth(), 240);
  EXPECT_EQ(g.getHeight(), 320);
  EXPECT_EQ(back.hole, "Hole 1");
  EXPECT_TRUE(back.flew);
  EXPECT_EQ(back.par, "Par 4 - 2") << "the next stroke is the second";
  game_fixture::dismantleGame(g);
}

TEST(Storm, AThousandRandomKeysEveryFrameForAThousandFramesThenTheGamePlaysOn) {
  HeadlessRunner runner(stormConfig("keys"));
  std::mt19937 keys(1000);
  std::uniform_int_distribution<int> code(-128, 127);
  int stormed = 0;
  WayBack back;
  runner.onFrame = [&](HeadlessRunner& r) {
    Golf& g = r.game();
    if (stormed == 0 && !(g.gameMenu && g.gameMenu->hasParent())) return;
    if (stormed < kStormFrames) {
      for (int i = 0; i < kKeysPerFrame; ++i) {
        int c = code(keys);
        // Every key but the ones that end the program from the menu (Exit's
        // tag, the back key, and the action key that chooses Exit once the
        // arrows have moved to it), so the storm runs its full length.
        if (c == 0 || c == 'E' || c == kKeyBack || c == kKeyAction || c == '\n') continue;
        r.press(c);
        r.release(c);
      }
      ++stormed;
      return;
    }
    back.frame(r);
  };
  ASSERT_EQ(runner.run(), 0) << runner.error();
  Golf& g = runner.game();
  EXPECT_EQ(stormed, kStormFrames) << "the storm was cut short in state " << g.state;
  ASSERT_EQ(back.step, WayBack::Done) << "no way back to play: stuck in step " << back.step << ", state " << g.state;
  EXPECT_EQ(back.hole, "Hole 1");
  EXPECT_TRUE(back.flew);
  EXPECT_EQ(back.par, "Par 4 - 2") << "the next stroke is the second";
  game_fixture::dismantleGame(g);
}

}  // namespace
