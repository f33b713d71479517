// headless_runner_test.cpp -- the real game run headless: virtual time, scripted and injected input, screenshots, the trace.
#include "headless/headless_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "game/game_fixture.h"
#include "support/png_read.h"
#include "runtime/keys.h"
#include "support/scratch_folder.h"

namespace {

// From top to bottom red goes from 0 to 0x33 and blue from 0x95 to 0xff. Both rise, and the
// row-by-row comparison in the title test depends on that.
constexpr int32_t kGradientTop = 0x005995;
constexpr int32_t kGradientBottom = 0x3399ff;

// A script that does not parse is reported here as a test failure, but the config is still
// returned and the test goes on with whatever events were parsed. The save folder is a scratch
// one, so a run does not read or write a player's own saved game.
HeadlessConfig configWith(const std::string& script) {
  HeadlessConfig config;
  ParsedScript parsed = parseScript(script);
  EXPECT_EQ(parsed.error, "");
  config.script = parsed.events;
  config.saveFolder = scratchPath("headless-runner-save/");
  return config;
}

TEST(HeadlessRunner, ScreenshotShowsTheTitleGradient) {
  std::string path = scratchPath("headless-title.png");
  // A picture left by an earlier run would satisfy readPng, so it goes first.
  std::remove(path.c_str());
  HeadlessRunner runner(configWith("200 screenshot " + path + "\n300 quit\n"));
  ASSERT_EQ(runner.run(), 0) << runner.error();
  RgbImage image;
  ASSERT_TRUE(readPng(path, &image)) << "no PNG at " << path;
  ASSERT_EQ(image.width, 240);
  ASSERT_EQ(image.height, 320);
  // Columns away from the title picture in the middle.
  for (int x : {0, 239}) {
    EXPECT_EQ(image.at(x, 0), kGradientTop) << std::hex << "top of column " << std::dec << x;
    // The last row need only come close to the end colour, which keeps the test independent of how
    // the gradient rounds its steps. The top row has to match exactly.
    EXPECT_LE(channelDistance(image.at(x, 319), kGradientBottom), 8)
        << std::hex << "bottom pixel " << image.at(x, 319) << ", expected near " << kGradientBottom;
    for (int y = 1; y < 320; y++) {
      int32_t above = image.at(x, y - 1), here = image.at(x, y);
      ASSERT_GE(here & 0xff, above & 0xff) << "blue falls at row " << y;
      ASSERT_GE((here >> 16) & 0xff, (above >> 16) & 0xff) << "red falls at row " << y;
    }
  }
  std::remove(path.c_str());
}

TEST(HeadlessRunner, AMinuteOfVirtualTimeTakesWellUnderASecond) {
  HeadlessConfig config = configWith("");
  // The script is empty, so this limit is what ends the run.
  config.maxMs = 60000;
  HeadlessRunner runner(std::move(config));
  std::vector<int64_t> frames;
  runner.onFrame = [&](HeadlessRunner& r) { frames.push_back(r.nowMs()); };
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(runner.run(), 0);
  auto wallMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(runner.nowMs(), 60000);
  // Time moves by whole sleeps, so the run can pass its limit by the sleep in progress. A second
  // of slack covers that.
  EXPECT_LT(runner.nowMs(), 60000 + 1000) << "the run went on long after --max-ms";
  EXPECT_LT(wallMs, 1000) << "a virtual minute took " << wallMs << " ms of real time";
  // Must hold before frames[0], frames[9] and frames[10] are read. At 16 ms a frame a minute gives
  // about 3750 frames, so 100 is a low bar.
  ASSERT_GT(frames.size(), 100u);
  // The clock moved only by the game's sleeps: the frame pacing of 16 ms.
  EXPECT_EQ(frames[0] % 16, 0) << "first frame at " << frames[0];
  for (size_t i = 1; i < frames.size(); i++)
    ASSERT_GT(frames[i], frames[i - 1]) << "frame " << i;
  // Only one pair is held to exactly 16 ms, because a loading screen stretches a frame to a
  // second. The loop above asks the other frames only to move forward.
  EXPECT_EQ(frames[10] - frames[9], 16);
}

TEST(HeadlessRunner, ScriptEventsArriveAtTheirTimes) {
  // The second key lies after the quit at 2400. The run must still return 0, since events behind
  // the script's own quit do not count as missed.
  HeadlessRunner runner(configWith(
      "2100 key N\n"
      "2150 resize 320x240\n"
      "2200 tap 120 200\n"
      "2400 quit\n"
      "2500 key N\n"));
  int64_t keyAt = -1, tapAt = -1, resizedAt = -1;
  int tapX = -1, tapY = -1;
  runner.onFrame = [&](HeadlessRunner& r) {
    Golf& g = r.game();
    // The run starts at 240x320, so the swapped size can only come from the resize event. The -1
    // start value makes each time stick to the first frame that shows its event.
    if (resizedAt < 0 && g.getWidth() == 320 && g.getHeight() == 240) resizedAt = r.nowMs();
    // The queue is emptied on every frame, with 0 meaning nothing is left, so a code is stamped
    // with the frame it arrived in and not with a later one.
    for (int code; (code = g.nextKey()) != 0;) {
      if (code == 'N' && keyAt < 0) keyAt = r.nowMs();
      // A tap comes through the key queue as code 5 and leaves its position in stylusX and
      // stylusY, which are read in the same frame.
      if (code == 5 && tapAt < 0) {
        tapAt = r.nowMs();
        tapX = g.stylusX.load();
        tapY = g.stylusY.load();
      }
    }
  };
  ASSERT_EQ(runner.run(), 0);
  // (After the first menu frame's loading screen, which holds one frame for a second.)
  EXPECT_GE(keyAt, 2100);
  // An event is seen on the first frame at or after its time, so it can be late by less than one
  // frame. With frames at 2090 and 2106, the key due at 2100 shows at 2106.
  EXPECT_LT(keyAt, 2100 + 16);
  EXPECT_GE(tapAt, 2200);
  EXPECT_LT(tapAt, 2200 + 16);
  EXPECT_EQ(tapX, 120);
  EXPECT_EQ(tapY, 200);
  // The game applies a new size at the start of its next frame.
  EXPECT_GE(resizedAt, 2150);
  EXPECT_LT(resizedAt, 2150 + 3 * 16);
  EXPECT_GE(runner.nowMs(), 2400);
  EXPECT_LT(runner.nowMs(), 2400 + 16) << "quit must end the run";
}

TEST(HeadlessRunner, InjectedInputReachesTheGamesQueue) {
  HeadlessConfig config = configWith("");
  config.maxMs = 3000;  // past the loading screen's second
  HeadlessRunner runner(std::move(config));
  std::vector<std::string> failures;
  int frames = 0;
  runner.onFrame = [&](HeadlessRunner& r) {
    Golf& g = r.game();
    // The checks run once, inside the third frame. If stop() let another frame through, the count
    // would reach 4 and fail the test below.
    if (++frames != 3) return;
    // Anything the game or an earlier frame left in the queue is thrown away, so the next code
    // read must be the one injected here.
    while (g.nextKey() != 0) {
    }
    r.press(kKeyLeft);
    if (!g.isKeyDown(kKeyLeft)) failures.push_back("left not held after press");
    // Reading the code from the queue does not let the key go: the held state ends with release().
    if (g.nextKey() != kKeyLeft) failures.push_back("left not queued");
    r.release(kKeyLeft);
    if (g.isKeyDown(kKeyLeft)) failures.push_back("left still held after release");
    // Typed text must come out one code per character and in order, without a press and release
    // for each.
    r.type("N7 ");
    int want[] = {'N', '7', ' '};
    for (int code : want) {
      int got = g.nextKey();
      if (got != code) failures.push_back("typed " + std::to_string(code) + " but queued " + std::to_string(got));
    }
    if (g.isKeyDown('7')) failures.push_back("a typed digit stays held");
    // The two UTF-8 bytes make one character, 0xE9 or 233, which as a signed byte is 233 - 256 =
    // -23.
    r.type("\xc3\xa9");  // a character above 127 comes out as a negative code
    int accented = g.nextKey();
    if (accented != -23) failures.push_back("typed U+00E9 but queued " + std::to_string(accented));
    r.stop();
  };
  ASSERT_EQ(runner.run(), 0);
  EXPECT_EQ(frames, 3) << "stop() must end the run at once";
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

TEST(HeadlessRunner, TraceStartsInTheTitleState) {
  std::FILE* trace = std::tmpfile();
  ASSERT_NE(trace, nullptr);
  HeadlessConfig config = configWith("100 quit\n");
  // The test opened the stream and closes it itself at the end, after reading back what the run
  // wrote.
  config.trace = trace;
  HeadlessRunner runner(std::move(config));
  int lastState = -1;
  // Overwritten on each frame, so after the run it holds the state seen in the last one.
  runner.onFrame = [&](HeadlessRunner& r) { lastState = r.game().state; };
  ASSERT_EQ(runner.run(), 0);
  // C requires a reposition between writing and reading one stream. It also flushes what the run
  // wrote.
  std::rewind(trace);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, trace), nullptr);
  EXPECT_STREQ(line, "0 state 7 StateTitle\n");
  // Every later line is a state change or a cue, a state by its number and
  // its name, and the last state traced is the game's.
  std::string last = line;
  // last starts as the first line, so a trace without a later state change is still compared with
  // the game's final state.
  while (std::fgets(line, sizeof line, trace)) {
    std::string s = line;
    EXPECT_TRUE(s.find(" state ") != std::string::npos || s.find(" sound ") != std::string::npos) << s;
    if (s.find(" state ") != std::string::npos) last = s;
  }
  // " state " is 7 characters long, so the time in front is cut off and "0 state 7 StateTitle"
  // becomes "7 StateTitle".
  EXPECT_EQ(last.substr(last.find(" state ") + 7),
            std::to_string(lastState) + " " + gameStateName(lastState) + "\n");

