// hole_session_test.cpp -- hole 1 of the built course played to the cup on the headless runner, as a player would, to the scorecard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/course_tables.h"
#include "game_fixture.h"
#include "shell/headless_runner.h"
#include "shell/key_mapping.h"

namespace {

using game_fixture::shown;

constexpr int32_t kFullPower = 0x640000;
constexpr int32_t kAimStep = 128;
// The key queue holds nine codes: turn by at most this many steps a frame.
constexpr int kTurnsPerFrame = 8;

// The real course files beside the built data, in a folder of the test's own.
HeadlessConfig realCourseConfig(const std::string& name) {
  HeadlessConfig config;
  config.programFolder = game_fixture::dataFolder("hole-session-" + name, false);
  for (const char* group : {"holes_1-3", "music", "swing", "hit", "water", "incup"}) {
    std::filesystem::copy_file(std::filesystem::path(TOLVANE_DATA_DIR) / group,
                               std::filesystem::path(config.programFolder) / group);
  }
  config.saveFolder = ::testing::TempDir() + "tolvane-hole-session-save-" + name + "/";
  std::filesystem::remove_all(config.saveFolder);
  std::filesystem::create_directories(config.saveFolder);
  config.maxMs = 20 * 60 * 1000;
  return config;
}

// The angle from the ball to the pin, as the launch reads aimAngle: 0 up the map, a quarter turn to the right.
int32_t angleToPin(Golf& g) {
  double dx = (g.pinSprite->getWorldX() - g.ballSprite->getWorldX()) / 32768.0;
  double dz = (g.pinSprite->getWorldZ() - g.ballSprite->getWorldZ()) / 32768.0;
  return static_cast<int32_t>(std::lround(std::atan2(dx, -dz) / (2 * M_PI) * 32768)) & 0x7FFF;
}

// The power a player learns for each club: full for the long clubs, the
// wedge in proportion to the 67 yards it runs at full power, the putter
// about 3.3 a yard up to 15 yards (the course notes' measurements).
int32_t powerFor(int32_t club, double yards) {
  double power;
  if (club < Golf::kPitchingWedge) {
    power = 200;
  } else if (club == Golf::kPitchingWedge) {
    power = 200 * yards / 67.0;
  } else {
    power = yards <= 15 ? 50 * (yards + 0.5) / 15.0 : 150 * yards / 22.5;
  }
  if (power < 2) power = 2;
  if (power > 200) power = 200;
  return static_cast<int32_t>(power) << 15;
}

struct GameSize {
  int width, height;
};

class HoleSession : public ::testing::TestWithParam<GameSize> {};

TEST_P(HoleSession, HoleOnePlayedToTheCupEndsOnTheScorecard) {
  const GameSize size = GetParam();
  const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
  HeadlessConfig config = realCourseConfig("hole-1-" + name);
  config.gameWidth = size.width;
  config.gameHeight = size.height;
  HeadlessRunner runner(std::move(config));
  std::vector<std::string> cues;
  runner.headlessDevice().onCue = [&](const std::string& cue) { cues.push_back(cue); };
  enum Phase { WaitMenu, WaitAim, Turn, WaitMeter, WaitShot, Card, Done } phase = WaitMenu;
  int32_t targetPower = 0;
  int shots = 0;
  std::string log;
  runner.onFrame = [&](HeadlessRunner& r) {
    Golf& g = r.game();
    switch (phase) {
      case WaitMenu:
        if (g.gameMenu && g.gameMenu->hasParent()) {
          r.type("N");
          phase = WaitAim;
        }
        break;
      case WaitAim:
      case Turn:
        if (g.state == StateScorecard) {
          phase = Card;
        } else if (g.state == StateAiming && g.aimHelp->hasParent()) {
          // Square up to the pin, a step of the aim at a time.
          int32_t off = (angleToPin(g) - g.aimAngle) & 0x7FFF;
          if (off > 0x4000) off -= 0x8000;
          // Within half a step is as close as the steps get.
          int steps = (std::abs(off) + kAimStep / 2 - 1) / kAimStep * (off < 0 ? -1 : 1);
          if (steps != 0) {
            int n = steps > 0 ? std::min(steps, kTurnsPerFrame) : std::min(-steps, kTurnsPerFrame);
            r.type(std::string(n, steps > 0 ? '6' : '4'));
            phase = Turn;
            break;
          }
          double yards = std::hypot(g.pinSprite->getWorldX() - g.ballSprite->getWorldX(),
                                    g.pinSprite->getWorldZ() - g.ballSprite->getWorldZ()) / 32766.0;
          targetPower = powerFor(g.clubIndex, yards);
          char line[64];
          std::snprintf(line, sizeof line, "shot %d: %s from %.1f yards\n", shots + 1, shown(*g.hudClub).c_str(),
                        yards);
          log += line;
          r.type("5");
          phase = WaitMeter;
        }
        break;
      case WaitMeter:
        // A long club is stopped a step short of full, so the meter gives no slice.
        if (g.state == StateSwingPower && g.swingPower >= std::min(targetPower, kFullPower - 0x10000)) {
          r.type("5");
          ++shots;
          phase = WaitShot;
        }
        break;
      case WaitShot:
        if (g.state == StateScorecard) {
          phase = Card;
        } else if (g.state == StateAiming && g.strokes >= shots) {
          phase = WaitAim;
        }
        break;
      case Card:
        // The card as the player sees it, written beside the test to look at.
        r.screenshot(::testing::TempDir() + "tolvane-scorecard-" + name + ".png");
        phase = Done;
        r.stop();
        break;
      case Done:
        break;
    }
  };
  ASSERT_EQ(runner.run(), 0) << runner.error();
  Golf& g = runner.game();
  ASSERT_EQ(phase, Done) << "stopped in state " << g.state << " after " << shots << " shots\n" << log;
  int32_t strokes = g.strokes;  // the shots and any penalty strokes
  std::printf("hole 1 at %s in %d strokes (%d shots):\n%s", name.c_str(), strokes, shots, log.c_str());
  EXPECT_TRUE(g.scorecard->hasParent());
  EXPECT_EQ(g.holeIndex, 1) << "the game goes on at hole 2";
  int32_t over = strokes - 4;
  std::string hole = "Hole 1: " + std::string(over < 0 ? "-" : "+") + std::to_string(over < 0 ? -over : over);
  EXPECT_EQ(shown(*g.cardHole), hole);
  EXPECT_EQ(shown(*g.cardStrokes), "Strokes: " + std::to_string(strokes));
  EXPECT_EQ(shown(*g.cardRound), "Round: " + hole.substr(8));
  EXPECT_EQ(shown(*g.cardScore), "Score: " + std::to_string(strokes));
  ASSERT_GE(cues.size(), 3u);
  EXPECT_EQ(cues[cues.size() - 3], "hit");
  EXPECT_EQ(cues[cues.size() - 2], "incup");
  EXPECT_EQ(cues[cues.size() - 1], "music");
  EXPECT_FALSE(g.ballSprite->hasParent()) << "the holed ball is off the course";
  EXPECT_FALSE(g.mapBall->hasParent());
  game_fixture::dismantleGame(g);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HoleSession, ::testing::Values(GameSize{240, 320}, GameSize{480, 640}),
                         [](const ::testing::TestParamInfo<GameSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
