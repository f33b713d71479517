// end_to_end_test.cpp -- the built tolvane program: exit statuses, headless screenshots, no display, a second instance.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "game/saved_game.h"
#include "support/png_read.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

using namespace program_run;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (binary().empty()) GTEST_SKIP() << "TOLVANE_BINARY is not set";
    saveDir = scratchPath("e2e-save/");
  }
  std::string saveDir;
};

TEST_F(EndToEnd, HeadlessScreenshotIsA240By320Gradient) {
  std::string png = scratchPath("e2e.png");
  std::string script = scratchPath("e2e-script.txt");
  std::remove(png.c_str());
  std::ofstream(script) << "# the title screen\n100 screenshot " << png << "\n200 quit\n";
  Outcome o = runTolvane({"--headless", "--script", script, "--save-dir", saveDir});
  ASSERT_EQ(o.status, 0) << o.err;
  RgbImage image;
  ASSERT_TRUE(readPng(png, &image));
  EXPECT_EQ(image.width, 240);
  EXPECT_EQ(image.height, 320);
  EXPECT_EQ(image.at(0, 0), 0x005995) << std::hex << image.at(0, 0);
  int32_t bottom = image.at(0, 319);
  EXPECT_NEAR((bottom >> 16) & 0xff, 0x33, 8) << std::hex << bottom;
  EXPECT_NEAR((bottom >> 8) & 0xff, 0x99, 8) << std::hex << bottom;
  EXPECT_NEAR(bottom & 0xff, 0xff, 8) << std::hex << bottom;
  std::remove(png.c_str());
}

TEST_F(EndToEnd, ScriptFromStandardInputWithTraceAndAGameSizeOfOne) {
  std::string png = scratchPath("e2e-small.png");
  Outcome o = runTolvane({"--headless", "--script", "-", "--trace", "--size", "176x220", "--save-dir", saveDir}, {},
                         "50 screenshot " + png + "\n60 quit\n");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.rfind("0 state 7 StateTitle\n", 0), 0u) << o.out;
  RgbImage image;
  ASSERT_TRUE(readPng(png, &image));
  EXPECT_EQ(image.width, 176);
  EXPECT_EQ(image.height, 220);
  std::remove(png.c_str());
}

TEST_F(EndToEnd, MaxMsEndsARunWithoutScript) {
  auto start = std::chrono::steady_clock::now();
  Outcome o = runTolvane({"--headless", "--max-ms", "60000", "--save-dir", saveDir});
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(o.status, 0) << o.err;
  // The game's waits are virtual: a minute of them takes less than a real
  // minute however loaded the machine is (it takes milliseconds), where
  // real sleeps would take the whole minute and more.
  EXPECT_LT(ms, 60000) << "a virtual minute took " << ms << " ms including start-up";
}

TEST_F(EndToEnd, AScriptWithoutQuitOrMaxMsEndsAFrameAfterItsLastEvent) {
  // Before, such a run never ended (30 s here, then killed): the last key
  // is taken, then the run ends with status 0.
  Outcome o = runTolvane({"--headless", "--script", "-", "--trace", "--save-dir", saveDir}, {}, "1500 press enter\n");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(" state 2 StateHoleStart\n"), std::string::npos) << "New game was taken\n" << o.out;
}

// The lie file's fields that say where the hole stands: hole, round,
// strokes, club, ball x and z; empty when there is no whole file.
std::vector<int32_t> lieOf(const std::string& saveDir) {
  std::ifstream in(saveDir + saved_game::kLieFileName, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() != static_cast<size_t>(saved_game::kLieBytes)) return {};
  auto field = [&b](int32_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
  };
  return {field(saved_game::kLieHoleField),    field(saved_game::kLieRoundField), field(saved_game::kLieStrokesField),
          field(saved_game::kLieClubField),    field(saved_game::kLieBallXField), field(saved_game::kLieBallZField)};
}