  std::fclose(trace);
}

TEST(HeadlessRunner, AWindowScreenshotShowsEachGamePixelAtTheScale) {
  std::string game = scratchPath("headless-game.png");
  std::string window = scratchPath("headless-window.png");
  // Both pictures are due at the same millisecond, so they show the same frame. At different times
  // an animation could make them differ for reasons unrelated to the scale.
  HeadlessConfig config = configWith("1200 screenshot " + game + "\n1200 window-screenshot " + window + "\n1300 quit\n");
  config.scale = 2;
  HeadlessRunner runner(std::move(config));
  ASSERT_EQ(runner.run(), 0) << runner.error();
  RgbImage small, large;
  ASSERT_TRUE(readPng(game, &small));
  ASSERT_TRUE(readPng(window, &large));
  ASSERT_EQ(small.width, 240);
  ASSERT_EQ(large.width, 480);
  ASSERT_EQ(large.height, 640);
  // Halving with integer division maps window columns 0 and 1 to game column 0, 2 and 3 to column
  // 1, and so on up to 479, which maps to 239. Rows work the same way.
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 480; ++x)
      ASSERT_EQ(large.at(x, y), small.at(x / 2, y / 2)) << "window pixel " << x << ", " << y;
  std::remove(game.c_str());
  std::remove(window.c_str());
}

