// turned_screen_test.cpp -- a phone turned while the power meter runs: the meter is placed again for the new size and runs on in sight.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_fixture::GameOnHole;

TEST_F(GameOnHole, ATurnedScreenPlacesTheRunningMeterAgainInSight) {
  struct Case {
    int w, h;
  };
  // A phone upright at 390 x 632 (the meter at y 524-623), turned to
  // 488 x 390 (where that was off the screen) and back, then a small screen.
  const Case cases[] = {{488, 390}, {390, 632}, {176, 208}};
  startGame("turned-meter", true, true, 390, 632);
  Golf& g = *game;
  press(kKeyAction);
  g.aimingStep();
  ASSERT_EQ(g.state, StateSwingPower);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    int32_t power = g.swingPower;
    g.setSize(c.w, c.h);
    ASSERT_TRUE(g.applyPendingSize());
    g.render();
    EXPECT_TRUE(g.powerMeter->hasParent());
    EXPECT_GE(g.powerMeter->left, 0);
    EXPECT_LE(g.powerMeter->right, c.w);
    EXPECT_GE(g.powerMeter->top, 0);
    EXPECT_LE(g.powerMeter->bottom, c.h) << "the whole column on the screen";
    EXPECT_EQ(g.state, StateSwingPower) << "it runs on";
    EXPECT_EQ(g.swingPower, power) << "nothing spent by the turn";
  }
}

}  // namespace