// New game, one drive from the first tee; by 20 s it lies at rest and the
// screenshot says so on disk.
TEST_F(EndToEnd, AHoleLeftByEachWayIsResumedFromTheSameLie) {
  struct Case {
    const char* how;
    const char* ending;  // the script after the shot
    int signal;          // sent once the ball is at rest; 0: the script ends the game
  };
  const Case cases[] = {{"Escape, Escape", "30000 press escape\n30100 press escape\n", 0},
                        {"the script's quit", "30000 quit\n", 0},
                        {"SIGTERM", "999999999 quit\n", SIGTERM},
                        {"SIGINT", "999999999 quit\n", SIGINT},
                        {"SIGHUP", "999999999 quit\n", SIGHUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::string save = scratchFolder(std::string("e2e-lie-") + std::to_string(&c - cases));
    std::string atRest = save + "at-rest.png";
    std::string script = "100 press enter\n3000 press enter\n3800 press enter\n20000 screenshot " + atRest + "\n" +
                         c.ending;
    std::string base = scratchPath("e2e-lie-run");
    pid_t pid = spawn({"--headless", "--script", "-", "--save-dir", save}, {}, script, base + ".out", base + ".err");
    if (c.signal) {
      for (int waited = 0; waited < 20000 && !std::filesystem::exists(atRest); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_TRUE(std::filesystem::exists(atRest)) << "the ball never came to rest";
      kill(pid, c.signal);
    }
    Outcome o = finish(pid, base + ".out", base + ".err");
    ASSERT_EQ(o.status, 0) << "an orderly end: " << o.err;
    if (c.signal) {
      EXPECT_NE(o.err.find("ended by signal"), std::string::npos) << o.err;
    }
    std::vector<int32_t> left = lieOf(save);
    ASSERT_EQ(left.size(), 6u) << "no lie file";
    EXPECT_EQ(left[0], 0) << "hole 1";
    EXPECT_EQ(left[2], 1) << "one stroke";
    // Resume, then leave again at once: the same hole, strokes, club and ball.
    // Recorded, it replays to the same frame: the recording holds the lie.
    std::string recording = save + "resume.tvr", played = save + "played.png", replayed = save + "replayed.png";
    Outcome again = runTolvane({"--headless", "--script", "-", "--save-dir", save, "--record", recording}, {},
                               "1500 text R\n4000 screenshot " + played + "\n5000 quit\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(lieOf(save), left);
    if (&c == cases) {
      Outcome replay = runTolvane({"--headless", "--replay", recording, "--script", "-"}, {},
                                  "4000 screenshot " + replayed + "\n");
      ASSERT_EQ(replay.status, 0) << replay.err;
      EXPECT_EQ(readAll(replayed), readAll(played)) << "the replay resumed the same lie";
    }
  }
}

TEST_F(EndToEnd, BadInputGivesOneLineAndStatusTwo) {
  std::string script = scratchPath("e2e-bad.txt");
  std::ofstream(script) << "100 key enter\n200 key Enter\n";
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--size", "12x12"},
      {"--scale"},
      {"--headless"},
      {"--headless", "--script", script},
      {"--headless", "--script", "/nonexistent/script.txt"},
  };
  for (const auto& args : cases) {
    Outcome o = runTolvane(args);
    EXPECT_EQ(o.status, 2) << ::testing::PrintToString(args) << ": " << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
  Outcome o = runTolvane({"--headless", "--script", script});
  EXPECT_NE(o.err.find("line 2: unknown key 'Enter'"), std::string::npos) << o.err;
}

TEST_F(EndToEnd, ARecordedRunReplaysToTheSameTraceAndScreenshot) {
  std::string dir = scratchFolder("e2e-replay");
  std::string replay = dir + "run.tvr";
  // New game, a turn and a look at the map.
  Outcome recorded = runTolvane({"--headless", "--script", "-", "--trace", "--save-dir", saveDir, "--record", replay}, {},
                                "3000 press enter\n4000 press left\n5000 press 7\n6000 screenshot " + dir +
                                    "recorded.png\n6100 quit\n");
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  Outcome replayed = runTolvane({"--headless", "--replay", replay, "--script", "-", "--trace"}, {},
                                "6000 screenshot " + dir + "replayed.png\n");
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.err, "");
  EXPECT_NE(recorded.out.find(" state 4 StateMapView\n"), std::string::npos) << "the map never opened:\n" << recorded.out;
  EXPECT_EQ(replayed.out, recorded.out);
  std::string a = readAll(dir + "recorded.png"), b = readAll(dir + "replayed.png");
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the replay's screenshot differs";
  // A picture asked for after the recording's end is never taken: the run says so.
  Outcome late = runTolvane({"--headless", "--replay", replay, "--script", "-"}, {},
                            "6000 screenshot " + dir + "in-time.png\n9000 screenshot " + dir + "too-late.png\n");
  EXPECT_EQ(late.status, 1) << late.err;
  EXPECT_NE(late.err.find("line 2: the replay ended at "), std::string::npos) << late.err;
  EXPECT_FALSE(readAll(dir + "in-time.png").empty());
  EXPECT_TRUE(readAll(dir + "too-late.png").empty());
}

TEST_F(EndToEnd, BadReplaysAndRecordingsGiveOneLineAndStatusTwo) {
  std::string dir = scratchFolder("e2e-bad-replay");
  std::ofstream(dir + "damaged.tvr") << "TLVREPLY\x01\x03garbage";
  std::ofstream(dir + "text.tvr") << "100 press enter\n";
  std::ofstream(dir + "input.txt") << "100 press enter\n";
  // A recording is never written through a planted link, nor into a pipe
  // nobody reads (whose open would wait for ever).
  std::ofstream(dir + "victim") << "PRECIOUS";
  unlink((dir + "link.tvr").c_str());
  ASSERT_EQ(symlink((dir + "victim").c_str(), (dir + "link.tvr").c_str()), 0);
  unlink((dir + "fifo.tvr").c_str());
  ASSERT_EQ(mkfifo((dir + "fifo.tvr").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--headless", "--replay", dir + "damaged.tvr"}, "damaged: chunk 0 at byte 9 fails its check"},
      {{"--headless", "--replay", dir + "text.tvr"}, "not a Tolvane replay file"},
      {{"--replay", dir + "missing.tvr"}, "missing.tvr: cannot be read"},
      {{"--headless", "--max-ms", "10", "--record", dir + "no/such/folder.tvr"}, "cannot write the replay file"},
      {{"--headless", "--max-ms", "10", "--record", dir + "link.tvr"}, "link.tvr is a symbolic link"},
      // Endless inputs: refused at the header, or once past a script's size.
      {{"--headless", "--replay", "/dev/zero"}, "/dev/zero: not a Tolvane replay file"},
      {{"--headless", "--script", "/dev/zero"}, "the script /dev/zero is longer than a script may be"},
      {{"--headless", "--max-ms", "10", "--record", dir + "fifo.tvr"}, "fifo.tvr is not a regular file"},
  };
  for (const Case& c : cases) {
    Outcome o = runTolvane(c.args);
    EXPECT_EQ(o.status, 2) << ::testing::PrintToString(c.args) << ": " << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
  EXPECT_EQ(program_run::readAll(dir + "victim"), "PRECIOUS");
  // A replay's input is the recording's.
  Outcome recorded = runTolvane({"--headless", "--max-ms", "100", "--record", dir + "short.tvr", "--save-dir", saveDir});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  Outcome o = runTolvane({"--headless", "--replay", dir + "short.tvr", "--script", dir + "input.txt"});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("line 1: a replay takes its input from the recording"), std::string::npos) << o.err;
}

TEST_F(EndToEnd, HelpAndVersion) {
  Outcome help = runTolvane({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  Outcome version = runTolvane({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tolvane ") + TOLVANE_VERSION + "\n");
}

TEST_F(EndToEnd, WithoutADisplayItSaysSoAndPointsToHeadless) {
  std::string runtime = ::testing::TempDir() + "tolvane-e2e-nodisplay-" + std::to_string(getpid());
  mkdir(runtime.c_str(), 0700);
  Outcome o = runTolvane({"--save-dir", saveDir},
                         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + runtime});
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.status, -1) << "it must exit, not crash";
  EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

TEST_F(EndToEnd, ASecondInstanceIsRefusedAndExitsZeroWhateverItsRuntimeFolder) {
  // The dummy video driver needs no display, so the first instance really runs.
  std::string runtime = ::testing::TempDir() + "tolvane-e2e-runtime-" + std::to_string(getpid());
  mkdir(runtime.c_str(), 0700);
  std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + runtime};
  std::string base = scratchPath("e2e-first");
  pid_t first = spawn({"--save-dir", saveDir}, env, "", base + ".out", base + ".err");
  // Wait until the first holds the lock.
  std::string lockPath = runtime + "/tolvane.lock";
  bool held = false;
  for (int i = 0; i < 200 && !held; i++) {
    int fd = open(lockPath.c_str(), O_RDWR);
    if (fd >= 0) {
      held = flock(fd, LOCK_EX | LOCK_NB) != 0;
      if (!held) flock(fd, LOCK_UN);
      close(fd);
    }
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(held) << "the first instance never took the lock: " << readAll(base + ".err");
  Outcome second = runTolvane({"--save-dir", saveDir}, env);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err, "tolvane: already running\n");
  // The first is still running: end it (SIGTERM ends it as a closed window does) and see it exit cleanly.
  int status = 0;
  EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first instance ended early: " << readAll(base + ".err");
  // A second game with a runtime folder of its own, on the same save folder:
  // the save folder's lock refuses it too (before, both ran and the last
  // writer's round won).
  std::string otherRuntime = runtime + "-other";
  mkdir(otherRuntime.c_str(), 0700);
  std::vector<std::string> otherEnv = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + otherRuntime};
  Outcome beside = runTolvane({"--save-dir", saveDir}, otherEnv);
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(beside.err, "tolvane: already running\n") << "another runtime folder, the same save folder";
  kill(first, SIGTERM);
  Outcome firstOutcome = finish(first, base + ".out", base + ".err");
  EXPECT_EQ(firstOutcome.status, 0) << firstOutcome.err;
}

}  // namespace