TEST(HeadlessRunner, AFailedScreenshotEndsTheRunAndNamesItsLine) {
  HeadlessRunner runner(configWith("# first\n1500 screenshot /nonexistent-folder/x.png\n3000 quit\n"));
  EXPECT_EQ(runner.run(), 1);
  EXPECT_EQ(runner.error().rfind("line 2: ", 0), 0u) << runner.error();
  // The failure ends the run within a frame, well before the quit at 3000.
  EXPECT_LT(runner.nowMs(), 1500 + 16);
}

TEST(HeadlessRunner, AnEventTheRunNeverReachedFailsTheRunAndNamesItsLine) {
  std::string shot = scratchPath("headless-never-taken.png");
  struct Case {
    std::string script;
    int64_t maxMs;
    int status;
    const char* says;  // the start of the error
  };
  // With a limit of -1 the run is ended by the menu's Exit or by the script's quit. An event that
  // was not reached makes the status 1, unless it is itself a quit or stands after a quit that was
  // carried out.
  const Case cases[] = {
      {"1000 press down\n2000 screenshot " + shot + "\n", 1500, 1,
       "line 2: --max-ms 1500 ended the run at "},
      // The menu's Exit (E) ends the game before the screenshot's time.
      {"1500 text E\n# then\n4000 screenshot " + shot + "\n", -1, 1, "line 3: the game ended at "},
      {"1000 press down\n3000 quit\n", 1500, 0, ""},                         // a quit left over happens anyway
      {"500 quit\n2000 screenshot " + shot + "\n", -1, 0, ""},                // after the script's own quit
      {"1000 press down\n", 1500, 0, ""},                                       // everything delivered
  };
  for (const Case& c : cases) {
    // The cases share one path, so the file is cleared each time and a picture found afterwards
    // belongs to this case.
    std::remove(shot.c_str());
    HeadlessConfig config = configWith(c.script);
    config.programFolder = TOLVANE_DATA_DIR;
    config.maxMs = c.maxMs;
    HeadlessRunner runner(std::move(config));
    EXPECT_EQ(runner.run(), c.status) << c.script << runner.error();
    EXPECT_EQ(runner.error().rfind(c.says, 0), 0u) << c.script << runner.error();
    if (c.status != 0) {
      // The start of the error tells what ended the run. This part must follow whichever cause it
      // was.
      EXPECT_NE(runner.error().find("it never happened"), std::string::npos) << runner.error();
      RgbImage none;
      EXPECT_FALSE(readPng(shot, &none)) << "the screenshot was taken after all";
    }
  }
}

}  // namespace

