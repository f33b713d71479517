// round_replay_session_test.cpp -- a round the bot plays is kept as a replay in the save folder, which plays back to the round's last frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/frame_hash.h"
#include "bot/round_bot.h"
#include "game/round_replays.h"
#include "session/headless_script.h"
#include "session/replay_player.h"
#include "session/round_playback.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> roundReplays(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name.rfind(kRoundReplayPrefix, 0) == 0) names.push_back(name);
  }
  return names;
}

// A round the bot plays from "New game" in a save folder of its own, with
// the hash of every frame and of the round's card as the bot saw it.
struct KeptRound {
  std::string saves;
  std::vector<uint64_t> played;
  uint64_t card = 0;
  int64_t roundMs = 0;     // the session's virtual time when the round ended
  std::string replayName;  // the one round replay in the folder
};

void playARound(const char* folderName, KeptRound* kept) {
  HeadlessConfig config;
  config.programFolder = std::string(TOLVANE_DATA_DIR) + "/";
  config.saveFolder = scratchFolder(folderName);
  config.maxMs = 60 * 60 * 1000;
  kept->saves = config.saveFolder;
  HeadlessRunner runner(std::move(config));
  // A glance at each lie is enough for the bot and keeps the round (and so
  // every replay of it below) short.
  RoundBot::Options quick;
  quick.lookMs = 100;
  RoundBot bot(runner, quick);
  std::function<void(HeadlessRunner&)> botFrame = runner.onFrame;
  runner.onFrame = [&](HeadlessRunner& r) {
    kept->played.push_back(frameHash(r.game()));
    botFrame(r);
  };
  bot.onRoundCard = [&] { kept->card = frameHash(runner.game()); };
  bot.onRoundEnd = [&](int32_t) {
    kept->roundMs = runner.nowMs();
    runner.stop();
  };
  ASSERT_EQ(runner.run(), 0) << runner.error();
  ASSERT_EQ(bot.error(), "");
  ASSERT_EQ(runner.game().roundsEnded, 1);

  // One file, named after the round the history keeps.
  char name[kRoundReplayNameBytes];
  roundReplayName(runner.game().history.rounds[0], name);
  ASSERT_EQ(roundReplays(kept->saves), std::vector<std::string>{name});
  kept->replayName = name;
}

TEST(RoundReplay, ARoundKeptAsAReplayPlaysBackToTheRoundsLastFrame) {
  KeptRound kept;
  ASSERT_NO_FATAL_FAILURE(playARound("round-replay", &kept));

  std::string error;
  std::unique_ptr<ReplayPlayer> player = openReplay(kept.saves + kept.replayName, &error);
  ASSERT_TRUE(player) << error;
  ReplaySaveFolder replaySaves;
  ASSERT_TRUE(replaySaves.make(player->start(), &error)) << error;
  HeadlessConfig again;
  again.programFolder = std::string(TOLVANE_DATA_DIR) + "/";
  again.saveFolder = replaySaves.path();
  again.gameWidth = player->start().gameWidth;
  again.gameHeight = player->start().gameHeight;
  again.player = player.get();
  std::vector<uint64_t> replayed;
  HeadlessRunner replay(std::move(again));
  replay.onFrame = [&](HeadlessRunner& r) { replayed.push_back(frameHash(r.game())); };
  EXPECT_EQ(replay.run(), 0) << replay.error();
  EXPECT_EQ(player->error(), "");
  EXPECT_TRUE(player->finished()) << "the replay ends on its stop take";
  EXPECT_EQ(replay.game().roundsEnded, 1);

  // Frame for frame the round as it was played, ending on its last frame (the round's card).
  ASSERT_FALSE(replayed.empty());
  ASSERT_LE(replayed.size(), kept.played.size());
  for (size_t i = 0; i < replayed.size(); ++i) ASSERT_EQ(replayed[i], kept.played[i]) << "frame " << i;
  EXPECT_EQ(frameHash(replay.game()), kept.card);
  EXPECT_EQ(replay.game().state, StateTitle);
  // A replay keeps no rounds of its own.
  EXPECT_TRUE(roundReplays(replaySaves.path()).empty());
}

// From the Records screen (the menu's C), the newest round chosen with
// right and played with the action key: at its own pace, and with the fast
// keys and the skip, it stops on the round's card, which stays.
TEST(RoundReplay, TheRecordsScreenWatchesAKeptRoundToItsCard) {
  KeptRound kept;
  ASSERT_NO_FATAL_FAILURE(playARound("round-watch", &kept));
  const int64_t roundMs = kept.roundMs;
  struct Watch {
    const char* keys;
    int64_t doneMs;  // by then the replay is over
  };
  const Watch watches[] = {
      {"", 4000 + roundMs + 5000},
      {"4100 text 2\n4200 text 8\n4300 press right\n4400 press right\n4500 text 0\n", 4500 + roundMs / 2 + 5000},
  };
  for (const Watch& w : watches) {
    SCOPED_TRACE(w.keys);
    HeadlessConfig watching;
    watching.programFolder = std::string(TOLVANE_DATA_DIR) + "/";
    watching.saveFolder = kept.saves;
    std::string script = std::string("3000 text C\n3500 press right\n4000 press enter\n") + w.keys +
                         std::to_string(w.doneMs) + " quit\n";
    ParsedScript parsed = parseScript(script);
    ASSERT_EQ(parsed.error, "");
    watching.script = parsed.events;
    HeadlessRunner live(std::move(watching));
    EXPECT_EQ(live.run(), 0) << live.error();
    EXPECT_EQ(frameHash(live.game()), kept.card) << "the round's card, on the screen";
    EXPECT_EQ(live.game().roundsEnded, 0) << "watching plays no round of the game's own";
  }
}

TEST(RoundReplay, TheSpeedKeys) {
  struct Case {
    int code, speedBefore, speedAfter;
  };
  const Case cases[] = {{'1', 8, 1}, {'2', 1, 2}, {'8', 2, 8}, {'0', 2, 0}, {'5', 8, 8}, {kKeyAction, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(watchSpeedForKey(c.code, c.speedBefore), c.speedAfter) << c.code;
}

}  // namespace
