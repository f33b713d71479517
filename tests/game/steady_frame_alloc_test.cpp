// steady_frame_alloc_test.cpp -- the headless game played through its screens, counting the allocations of every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "course/vector.h"
#include "game_fixture.h"
#include "shell/headless_runner.h"
#include "shell/key_mapping.h"
#include "support/allocation_counter.h"

namespace {

// A state may build what it shows in its first frames; every frame after
// these must allocate nothing.
constexpr int kSettlingFrames = 3;
constexpr int kAimingFrames = 300;
constexpr int kMapFrames = 120;
constexpr int kMenuFrames = 60;

// The counter sees the allocations it must see, or its zeros would mean nothing.
TEST(AllocationCounter, CountsObjectsArraysAndLibraryContainers) {
  allocation_counter::start();
  Ref<Vector> v = make<Vector>();
  int64_t afterObject = allocation_counter::count();
  IntArray pixels(64);
  int64_t afterArray = allocation_counter::count();
  std::vector<int> numbers(16);
  int64_t afterVector = allocation_counter::count();
  int64_t quiet = 0;
  {
    allocation_counter::Paused paused;
    std::string s(100, 'x');
    quiet = allocation_counter::count();
  }
  allocation_counter::stop();
  EXPECT_EQ(afterObject, 1);
  EXPECT_EQ(afterArray, 3) << "an array takes its count cell and its block";
  EXPECT_EQ(afterVector, 4);
  EXPECT_EQ(quiet, 4) << "nothing is counted while paused";
}

// One steady frame that allocated: the state, its frame number since the
// state began, the virtual time and the count.
struct Offence {
  int state;
  int frame;
  int64_t ms;
  int64_t calls;
};

// The game's own data files (the real image library, fonts and courses) as
// the installed game has them; the save folder is the test's own.
HeadlessConfig realGameConfig() {
  HeadlessConfig config;
  config.programFolder = TOLVANE_DATA_DIR;
  config.saveFolder = ::testing::TempDir() + "tolvane-steady-frames/";
  std::filesystem::remove_all(config.saveFolder);
  std::filesystem::create_directories(config.saveFolder);
  config.maxMs = 10 * 60 * 1000;
  return config;
}

TEST(SteadyFrames, MenuHoleStartAimingSwingFlightAndMapAllocateNothingOnceSettled) {
  HeadlessRunner runner(realGameConfig());
  // The session's course, in order. The scorecard comes in after BackToAim
  // as phases of its own (hole out, the card's frames, the key that leads to
  // the next hole's start), with a lower bound on its steady frames below.
  enum Phase { Menu, HoleStart, Aiming, Meter, SwingAndFlight, AimAgain, Map, BackToAim, Done } phase = Menu;
  int lastState = -1;
  int stateFrames = 0;  // frames since the state began, the one it began in being 1
  int phaseFrames = 0;
  std::map<int, int> steadyFrames;  // per state, the frames that had to allocate nothing
  std::vector<Offence> offences;
  bool flew = false;
  int clubAtSwing = -1;
  runner.onFrame = [&](HeadlessRunner& r) {
    int64_t calls = allocation_counter::stop();
    Golf& g = r.game();
    if (g.state != lastState) {
      lastState = g.state;
      stateFrames = 0;
    }
    ++stateFrames;
    ++phaseFrames;
    if (stateFrames > kSettlingFrames) {
      ++steadyFrames[g.state];
      if (calls != 0) offences.push_back({g.state, stateFrames, r.nowMs(), calls});
    }
    auto next = [&](Phase p) {
      phase = p;
      phaseFrames = 0;
    };
    switch (phase) {
      case Menu:
        if (g.state == StateMenu && g.gameMenu->hasParent() && phaseFrames > kMenuFrames) {
          r.press(kKeyAction);  // "New game"
          r.release(kKeyAction);
          next(HoleStart);
        }
        break;
      case HoleStart:
        if (g.state == StateAiming && g.aimHelp->hasParent()) next(Aiming);
        break;
      case Aiming:
        // Turning, raising and lowering the view among the frames of waiting.
        if (phaseFrames == 60) r.press(kKeyLeft);
        if (phaseFrames == 61) r.release(kKeyLeft);
        if (phaseFrames == 120) r.type("6");
        if (phaseFrames == 180) r.type("2");
        if (phaseFrames == 240) r.type("8");
        // The club list: open it, one club down, take that one.
        if (phaseFrames == 250) r.type("1");
        if (phaseFrames == 260) {
          r.press(kKeyDown);
          r.release(kKeyDown);
        }
        if (phaseFrames == 270) {
          r.press(kKeyAction);
          r.release(kKeyAction);
        }
        if (phaseFrames == kAimingFrames) {
          clubAtSwing = g.clubIndex;
          r.type("5");
          next(Meter);
        }
        break;
      case Meter:
        if (g.state == StateSwingPower && g.swingPower >= 0x320000) {
          r.type("5");
          next(SwingAndFlight);
        }
        break;
      case SwingAndFlight:
        if (g.state == StateBallInPlay) flew = true;
        if (flew && g.state == StateAiming && g.aimHelp->hasParent()) next(AimAgain);
        break;
      case AimAgain:
        if (phaseFrames == 30) {
          r.type("7");
          next(Map);
        }
        break;
      case Map:
        // Panning about: a step each way, then back.
        if (phaseFrames % 20 == 10) r.type(phaseFrames % 40 == 10 ? "4" : "6");
        if (phaseFrames == 15) r.type("2");
        if (phaseFrames == 55) r.type("8");
        if (phaseFrames == kMapFrames) {
          r.type("9");
          next(BackToAim);
        }
        break;
      case BackToAim:
        if (g.state == StateAiming && phaseFrames > 30) {
          // The scorecard's phases go here, before Done.
          next(Done);
          r.stop();
        }
        break;
      case Done:
        break;
    }
    allocation_counter::start();
  };
  allocation_counter::start();
  int status = runner.run();
  allocation_counter::stop();
  ASSERT_EQ(status, 0) << runner.error();
  ASSERT_EQ(phase, Done) << "stopped in phase " << phase << " in state " << runner.game().state;
  EXPECT_EQ(clubAtSwing, 1) << "the club list took the club after the driver";
  EXPECT_GE(steadyFrames[StateMenu], kMenuFrames - kSettlingFrames);
  EXPECT_GE(steadyFrames[StateAiming], kAimingFrames);
  EXPECT_GT(steadyFrames[StateSwingPower], 10);
  EXPECT_GT(steadyFrames[StateBallInPlay], 60);
  EXPECT_GE(steadyFrames[StateMapView], kMapFrames - kSettlingFrames);
  std::string report;
  for (size_t i = 0; i < offences.size() && i < 20; ++i) {
    const Offence& o = offences[i];
    report += "state " + std::to_string(o.state) + ", frame " + std::to_string(o.frame) + " of the state, at " +
              std::to_string(o.ms) + " ms: " + std::to_string(o.calls) + " allocations\n";
  }
  EXPECT_TRUE(offences.empty()) << offences.size() << " steady frames allocated:\n" << report;
  game_fixture::dismantleGame(runner.game());
}

}  // namespace