namespace {

// The timing lines: the first frame, then the menu, each once, with
// wall-clock stamps that do not go backwards and lie within the run.
TEST(HeadlessRunner, TimingNotesTheFirstFrameAndTheMenuOnceEach) {
  HeadlessConfig config = configWith("");
  config.programFolder = TOLVANE_DATA_DIR;
  config.maxMs = 3000;
  std::FILE* timing = std::tmpfile();
  ASSERT_NE(timing, nullptr);
  config.timing = timing;
  // The stamps are compared with this clock, so it has to be the system clock counted from the
  // epoch: a steady clock has an unrelated zero point.
  auto wallMicros = [] {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  long long before = wallMicros();
  {
    HeadlessRunner runner(config);
    ASSERT_EQ(runner.run(), 0) << runner.error();
    // The game belongs to the runner, so it is taken apart inside the block, while the runner
    // still exists.
    game_fixture::dismantleGame(runner.game());
  }
  long long after = wallMicros();
  std::rewind(timing);
  char what[2][32] = {};
  long long at[2] = {};
  // %31s leaves room for the terminator in the 32-byte names. A result of 4 means that both lines
  // gave a name and a stamp.
  ASSERT_EQ(std::fscanf(timing, "timing %31s %lld\ntiming %31s %lld\n", what[0], &at[0], what[1], &at[1]), 4);
  char extra[8];
  // %7s skips white space, so EOF means nothing but blanks remains.
  EXPECT_EQ(std::fscanf(timing, "%7s", extra), EOF) << "a third line";
  std::fclose(timing);
  EXPECT_STREQ(what[0], "first-frame");
  EXPECT_STREQ(what[1], "menu");
  EXPECT_LE(before, at[0]);
  EXPECT_LE(at[0], at[1]);
  EXPECT_LE(at[1], after);
}

}  // namespace
