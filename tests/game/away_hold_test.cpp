// away_hold_test.cpp -- the meter and the flight hold while the player is away (a window without focus, a hidden page), and go on unchanged.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_fixture::GameOnHole;

// The quiet device's virtual clock, away for a while: each hold passes a
// second of real time that its clock leaves out, as the real devices do.
class AwayDevice : public QuietDevice {
 public:
  bool holdWhileAway() override {
    if (holdsLeft == 0) return false;
    --holdsLeft;
    ++holds;
    return true;
  }
  void sleep(int32_t ms) override {
    QuietDevice::sleep(ms);
    if (++frames >= stopAfterFrames && game) game->stop();
  }
  int holdsLeft = 0;
  int holds = 0;
  int frames = 0;
  int stopAfterFrames = 0;
  Golf* game = nullptr;
};

class AwayHold : public GameOnHole {
 protected:
  void SetUp() override { installDevice(&away_); }
  void TearDown() override {
    GameOnHole::TearDown();
    installDevice(nullptr);
  }
  AwayDevice away_;
};

TEST_F(AwayHold, TheMeterHoldsItsPowerWhileAwayAndFillsOnItsReturn) {
  startGame("away-meter");
  Golf& g = *game;
  away_.game = &g;
  g.showPanel(g.powerMeter);
  g.state = StateSwingPower;
  g.swingPower = 0x100000;
  // Away for 500 holds (minutes on a real device): the loop holds, then one frame on.
  away_.holdsLeft = 500;
  away_.stopAfterFrames = 1;
  away_.frames = 0;
  g.run();
  EXPECT_EQ(away_.holds, 500);
  EXPECT_EQ(g.state, StateSwingPower) << "no swing while away";
  EXPECT_GT(g.swingPower, 0x100000) << "the frame after the return fills it";
  EXPECT_LT(g.swingPower, 0x100000 + 0x40000) << "by one frame's worth, not by the time away";
}

TEST_F(AwayHold, OnlyTheStatesThatRunByThemselvesHold) {
  startGame("away-aiming");
  Golf& g = *game;
  away_.game = &g;
  g.state = StateAiming;
  away_.holdsLeft = 5;
  away_.stopAfterFrames = 3;
  away_.frames = 0;
  g.run();
  EXPECT_EQ(away_.holds, 0) << "aiming asks for no hold";
  EXPECT_EQ(away_.frames, 3);
}

}  // namespace
