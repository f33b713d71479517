// headless_device_test.cpp -- the virtual clock and recorded services of a headless run.
#include "headless/headless_device.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessDevice, SleepAdvancesTheVirtualClockAtOnceAndCallsTheHook) {
  HeadlessDevice device(false);
  std::vector<int64_t> seen;
  // The hook reads the clock itself, so the recorded 16 and 1016 also prove that the clock has
  // already moved when the hook runs.
  device.onAdvance = [&] { seen.push_back(device.elapsedMs()); };
  EXPECT_EQ(device.currentTimeMillis(), 0);
  device.sleep(16);
  device.sleep(0);   // no advance, no hook
  device.sleep(-3);
  device.sleep(1000);
  EXPECT_EQ(device.currentTimeMillis(), 1016);
  EXPECT_EQ(seen, (std::vector<int64_t>{16, 1016}));
}

TEST(HeadlessDevice, ClockWrapsLikeATickCount) {
  HeadlessDevice device(false);
  for (int i = 0; i < 3; i++) device.sleep(INT32_MAX);
  // 3 * (2^31 - 1) ms: past one wrap of 2^32.
  EXPECT_EQ(device.elapsedMs(), 3LL * INT32_MAX);
  // The sum is 6442450941 ms, and taking off one 2^32 leaves 2147483645 in the low 32 bits. Both
  // sides are compared as unsigned, so a negative tick count would match as well.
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

// A session of many rounds keeps only its latest cues, in the room reserved.
TEST(HeadlessDevice, ALongSessionKeepsItsLatestCuesInBoundedRoom) {
  HeadlessDevice device(false);
  // Read before the first cue is played, so the later comparison catches a reallocation at any
  // point of the session.
  const size_t room = device.cues().capacity();
  const int64_t played = 3 * HeadlessDevice::kCuesReserved + 7;
  for (int64_t i = 0; i < played; ++i) device.playSound(("cue" + std::to_string(i)).c_str());
  EXPECT_EQ(device.cueCount(), played);
  EXPECT_LE(device.cues().size(), HeadlessDevice::kCuesReserved);
  // The lower bound leaves room for dropping old cues in blocks, as long as half the reserve
  // stays.
  EXPECT_GE(device.cues().size(), HeadlessDevice::kCuesReserved / 2);
  EXPECT_EQ(device.cues().capacity(), room) << "the record never grew";
  EXPECT_EQ(device.cues().back(), "cue" + std::to_string(played - 1));
  // The oldest cue kept follows from the size: with 10 played and 4 kept, the record would run
  // from cue6 to cue9.
  EXPECT_EQ(device.cues().front(), "cue" + std::to_string(played - static_cast<int64_t>(device.cues().size())))
      << "the latest cues, in order";
}

}  // namespace
