// steady_frame_alloc_test.cpp -- the headless game played through its screens, counting the allocations of every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bot/round_bot.h"
#include "course/vector.h"
#include "game/course_tables.h"
#include "game_fixture.h"
#include "runtime/keys.h"
#include "session_keys.h"
#include "shell/headless_runner.h"
#include "support/allocation_counter.h"
#include "support/scratch_folder.h"

namespace {

// A screen may build what it shows in its first frames; every frame after
// these must allocate nothing.
constexpr int kSettlingFrames = 3;
constexpr int kAimingFrames = 300;
constexpr int kMapFrames = 120;
constexpr int kMenuFrames = 60;
constexpr int kPanelFrames = 60;  // the help viewer's and the about panel's
constexpr int kCardFrames = 60;   // the scorecard's, before the key that leaves it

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

// Screens that share a state: the help viewer and the about panel hold the
// menu's state, and a putt rolls in the state of any ball in play.
enum Screen { ScreenHelp = 100, ScreenAbout, ScreenPuttRolling };

int screenOf(Golf& g) {
  if (g.state == StateMenu && g.courseView) {
    if (g.aboutPanel && g.aboutPanel->hasParent()) return ScreenAbout;
    if (g.gameMenu && !g.gameMenu->hasParent()) return ScreenHelp;
  }
  if (g.state == StateBallInPlay && g.clubIndex == Golf::kPutter) return ScreenPuttRolling;
  return g.state;
}

// One steady frame that allocated: the screen, its frame number since the
// screen came up, the virtual time and the count.
struct Offence {
  int screen;
  int frame;
  int64_t ms;
  int64_t calls;
};

// Ends the count of each frame first thing in onFrame and starts the next
// last thing, so that the test's own work between frames is not counted.
// A screen may build what it shows in its first kSettlingFrames; every
// later frame must allocate nothing.
class FrameCounter {
 public:
  // The frame just run; true when it was a steady one.
  bool endFrame(HeadlessRunner& r) {
    lastCalls = allocation_counter::stop();
    int screen = screenOf(r.game());
    if (screen != screen_) {
      screen_ = screen;
      screenFrames_ = 0;
    }
    ++screenFrames_;
    if (screenFrames_ <= kSettlingFrames) return false;
    ++steadyFrames[screen];
    if (lastCalls != 0) offences.push_back({screen, screenFrames_, r.nowMs(), lastCalls});
    return true;
  }
  void beginFrame() { allocation_counter::start(); }

  // The first offences, one line each.
  std::string report() const {
    std::string text;
    for (size_t i = 0; i < offences.size() && i < 20; ++i) {
      const Offence& o = offences[i];
      text += "screen " + std::to_string(o.screen) + ", frame " + std::to_string(o.frame) + " of the screen, at " +
              std::to_string(o.ms) + " ms: " + std::to_string(o.calls) + " allocations\n";
    }
    return text;
  }

  std::map<int, int> steadyFrames;  // per screen, the frames that had to allocate nothing
  std::vector<Offence> offences;
  int64_t lastCalls = 0;

