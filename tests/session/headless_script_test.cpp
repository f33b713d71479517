// headless_script_test.cpp -- the headless input script's format and its error messages.
#include "session/headless_script.h"

#include <gtest/gtest.h>

namespace {

// Feeds small scripts to parseScript and checks the timed events or the error message that come
// back. A script is read line by line, each event line giving a time in milliseconds, an event
// name and its arguments. A good script leaves the error empty and fills the events in script
// order; a bad one gives a message with the line number and no events. Key names go through
// scriptKeyCode, which is also tested on its own.
TEST(HeadlessScript, ParsesEveryKindOfEvent) {
  ParsedScript s = parseScript(
      "# warm up\n"
      "100 key enter\n"
      "120 release enter\n"
      "150 press left\n"
      "200 text New game\n"
      "300 tap 120 200\n"
      "400 resize 320x240\n"
      "500 screenshot out dir/shot.png\n"
      "600 key 07\n"
      "601 key 7\n"
      "602 key *\n"
      "900 quit\r\n");
  ASSERT_EQ(s.error, "");
  // Eleven event lines make twelve events because press adds two. The assertion stops the test
  // here on a mismatch, since the raw pointer below is indexed without bounds checks.
  ASSERT_EQ(s.events.size(), 12u);
  const ScriptEvent* e = s.events.data();
  EXPECT_EQ(e[0].kind, ScriptEvent::Press);
  EXPECT_EQ(e[0].code, 5);
  EXPECT_EQ(e[0].timeMs, 100);
  EXPECT_EQ(e[0].line, 2);
  EXPECT_EQ(e[1].kind, ScriptEvent::Release);
  EXPECT_EQ(e[1].code, 5);
  // press is a key-down and a key-up at the same instant
  EXPECT_EQ(e[2].kind, ScriptEvent::Press);
  EXPECT_EQ(e[3].kind, ScriptEvent::Release);
  EXPECT_EQ(e[3].code, 1);
  EXPECT_EQ(e[3].timeMs, 150);
  EXPECT_EQ(e[4].kind, ScriptEvent::Type);
  EXPECT_EQ(e[4].text, "New game");
  EXPECT_EQ(e[5].kind, ScriptEvent::Tap);
  EXPECT_EQ(e[5].x, 120);
  EXPECT_EQ(e[5].y, 200);
  EXPECT_EQ(e[6].kind, ScriptEvent::Resize);
  EXPECT_EQ(e[6].x, 320);
  EXPECT_EQ(e[6].y, 240);
  EXPECT_EQ(e[7].kind, ScriptEvent::Screenshot);
  EXPECT_EQ(e[7].text, "out dir/shot.png");
  // A leading zero makes the digits a number: 07 is code 7, while a lone 7 is the character '7',
  // code 55.
  EXPECT_EQ(e[8].code, 7);
  EXPECT_EQ(e[9].code, '7');
  EXPECT_EQ(e[10].code, '*');
  // The quit line ends in \r\n, so this also shows that a carriage return does not spoil the last
  // word.
  EXPECT_EQ(s.events.back().kind, ScriptEvent::Quit);
  EXPECT_EQ(s.events.back().timeMs, 900);
}

TEST(HeadlessScript, KeyNames) {
  // Names are case-sensitive, and 0 means no such key. Numbers wrap to a signed byte: 200 becomes
  // 200 - 256 = -56, while 300 is refused.
  const std::pair<const char*, int> cases[] = {
      {"left", 1}, {"right", 2}, {"up", 3},     {"down", 4},  {"enter", 5},   {"action", 5},
      {"f1", 5},   {"f2", 6},    {"escape", 7}, {"back", 7},  {"space", 32},  {"N", 78},
      {"n", 110},  {"#", 35},    {"0", 48},     {"200", -56}, {"-23", -23},   {"07", 7},
      {"Enter", 0}, {"00", 0},   {"300", 0},    {"xyz", 0},
  };
  for (auto [name, code] : cases) EXPECT_EQ(scriptKeyCode(name), code) << "key name '" << name << "'";
}

TEST(HeadlessScript, TheLimitsThemselvesPass) {
  ParsedScript s = parseScript("100 resize 4096x4096\n2147483647 quit\n");
  EXPECT_EQ(s.error, "");
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[1].timeMs, 2147483647);
}

TEST(HeadlessScript, BadLinesAreNamedByNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"100 key enter\nabc key enter\n", "line 2: 'abc' is not a time"},
      {"100 key\n", "line 1: key wants one key"},
      {"100 key enter left\n", "line 1: key wants one key"},
      {"100 release enter # comments fill whole lines\n", "line 1: release wants one key"},
      {"100 key Enter\n", "line 1: unknown key 'Enter'"},
      {"# c\n\n100 jump\n", "line 3: unknown event 'jump'"},
      {"100\n", "line 1: a time needs an event"},
      {"200 quit\n100 quit\n", "line 2: time 100 is before the previous event's 200"},
      {"-5 quit\n", "line 1: '-5' is not a time"},
      {"100 tap 10\n", "line 1: tap wants two game coordinates"},
      {"100 tap 10 -1\n", "line 1: tap wants"},
      {"100 resize 320\n", "line 1: resize wants a game size"},
      {"100 resize 100x240\n", "line 1: resize: the game needs at least 128x128"},
      {"100 screenshot\n", "line 1: screenshot wants a file name"},
      {"100 text\n", "line 1: text wants"},
      {"100 quit now\n", "line 1: quit takes nothing"},
      // Beyond what a run may take: a time longer than --max-ms allows, a
      // framebuffer of a gigabyte (4096 x 4096 and 2147483647 ms still pass).
      {"9223372036854775807 quit\n", "line 1: time 9223372036854775807 is past the longest run"},
      {"2147483648 quit\n", "line 1: time 2147483648 is past the longest run (2147483647 ms)"},
      {"100 resize 16384x16384\n", "line 1: resize: 16384x16384 is a larger game than a run may have"},
      {"100 resize 4097x4096\n", "line 1: resize: 4097x4096 is a larger game"},
  };
  for (auto [script, error] : cases) {
    ParsedScript s = parseScript(script);
    // rfind with position 0 matches only at the start, so the table may give just the beginning of
    // a message.
    EXPECT_EQ(s.error.rfind(error, 0), 0u) << "script:\n" << script << "gave '" << s.error << "', expected it to start with '" << error << "'";
    EXPECT_TRUE(s.events.empty());
  }
}

}  // namespace
