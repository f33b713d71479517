// shell_options_test.cpp -- the shell's command line, good and bad.
#include "session/shell_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Runs command lines through the shell's option parser and checks the fields, the scale that
// follows from them, or the error text. An empty error means the line was accepted, so the good
// cases check it before they look at any field. Lines are split at white space only, without
// quoting: "--data=" stays one word with an empty value, and no value can contain a space.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST(ShellOptions, DefaultsAreAHiResWindow) {
  ParsedOptions p = parseShellOptions({});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.windowWidth, 480);
  EXPECT_EQ(p.options.windowHeight, 640);
  // No scale was given, so the width decides: 480 is just wide enough for 2.
  EXPECT_EQ(pixelScale(p.options, p.options.windowWidth), 2);
  EXPECT_FALSE(p.options.pocketPC);
  EXPECT_FALSE(p.options.headless);
}

TEST(ShellOptions, GoodCommandLines) {
  struct Case {
    const char* line;
    // The first scale is the one stored from the line, 0 when none was given; the effective one is
    // what the window is drawn at.
    int width, height, scale, effectiveScale;
  };
  // Without --scale the step lies between 479, which gives 1, and 480, which gives 2. A given
  // scale wins over the width both ways: 3 at 800 wide, 1 at 480. 128x128 is the smallest size and
  // still passes.
  const Case cases[] = {
      {"--size 240x320", 240, 320, 0, 1},
      {"--size 479x640", 479, 640, 0, 1},
      {"--size 480x640", 480, 640, 0, 2},
      {"--size=800x600 --scale 3", 800, 600, 3, 3},
      {"--size 480x640 --scale 1", 480, 640, 1, 1},
      {"--size 128x128", 128, 128, 0, 1},
  };
  for (const Case& c : cases) {
    ParsedOptions p = parseShellOptions(words(c.line));
    ASSERT_EQ(p.error, "") << c.line;
    EXPECT_EQ(p.options.windowWidth, c.width) << c.line;
    EXPECT_EQ(p.options.windowHeight, c.height) << c.line;
    EXPECT_EQ(p.options.scale, c.scale) << c.line;
    EXPECT_EQ(pixelScale(p.options, p.options.windowWidth), c.effectiveScale) << c.line;
  }
}

TEST(ShellOptions, FlagsAndFolders) {
  // A value may follow as the next word or after an equals sign; both forms are mixed here on
  // purpose.
  ParsedOptions p = parseShellOptions(
      words("--pocketpc --fullscreen --data /opt/golf --save-dir=/tmp/s"));
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.options.pocketPC);
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_EQ(p.options.dataDir, "/opt/golf");
  EXPECT_EQ(p.options.saveDir, "/tmp/s");

  p = parseShellOptions(words("--headless --script run.txt --max-ms 60000 --trace --timing"));
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.options.headless);
  EXPECT_TRUE(p.options.trace);
  EXPECT_TRUE(p.options.timing);
  EXPECT_EQ(p.options.scriptPath, "run.txt");
  EXPECT_EQ(p.options.maxMs, 60000);

  // A lone dash is taken as the script's value, not as an unknown option.
  p = parseShellOptions(words("--headless --script -"));
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.scriptPath, "-");

  // A window records and replays as well as a headless run; a headless
  // replay needs no script.
  p = parseShellOptions(words("--record=session.tvr --save-dir /tmp/s"));
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.recordPath, "session.tvr");
  p = parseShellOptions(words("--headless --replay session.tvr --trace"));
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.replayPath, "session.tvr");
  // The scale may be chosen for a replay, unlike --size and --pocketpc, which are refused with
  // one.
  EXPECT_EQ(parseShellOptions(words("--replay session.tvr --scale 3")).error, "");

  // The unknown word after --help must not keep the help flag from being set.
  EXPECT_TRUE(parseShellOptions(words("--help --bogus-later-is-not-read")).options.help);
  EXPECT_TRUE(parseShellOptions(words("--version")).options.version);
}

TEST(ShellOptions, BadCommandLinesNameTheProblem) {
  struct Case {
    const char* line;
    const char* errorPart;
  };
  // The lower limit holds for the game's size after scaling, not the window's: 480x640 at scale 4
  // is 120 wide, and 480x200 at its default scale of 2 is 100 high, so both fall under 128. In
  // "--size -480x640" the word with the dash is taken as the value and fails for its form.
  const Case cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"-x", "unknown option"},
      {"--size", "--size needs a value"},
      {"--size 480", "WIDTHxHEIGHT"},
      {"--size 480x", "WIDTHxHEIGHT"},
      {"--size x640", "WIDTHxHEIGHT"},
      {"--size -480x640", "WIDTHxHEIGHT"},
      {"--size 480x640x2", "WIDTHxHEIGHT"},
      {"--size 100x300", "smaller than 128x128"},
      {"--size 480x640 --scale 4", "smaller than 128x128"},
      {"--size 480x200", "smaller than 128x128"},
      {"--scale 0", "--scale wants"},
      {"--scale 17", "--scale wants"},
      {"--scale two", "--scale wants"},
      {"--headless --max-ms -5", "--max-ms wants"},
      {"--headless --max-ms 12ms", "--max-ms wants"},
      {"--data", "--data needs a value"},
      {"--data=", "--data needs a value"},
      {"--pocketpc=1", "takes no value"},
      {"--script s.txt", "need --headless"},
      {"--trace", "need --headless"},
      {"--timing", "need --headless"},
      {"--headless", "needs --script FILE, --max-ms N or --replay FILE"},
      {"--record", "--record needs a value"},
      {"--replay=", "--replay needs a value"},
      {"--record a.tvr --replay b.tvr", "cannot go together"},
      {"--headless --replay a.tvr --size 240x320", "from the recording"},
      {"--replay a.tvr --pocketpc", "from the recording"},
      {"--headless --max-ms 10 --fullscreen", "--fullscreen"},
  };
  for (const Case& c : cases) {
    ParsedOptions p = parseShellOptions(words(c.line));
    // An accepted line has an empty error, in which no part is found, so it fails here too.
    EXPECT_NE(p.error.find(c.errorPart), std::string::npos)
        << "'" << c.line << "' gave error '" << p.error << "', expected it to contain '" << c.errorPart << "'";
    // The message must fit on a single line.
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << c.line;
  }
}

}  // namespace
