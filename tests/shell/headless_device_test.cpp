// headless_device_test.cpp -- the virtual clock and recorded services of a headless run.
#include "shell/headless_device.h"

#include <gtest/gtest.h>

namespace {

// Drives the headless device directly and checks its clock, its recorded sounds and its exit
// request. Time moves only through sleep, without real waiting, and the hooks report each event as
// it happens.
TEST(HeadlessDevice, SleepAdvancesTheVirtualClockAtOnceAndCallsTheHook) {
  HeadlessDevice device(false);
  std::vector<int64_t> seen;
  device.onAdvance = [&] { seen.push_back(device.elapsedMs()); };
  EXPECT_EQ(device.currentTimeMillis(), 0);
  device.sleep(16);
  device.sleep(0);   // no advance, no hook
  device.sleep(-3);
  device.sleep(1000);
  EXPECT_EQ(device.currentTimeMillis(), 1016);
  // The hook runs after the clock has moved, so it sees 16 and then 1016, not the times before.
  EXPECT_EQ(seen, (std::vector<int64_t>{16, 1016}));
}

TEST(HeadlessDevice, ClockWrapsLikeATickCount) {
  HeadlessDevice device(false);
  // Two sleeps would reach 2^32 - 2, just short of the wrap; the third leaves the 32-bit clock at
  // 2147483645 while the elapsed time keeps counting.
  for (int i = 0; i < 3; i++) device.sleep(INT32_MAX);
  // 3 * (2^31 - 1) ms: past one wrap of 2^32.
  EXPECT_EQ(device.elapsedMs(), 3LL * INT32_MAX);
  EXPECT_EQ(static_cast<uint32_t>(device.currentTimeMillis()), static_cast<uint32_t>(3LL * INT32_MAX));
}

TEST(HeadlessDevice, CuesAreRecordedAndExitIsReported) {
  HeadlessDevice device(true);
  EXPECT_TRUE(device.isPocketPC());
  std::string heard;
  device.onCue = [&](const std::string& cue) { heard += cue + ";"; };
  EXPECT_TRUE(device.playSound("hit"));
  EXPECT_TRUE(device.playSound("incup"));
  EXPECT_EQ(device.cues(), (std::vector<std::string>{"hit", "incup"}));
  EXPECT_EQ(heard, "hit;incup;");
  bool exited = false;
  device.onExit = [&] { exited = true; };
  device.exitProgram();
  EXPECT_TRUE(exited);
  EXPECT_TRUE(device.exitRequested());
}

}  // namespace
