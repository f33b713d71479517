// round_session_test.cpp -- whole 18-hole rounds of the built course played by the round bot, with the male and the female golfer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bot/round_bot.h"
#include "game/course_tables.h"
#include "game/round_history.h"
#include "game/saved_game.h"
#include "support/scratch_folder.h"

namespace {

constexpr int32_t kMostStrokesAHole = 12;
constexpr int32_t kRoundAllowance = 36;  // the round stays within par + 36
// Above par + 4 a hole is too hard for a sensible player: its course source wants mending.
constexpr int32_t kHoleAllowance = 4;

// The saved game's six bytes; empty when the file cannot be read.
std::vector<unsigned char> savedBytes(const std::string& folder) {
  std::vector<unsigned char> bytes;
  std::FILE* f = std::fopen((folder + "tolvane").c_str(), "rb");
  if (!f) return bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return bytes;
}

// The round's statistics as the bot's own shot log gives them: where each
// swing was played from and the stroke the HUD named, and the card's strokes.
RoundStats statsFromShots(const BotRound& round) {
  constexpr int32_t kFairwayKind = 2, kGreenKind = 4;
  RoundStats s;
  for (const BotHole& h : round.holes) {
    s.holesPlayed += 1;
    s.penalties += h.strokes - static_cast<int32_t>(h.shotLog.size());
    bool regulation = h.strokes <= h.par - 2;
    for (const BotShot& shot : h.shotLog) {
      if (shot.surface != kGreenKind) continue;
      s.putts += 1;
      regulation = regulation || shot.stroke - 1 <= h.par - 2;
    }
    s.greensInRegulation += regulation ? 1 : 0;
    if (h.par < 4) continue;
    s.fairwayChances += 1;
    // The second swing from where the drive rested, with no penalty between.
    bool rested = h.shotLog.size() >= 2 && h.shotLog[1].stroke == 2;
    if (h.strokes == 1 || (rested && h.shotLog[1].surface == kFairwayKind)) s.fairwaysHit += 1;
    if (rested) {
      double yards = std::hypot(double(h.shotLog[1].x) - h.shotLog[0].x, double(h.shotLog[1].z) - h.shotLog[0].z) /
                     kWorldUnitsPerYard;
      s.longestDrive = std::max(s.longestDrive, static_cast<int32_t>(yards));
    }
  }
  return s;
}

struct Golfer {
  const char* name;
  bool female;
};

class RoundSession : public ::testing::TestWithParam<Golfer> {};

TEST_P(RoundSession, TheBotPlaysEighteenHolesToGameOverAndTheTitle) {
  const Golfer golfer = GetParam();
  HeadlessConfig config;
  config.programFolder = std::string(TOLVANE_DATA_DIR) + "/";  // the built course, art, fonts and sounds
  config.saveFolder = scratchFolder(std::string("round-session-") + golfer.name);
  config.maxMs = 60 * 60 * 1000;  // an hour of game time: far more than a round takes
  const std::string saveFolder = config.saveFolder;
  const std::string shots = ::testing::TempDir() + "tolvane-round-" + golfer.name + "-";
  HeadlessRunner runner(std::move(config));
  RoundBot::Options options;
  options.female = golfer.female;
  RoundBot bot(runner, options);
  bool cardSeen = false;
  bot.onRoundCard = [&] {
    cardSeen = true;
    // The whole round's card as the player sees it, beside the test to look at.
    runner.screenshot(shots + "round-card.png");
  };

  int32_t roundSoFar = 0, parSoFar = 0, holesEnded = 0;
  bot.onHoleEnd = [&](const BotHole& h) {
    SCOPED_TRACE("hole " + std::to_string(h.hole));
    EXPECT_EQ(h.hole, holesEnded + 1) << "the holes come in order";
    ++holesEnded;
    roundSoFar += h.strokes;
    parSoFar += h.par;
    EXPECT_GE(h.strokes, h.shots) << "every shot is a stroke, and penalties add to them";
    EXPECT_LE(h.strokes, kMostStrokesAHole) << h.log;
    EXPECT_LE(h.strokes, h.par + kHoleAllowance) << "too hard for a sensible player: mend its course source\n"
                                                  << h.log;
    int32_t over = roundSoFar - parSoFar;
    EXPECT_EQ(h.round, std::string("Round: ") + (over < 0 ? "-" : "+") + std::to_string(over < 0 ? -over : over));
    EXPECT_EQ(h.title == "Game Over", h.hole == Golf::kHoleCount) << h.title;
    // The last card as the player sees it, written beside the test to look at.
    if (h.hole == Golf::kHoleCount) runner.screenshot(shots + "game-over.png");
    // The saved game already points at the next hole, with the round's strokes; after the last, a new round.
    std::vector<unsigned char> saved = savedBytes(saveFolder);
    ASSERT_EQ(saved.size(), static_cast<size_t>(saved_game::kBytes));
    int32_t nextHole = h.hole == Golf::kHoleCount ? 0 : h.hole;
    int32_t strokes = h.hole == Golf::kHoleCount ? 0 : roundSoFar;
    auto word = [&saved](int32_t at) { return saved[at] | saved[at + 1] << 8; };
    EXPECT_EQ(word(saved_game::kHoleWord), nextHole);
    EXPECT_EQ(word(saved_game::kRoundWord), strokes);
    EXPECT_EQ(word(saved_game::kFlagsWord), golfer.female ? saved_game::kFlagFemale : 0) << "sound on, and the golfer";
    ASSERT_GE(h.cues.size(), 3u);
    std::vector<std::string> last(h.cues.end() - 3, h.cues.end());
    EXPECT_EQ(last, (std::vector<std::string>{"hit", "incup", "music"}));
  };

  ASSERT_EQ(runner.run(), 0) << runner.error();
  ASSERT_EQ(bot.error(), "");
  ASSERT_TRUE(bot.finished()) << "stopped in state " << runner.game().state;
  ASSERT_EQ(bot.rounds().size(), 1u);
  const BotRound& round = bot.rounds()[0];
  std::printf("the bot's round with the %s golfer (%.1f s of game time):\n%s", golfer.name,
              static_cast<double>(runner.nowMs()) / 1000.0, formatRound(round).c_str());
  ASSERT_EQ(round.holes.size(), static_cast<size_t>(Golf::kHoleCount));
  EXPECT_EQ(round.par(), 72);
  EXPECT_LE(round.strokes(), round.par() + kRoundAllowance);
  EXPECT_TRUE(round.backAtTitle) << "after Game Over the title comes back, then the menu";
  EXPECT_TRUE(cardSeen) << "the whole round's card came between the last scorecard and the title";

  // The round as the game kept it: its card, and its statistics as the
  // bot's shots give them; in the history file too.
  std::vector<unsigned char> file;
  {
    std::FILE* f = std::fopen((saveFolder + "tolvane-history").c_str(), "rb");
    ASSERT_TRUE(f) << "the history file was written";
    for (int c; (c = std::fgetc(f)) != EOF;) file.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
  }
  RoundHistory kept;
  const char* why = "";
  ASSERT_TRUE(kept.decode(file.data(), static_cast<int32_t>(file.size()), &why)) << why;
  ASSERT_EQ(kept.roundCount, 1);
  const RoundRecord& played = kept.rounds[0];
  EXPECT_TRUE(played.complete());
  for (size_t i = 0; i < round.holes.size(); ++i) EXPECT_EQ(played.holes[i].strokes, round.holes[i].strokes);
  EXPECT_EQ(kept.bestRound.strokes, round.strokes()) << "the first round is the best so far";
  RoundStats game = played.stats(), bots = statsFromShots(round);
  std::printf("fairways %d/%d, greens %d, putts %d, penalties %d, longest drive %d\n", game.fairwaysHit,
              game.fairwayChances, game.greensInRegulation, game.putts, game.penalties, game.longestDrive);
  EXPECT_EQ(game.fairwayChances, 12);
  EXPECT_EQ(game.fairwaysHit, bots.fairwaysHit);
  EXPECT_EQ(game.greensInRegulation, bots.greensInRegulation);
  EXPECT_EQ(game.putts, bots.putts);
  EXPECT_EQ(game.penalties, bots.penalties);
  EXPECT_NEAR(game.longestDrive, bots.longestDrive, 1) << "whole yards, the game's square root against the bot's";
  EXPECT_GT(game.longestDrive, 150);
  EXPECT_TRUE(runner.screenshot(shots + "title.png")) << runner.error();
  Golf& g = runner.game();
  EXPECT_EQ(g.state, StateMenu);
  EXPECT_EQ(g.golferBaseFrame, golfer.female ? Golf::kFemaleBaseFrame : Golf::kMaleBaseFrame);
  if (!HasFailure()) std::filesystem::remove_all(saveFolder);
}

INSTANTIATE_TEST_SUITE_P(Golfers, RoundSession,
                         ::testing::Values(Golfer{"male", false}, Golfer{"female", true}),
                         [](const ::testing::TestParamInfo<Golfer>& info) { return std::string(info.param.name); });

}  // namespace
