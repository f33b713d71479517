// session_test.cpp -- the start-up every backend shares: what a replay or a recording decides, and the device installed for exactly the session's life.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "headless/headless_device.h"
#include "session/replay_file.h"
#include "session/replay_recorder.h"
#include "session/session.h"
#include "session/shell_options.h"
#include "support/scratch_folder.h"

namespace {

// Checks how a start-up plan is settled from the command line's files and what a session then does
// with it. Replays are written with the recorder and opened again through the session's files,
// while the session test records a start and loads it back from disk. In both directions the
// recorder is opened before the start is recorded, and finished before its failure flag or the
// file is looked at.
std::string freshFolder(const std::string& name) { return scratchFolder("session-" + name); }

// A replay file of an empty session that started with this record.
void writeReplay(const std::string& path, const ReplayStart& start) {
  ReplayRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path, &error)) << error;
  // The start record goes in first and the stop comes before the finish, so the file holds a whole
  // session without a single key.
  recorder.begin(start);
  recorder.stopped();
  recorder.finish();
  ASSERT_FALSE(recorder.failed());
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The iterators don't convert to bytes, so the braces pick the range constructor. A file that
  // can't be opened gives an empty vector, which can't pass for the five saved bytes expected
  // below.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SessionFiles, AReplayDecidesTheSizeTheDeviceKindAndASaveFolderOfItsOwn) {
  std::string folder = freshFolder("replay");
  ReplayStart start;
  start.gameWidth = 200;
  start.gameHeight = 300;
  start.pocketPC = true;
  start.version = TOLVANE_VERSION;
  start.hasSavedGame = true;
  start.savedGame = {1, 2, 3, 4, 5};
  writeReplay(folder + "session.rpl", start);

  ShellOptions options;
  options.replayPath = folder + "session.rpl";
  options.saveDir = folder + "player-saves";  // the player's own: never the replay's
  SessionFiles files(options);
  // A size other than the recorded 200 x 300, so the check below passes only if the replay
  // overrides the plan.
  files.plan.gameWidth = 480;
  files.plan.gameHeight = 640;
  std::string error;
  ASSERT_TRUE(files.openReplay(&error)) << error;
  ASSERT_TRUE(files.openRecording(&error)) << error;  // nothing to record

  EXPECT_EQ(files.plan.gameWidth, 200);
  EXPECT_EQ(files.plan.gameHeight, 300);
  EXPECT_TRUE(files.plan.pocketPC);
  EXPECT_EQ(files.plan.player, files.player());
  EXPECT_EQ(files.plan.recorder, nullptr);
  EXPECT_NE(files.plan.saveFolder, options.saveDir + "/");
  // The folder ends in a slash, so the name is appended directly. The recorded save must lie there
  // byte for byte before any session starts.
  EXPECT_EQ(fileBytes(files.plan.saveFolder + kSavedGameName), start.savedGame);
  EXPECT_FALSE(std::filesystem::exists(options.saveDir));
}

TEST(SessionFiles, FilesThatCannotBeOpenedAreRefusedWithTheirPath) {
  std::string folder = freshFolder("refused");
  std::ofstream(folder + "garbage.rpl") << "not a replay";
  struct Case {
    const char* what;
    std::string replay, record;
  };
  const Case cases[] = {
      {"a missing replay", folder + "missing.rpl", ""},
      {"a file that is no replay", folder + "garbage.rpl", ""},
      {"a recording in a folder that does not exist", "", folder + "no/such/folder/out.rpl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellOptions options;
    options.replayPath = c.replay;
    options.recordPath = c.record;
    SessionFiles files(options);
    std::string error;
    // A failed replay skips the recording. In the last case the replay path is empty, so opening
    // it has to succeed for the error to name the recording.
    bool opened = files.openReplay(&error) && files.openRecording(&error);
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find(c.replay.empty() ? c.record : c.replay), std::string::npos) << error;
    EXPECT_EQ(files.plan.player, nullptr);
    EXPECT_EQ(files.plan.recorder, nullptr);
  }
}

TEST(Session, InstallsTheDeviceForItsLifeAndRecordsThePlannedStart) {
  std::string folder = freshFolder("life");
  ReplayRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(folder + "out.rpl", &error)) << error;
  HeadlessDevice platform(false);
  SessionPlan plan;
  plan.gameWidth = 176;
  plan.gameHeight = 208;
  plan.programFolder = folder + "data";
  plan.saveFolder = folder + "saves";
  // The plan only points to the recorder, which is declared outside the session's scope and so is
  // still there to be finished after it.
  plan.recorder = &recorder;
  {
    Session session(platform, plan);
    // Recording, the game talks to the session device in front of the platform.
    EXPECT_NE(&device(), &platform);
    EXPECT_EQ(device().saveFolder(), folder + "saves/");
    EXPECT_EQ(platform.programFolder(), folder + "data/");
    EXPECT_EQ(session.game().getWidth(), 176);
    EXPECT_EQ(session.game().getHeight(), 208);
    EXPECT_EQ(session.game().state, StateTitle);
    // Kept for its address only: after the end it is compared, not used.
    Device* installed = &device();
    // Ending takes the device out at once, while the session object still exists.
    session.end();
    EXPECT_NE(&device(), installed);
  }
  recorder.finish();
  ASSERT_FALSE(recorder.failed());
  ReplayData data;
  ASSERT_EQ(loadReplay(folder + "out.rpl", &data), "");
  EXPECT_EQ(data.start.gameWidth, 176);
  EXPECT_EQ(data.start.gameHeight, 208);
  // The test puts no save in the folder, so the start record must not claim one.
  EXPECT_FALSE(data.start.hasSavedGame);

  // Neither recording, replaying nor keeping the rounds, the platform itself is the device.
  plan.recorder = nullptr;
  plan.keepRounds = false;
  {
    Session session(platform, plan);
    EXPECT_EQ(&device(), &platform);
  }
  EXPECT_NE(&device(), &platform);
}

}  // namespace
