// round_recorder_test.cpp -- the file a finished round leaves: a replay ending on the stop take, named after the round, and only the newest rounds' kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/golf.h"
#include "game/round_replays.h"
#include "runtime/keys.h"
#include "session/replay_file.h"
#include "session/round_recorder.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string nameOf(const RoundRecord& round) {
  char name[kRoundReplayNameBytes];
  roundReplayName(round, name);
  return name;
}

std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(RoundRecorder, AFinishedRoundIsAReplayToItsStopAndOnlyTheNewestRoundsKeepTheirs) {
  std::string folder = scratchFolder("round-recorder");
  Ref<Golf> game = make<Golf>();
  // 22 rounds kept, each a stroke apart on the first hole; every one had a
  // replay, and two files lie there that are not the game's round replays.
  HoleScore score;
  for (int32_t r = 0; r < 22; ++r) {
    score.strokes = 3 + r;
    game->history.finishHole(0, 0, score, 20000 + r);
    game->history.finishRound(20000 + r);
  }
  ASSERT_EQ(game->history.roundCount, 22);
  ASSERT_NE(nameOf(game->history.rounds[0]), nameOf(game->history.rounds[1]));
  for (int32_t r = 0; r < 22; ++r) std::ofstream(folder + nameOf(game->history.rounds[r])) << "old";
  for (const char* other : {"tolvane-round-notours", "tolvane"}) std::ofstream(folder + other) << "x";

  ReplayStart start;
  start.gameWidth = 240;
  start.gameHeight = 320;
  start.version = "test";
  start.day = 20021;
  RoundRecorder rounds(InputSource::live(), start, folder);
  rounds.watch(game.get());
  game->keyPressed(kKeyAction);
  EXPECT_EQ(rounds.nextKey(*game), kKeyAction);
  EXPECT_EQ(rounds.nextKey(*game), kKeyNone);
  rounds.frameSized(0, 0);
  EXPECT_TRUE(rounds.isRunning(*game));
  EXPECT_TRUE(rounds.isRunning(*game));
  EXPECT_TRUE(rounds.lastWritten().empty()) << "no round ended yet";

  game->roundsEnded = 1;
  EXPECT_TRUE(rounds.isRunning(*game)) << "the live game plays on";
  EXPECT_EQ(rounds.lastWritten(), folder + nameOf(game->history.rounds[0]));

  std::set<std::string> expected = {"tolvane-round-notours", "tolvane"};
  for (int32_t r = 0; r < kRoundReplaysKept; ++r) expected.insert(nameOf(game->history.rounds[r]));
  EXPECT_EQ(filesIn(folder), expected) << "the two oldest rounds' replays went";

  // The file: the start record, the takes, and the stop where the game was
  // found running twice since the last take.
  ReplayData data;
  ASSERT_EQ(loadReplay(rounds.lastWritten(), &data), "");
  EXPECT_EQ(data.start.day, 20021);
  EXPECT_EQ(data.start.gameWidth, 240);
  EXPECT_TRUE(data.stopped);
  EXPECT_FALSE(data.cutOff);
  EXPECT_EQ(data.takeCount, 4);
  EXPECT_EQ(data.frameCount, 1);
  TakeDecoder decoder;
  size_t pos = 0;
  Take take;
  std::string error;
  for (TakeKind kind : {TakeKind::Key, TakeKind::Key, TakeKind::Size, TakeKind::Stop}) {
    ASSERT_TRUE(decoder.decode(data.takes.data(), data.takes.size(), &pos, &take, &error)) << error;
    EXPECT_EQ(take.kind, kind);
  }
  EXPECT_EQ(take.value, 2);
  game->releaseScene();
}

}  // namespace