 private:
  int screen_ = -1;
  int screenFrames_ = 0;  // frames since the screen came up, the one it came up in being 1
};

// The game's own data files (the real image library, fonts and courses) as
// the installed game has them; the save folder is the test's own.
HeadlessConfig realGameConfig(const std::string& name) {
  HeadlessConfig config;
  config.programFolder = TOLVANE_DATA_DIR;
  config.saveFolder = scratchFolder("steady-frames-" + name);
  config.maxMs = 10 * 60 * 1000;
  return config;
}

TEST(SteadyFrames, MenuHelpAboutHoleStartAimingSwingFlightMapAndBallOnMapAllocateNothingOnceSettled) {
  HeadlessRunner runner(realGameConfig("session"));
  // The session's course, in order.
  enum Phase {
    Menu, Help, About, BackOnMenu, HoleStart, Aiming, Meter, SwingAndFlight, AimAgain, Map, BackToAim,
    SecondMeter, SecondFlight, Done
  } phase = Menu;
  int phaseFrames = 0;
  FrameCounter counter;
  bool flew = false;
  int clubAtSwing = -1;
  runner.onFrame = [&](HeadlessRunner& r) {
    counter.endFrame(r);
    Golf& g = r.game();
    ++phaseFrames;
    auto next = [&](Phase p) {
      phase = p;
      phaseFrames = 0;
    };
    switch (phase) {
      case Menu:
        if (g.state == StateMenu && g.gameMenu->hasParent() && phaseFrames > kMenuFrames) {
          r.type("H");
          next(Help);
        }
        break;
      case Help:
        // A page down and back up among the frames of reading.
        if (phaseFrames == 20) r.type("8");
        if (phaseFrames == 40) r.type("2");
        if (phaseFrames == kPanelFrames) {
          r.type("9");  // any other key closes it
          next(About);
        }
        break;
      case About:
        if (phaseFrames == 10) r.type("A");
        if (phaseFrames == 10 + kPanelFrames) {
          r.type("9");
          next(BackOnMenu);
        }
        break;
      case BackOnMenu:
        if (g.state == StateMenu && g.gameMenu->hasParent() && phaseFrames > 10) {
          r.type("N");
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
          r.type("5");
          next(SecondMeter);
        }
        break;
      case SecondMeter:
        if (g.state == StateSwingPower && g.swingPower >= 0x200000) {
          r.type("5");
          next(SecondFlight);
        }
        break;
      case SecondFlight:
        // A key while the ball flies: the map watches it to rest.
        if (g.state == StateBallInPlay && phaseFrames < 1000) {
          r.type("7");
          phaseFrames = 1000;
        }
        if (phaseFrames > 1000 && g.state == StateAiming && g.aimHelp->hasParent()) {
          next(Done);
          r.stop();
        }
        break;
      case Done:
        break;
    }
    counter.beginFrame();
  };
  counter.beginFrame();
  int status = runner.run();
  allocation_counter::stop();
  ASSERT_EQ(status, 0) << runner.error();
  ASSERT_EQ(phase, Done) << "stopped in phase " << phase << " in state " << runner.game().state;
  EXPECT_EQ(clubAtSwing, 1) << "the club list took the club after the driver";
  std::map<int, int>& steady = counter.steadyFrames;
  EXPECT_GE(steady[StateMenu], kMenuFrames - kSettlingFrames);
  EXPECT_GE(steady[ScreenHelp], kPanelFrames - kSettlingFrames);
  EXPECT_GE(steady[ScreenAbout], kPanelFrames - kSettlingFrames);
  EXPECT_GE(steady[StateAiming], kAimingFrames);
  EXPECT_GT(steady[StateSwingPower], 10);
  EXPECT_GT(steady[StateBallInPlay], 60);
  EXPECT_GE(steady[StateMapView], kMapFrames - kSettlingFrames);
  EXPECT_GT(steady[StateBallOnMap], 30);
  EXPECT_TRUE(counter.offences.empty()) << counter.offences.size() << " steady frames allocated:\n"
                                        << counter.report();
  game_fixture::dismantleGame(runner.game());
}

// Hole 14 of the built course: a par 3 with a pond left of the line; a
// full nine iron aimed at this map point drops into it.
constexpr int32_t kPondHole = 13;
constexpr int32_t kPondX = 163, kPondZ = 350;

TEST(SteadyFrames, AWaterDropAllocatesNothingOnceSettled) {
  HeadlessConfig config = realGameConfig("water");
  session_keys::saveHole(config.saveFolder, kPondHole);
  HeadlessRunner runner(config);
  enum Phase { WaitMenu, WaitAim, WaitClub, WaitMeter, WaitDrop, Done } phase = WaitMenu;
  FrameCounter counter;
  bool dropped = false;
  runner.onFrame = [&](HeadlessRunner& r) {
    counter.endFrame(r);
    Golf& g = r.game();
    switch (phase) {
      case WaitMenu:
        if (g.gameMenu && g.gameMenu->hasParent()) {
          r.type("R");
          phase = WaitAim;
        }
        break;
      case WaitAim:
        if (g.state != StateAiming || !g.aimHelp->hasParent()) break;
        if (std::string turns = session_keys::turnKeys(g, session_keys::angleTo(g, kPondX << 15, kPondZ << 15)); !turns.empty()) {
          r.type(turns);
        } else if (g.clubIndex != 8) {
          r.type("1");
          phase = WaitClub;
        } else {
          r.type("5");
          phase = WaitMeter;
        }
        break;
      case WaitClub:
        if (g.clubList->hasParent()) {
          r.type("9");  // the nine iron
          phase = WaitAim;
        }
        break;
      case WaitMeter:
        // Stopped a step short of full: no slice.
        if (g.state == StateSwingPower && g.swingPower >= 0x640000 - 0x20000) {
          r.type("5");
          phase = WaitDrop;
        }
        break;
      case WaitDrop:
        if (g.state == StateWaterDrop) dropped = true;
        if (dropped && g.state == StateAiming && g.aimHelp->hasParent()) {
          phase = Done;
          r.stop();
        }
        break;
      case Done:
        break;
    }
    counter.beginFrame();
  };
  counter.beginFrame();
  int status = runner.run();
  allocation_counter::stop();
  ASSERT_EQ(status, 0) << runner.error();
  ASSERT_EQ(phase, Done) << "stopped in phase " << phase << " in state " << runner.game().state;
  EXPECT_EQ(runner.game().strokes, 2) << "the drive and the water's penalty";
  // The marker sinks for 64 frames.
  EXPECT_GT(counter.steadyFrames[StateWaterDrop], 50);
  EXPECT_TRUE(counter.offences.empty()) << counter.offences.size() << " steady frames allocated:\n"
                                        << counter.report();
  game_fixture::dismantleGame(runner.game());
}

// A whole round played by the bot under the counter: the putts, the
// scorecards, each next hole's start and whatever else the bot's play
// brings (balls watched on the map). It looks at each card for a while
// before its key. Prints each hole's figures.
TEST(SteadyFrames, ABotRoundAllocatesNothingOnItsSteadyFrames) {
  HeadlessConfig config = realGameConfig("round");
  config.maxMs = 60 * 60 * 1000;
  HeadlessRunner runner(config);
  RoundBot bot(runner, RoundBot::Options{});
  std::function<void(HeadlessRunner&)> botFrame = runner.onFrame;
  // The bot's note of each cue it hears is its own bookkeeping, not the game's.
  std::function<void(const std::string&)> botCue = runner.headlessDevice().onCue;
  runner.headlessDevice().onCue = [&](const std::string& cue) {
    allocation_counter::Paused paused;
    botCue(cue);
  };
  struct HoleFigures {
    int steadyFrames = 0;
    int64_t steadyCalls = 0;
    int64_t settlingCalls = 0;
  };
  std::vector<HoleFigures> holes(Golf::kHoleCount + 1);  // the last: the title after the round
  size_t holesEnded = 0;
  bot.onHoleEnd = [&](const BotHole&) { ++holesEnded; };
  int cardFrames = 0;
  FrameCounter counter;
  runner.onFrame = [&](HeadlessRunner& r) {
    bool steady = counter.endFrame(r);
    HoleFigures& h = holes[std::min(holesEnded, holes.size() - 1)];
    if (steady) {
      ++h.steadyFrames;
      h.steadyCalls += counter.lastCalls;
    } else {
      h.settlingCalls += counter.lastCalls;
    }
    bool onCard = r.game().state == StateScorecard;
    cardFrames = onCard ? cardFrames + 1 : 0;
    if (!onCard || cardFrames > kCardFrames) botFrame(r);
    counter.beginFrame();
  };
  counter.beginFrame();
  int status = runner.run();
  allocation_counter::stop();
  ASSERT_EQ(status, 0) << runner.error();
  ASSERT_EQ(bot.error(), "");
  ASSERT_TRUE(bot.finished());
  ASSERT_EQ(bot.rounds().size(), 1u);
  ASSERT_EQ(bot.rounds()[0].holes.size(), static_cast<size_t>(Golf::kHoleCount));
  std::printf("allocations of a bot round, per hole (%d settling frames a screen):\n", kSettlingFrames);
  for (size_t i = 0; i < holes.size(); ++i) {
    std::printf("  %s %2zu: %5d steady frames, %lld allocations on them; %lld in settling frames\n",
                i < static_cast<size_t>(Golf::kHoleCount) ? "hole" : "after", i + 1, holes[i].steadyFrames,
                static_cast<long long>(holes[i].steadyCalls), static_cast<long long>(holes[i].settlingCalls));
  }
  std::map<int, int>& steady = counter.steadyFrames;
  std::printf("steady frames by screen:");
  for (const auto& [screen, frames] : steady) std::printf(" %d: %d", screen, frames);
  std::printf("\n");
  EXPECT_GE(steady[StateScorecard], Golf::kHoleCount * (kCardFrames - kSettlingFrames));
  EXPECT_GT(steady[ScreenPuttRolling], 100);
  EXPECT_GT(steady[StateBallInPlay], 100);
  EXPECT_GT(steady[StateAiming], 1000);
  EXPECT_TRUE(counter.offences.empty()) << counter.offences.size() << " steady frames allocated:\n"
                                        << counter.report();
  game_fixture::dismantleGame(runner.game());
}

}  // namespace
