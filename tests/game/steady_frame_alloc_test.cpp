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
#include "session_steps.h"
#include "shell/headless_runner.h"
#include "support/allocation_counter.h"
#include "support/scratch_folder.h"

namespace {

using session_steps::aimingShown;
using session_steps::atOnce;
using session_steps::counted;
using session_steps::repeatUntil;
using session_steps::StepList;
using session_steps::typeAtMenu;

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
  FrameCounter counter;
  bool flew = false;
  int clubAtSwing = -1;
  // The session's course, in order; each step is told how many frames it
  // has been tried.
  StepList steps({
      atOnce(counted([](HeadlessRunner& r, int frame) {
        Golf& g = r.game();
        if (g.state != StateMenu || !g.gameMenu->hasParent() || frame <= kMenuFrames) return false;
        r.type("H");
        return true;
      })),
      // The help: a page down and back up among the frames of reading.
      atOnce(counted([](HeadlessRunner& r, int frame) {
        if (frame == 20) r.type("8");
        if (frame == 40) r.type("2");
        if (frame != kPanelFrames) return false;
        r.type("9");  // any other key closes it
        return true;
      })),
      // The about panel.
      atOnce(counted([](HeadlessRunner& r, int frame) {
        if (frame == 10) r.type("A");
        if (frame != 10 + kPanelFrames) return false;
        r.type("9");
        return true;
      })),
      // Back on the menu, a new game.
      atOnce(counted([](HeadlessRunner& r, int frame) {
        Golf& g = r.game();
        if (g.state != StateMenu || !g.gameMenu->hasParent() || frame <= 10) return false;
        r.type("N");
        return true;
      })),
      atOnce([](HeadlessRunner& r) { return aimingShown(r.game()); }),
      // Aiming: turning, raising and lowering the view among the frames of
      // waiting; the club list opened, one club down, that one taken.
      atOnce(counted([&](HeadlessRunner& r, int frame) {
        if (frame == 60) r.press(kKeyLeft);
        if (frame == 61) r.release(kKeyLeft);
        if (frame == 120) r.type("6");
        if (frame == 180) r.type("2");
        if (frame == 240) r.type("8");
        if (frame == 250) r.type("1");
        if (frame == 260) {
          r.press(kKeyDown);
          r.release(kKeyDown);
        }
        if (frame == 270) {
          r.press(kKeyAction);
          r.release(kKeyAction);
        }
        if (frame != kAimingFrames) return false;
        clubAtSwing = r.game().clubIndex;
        r.type("5");
        return true;
      })),
      atOnce([](HeadlessRunner& r) {
        Golf& g = r.game();
        if (g.state != StateSwingPower || g.swingPower < 0x320000) return false;
        r.type("5");
        return true;
      }),
      // The swing and the flight, to the next aim.
      atOnce([&](HeadlessRunner& r) {
        Golf& g = r.game();
        if (g.state == StateBallInPlay) flew = true;
        return flew && aimingShown(g);
      }),
      atOnce(counted([](HeadlessRunner& r, int frame) {
        if (frame != 30) return false;
        r.type("7");
        return true;
      })),
      // The map: panning about, a step each way, then back.
      atOnce(counted([](HeadlessRunner& r, int frame) {
        if (frame % 20 == 10) r.type(frame % 40 == 10 ? "4" : "6");
        if (frame == 15) r.type("2");
        if (frame == 55) r.type("8");
        if (frame != kMapFrames) return false;
        r.type("9");
        return true;
      })),
      atOnce(counted([](HeadlessRunner& r, int frame) {
        if (r.game().state != StateAiming || frame <= 30) return false;
        r.type("5");
        return true;
      })),
      atOnce([](HeadlessRunner& r) {
        Golf& g = r.game();
        if (g.state != StateSwingPower || g.swingPower < 0x200000) return false;
        r.type("5");
        return true;
      }),
      // A key while the ball flies: the map watches it to rest.
      atOnce([](HeadlessRunner& r) {
        if (r.game().state != StateBallInPlay) return false;
        r.type("7");
        return true;
      }),
      atOnce([](HeadlessRunner& r) { return aimingShown(r.game()); }),
  });
  runner.onFrame = [&](HeadlessRunner& r) {
    counter.endFrame(r);
    if (steps.frame(r)) r.stop();
    counter.beginFrame();
  };
  counter.beginFrame();
  int status = runner.run();
  allocation_counter::stop();
  ASSERT_EQ(status, 0) << runner.error();
  ASSERT_EQ(steps.next(), steps.size()) << "stopped before step " << steps.next() << " in state "
                                         << runner.game().state;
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
  FrameCounter counter;
  bool dropped = false;
  auto turned = [](Golf& g) {
    return session_keys::turnKeys(g, session_keys::angleTo(g, kPondX << 15, kPondZ << 15)).empty();
  };
  StepList steps({
      atOnce(typeAtMenu("R")),
      // Turned to the pond, the nine iron from the list, then the swing.
      atOnce(repeatUntil([&](HeadlessRunner& r) { return aimingShown(r.game()) && turned(r.game()) &&
                                                         r.game().clubIndex == 8; },
                         {atOnce([&](HeadlessRunner& r) {
                            Golf& g = r.game();
                            if (!aimingShown(g)) return false;
                            if (!turned(g)) {
                              r.type(session_keys::turnKeys(g, session_keys::angleTo(g, kPondX << 15, kPondZ << 15)));
                              return false;
                            }
                            r.type("1");
                            return true;
                          }),
                          atOnce([](HeadlessRunner& r) {
                            if (!r.game().clubList->hasParent()) return false;
                            r.type("9");  // the nine iron
                            return true;
                          })},
                         0)),
      atOnce([](HeadlessRunner& r) {
        r.type("5");
        return true;
      }),
      // Stopped a step short of full: no slice.
      atOnce([](HeadlessRunner& r) {
        Golf& g = r.game();
        if (g.state != StateSwingPower || g.swingPower < 0x640000 - 0x20000) return false;
        r.type("5");
        return true;
      }),
      atOnce([&](HeadlessRunner& r) {
        Golf& g = r.game();
        if (g.state == StateWaterDrop) dropped = true;
        return dropped && aimingShown(g);
      }),
  });
  runner.onFrame = [&](HeadlessRunner& r) {
    counter.endFrame(r);
    if (steps.frame(r)) r.stop();
    counter.beginFrame();
  };
  counter.beginFrame();
  int status = runner.run();
  allocation_counter::stop();
  ASSERT_EQ(status, 0) << runner.error();
  ASSERT_EQ(steps.next(), steps.size()) << "stopped before step " << steps.next() << " in state "
                                         << runner.game().state;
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
