// headless_script.cpp -- parsing the headless input script, one event a line.
#include "session/headless_script.h"

#include <charconv>
#include <sstream>

#include "runtime/keys.h"
#include "session/shell_options.h"

namespace {

// Turns script text into timed events, line by line, stopping at the first bad line. A line holds
// a time, a verb and its arguments; the verb picks a branch that checks the arguments and fills in
// an event, and key words go through scriptKeyCode, which searches the name table before trying
// other readings. A failure empties the event list and leaves a message with the line number, so
// the caller gets a whole script or an error, not part of one.
struct KeyName {
  const char* name;
  int code;
};

constexpr KeyName kKeyNames[] = {
    {"left", kKeyLeft},   {"right", kKeyRight},    {"up", kKeyUp},         {"down", kKeyDown},
    {"enter", kKeyAction}, {"action", kKeyAction}, {"f1", kKeyAction},     {"f2", kKeySecondSoft},
    {"escape", kKeyBack}, {"back", kKeyBack},       {"space", ' '},
};

// True only when the whole text is a number: from_chars stops at the first character it cannot
// use, so "12ab" leaves rest short of end. A minus sign is accepted, a plus sign or a blank is
// not.
bool parseNumber(const std::string& text, int64_t* out) {
  const char* end = text.data() + text.size();
  auto [rest, err] = std::from_chars(text.data(), end, *out);
  return !text.empty() && err == std::errc() && rest == end;
}

// The line after its first n words, with the separating blanks skipped.
std::string restOfLine(const std::string& line, int words) {
  size_t i = 0;
  // Each round skips the blanks before a word, then the word. "500 text  hi" with two words gives
  // " hi": one of the two blanks is the separator, the other is text.
  for (int w = 0; w < words; w++) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') i++;
  }
  if (i < line.size()) i++;  // exactly one separator, so text may start with a blank
  return line.substr(i);
}

}  // namespace

int scriptKeyCode(const std::string& name) {
  for (const KeyName& k : kKeyNames)
    if (name == k.name) return k.code;
  // Comes before the number reading, so "7" gives 55, the character's code, while "07" goes on to
  // give 7.
  if (name.size() == 1) return static_cast<int8_t>(name[0]);
  int64_t code = 0;
  // Codes 128 to 255 wrap to the negative code with the same low byte: "233" and "-23" both give
  // -23. Zero is refused because it is the answer for an unknown key.
  if (parseNumber(name, &code) && code >= -128 && code <= 255 && code != 0)
    return static_cast<int8_t>(code & 0xff);
  return 0;
}

ParsedScript parseScript(const std::string& text) {
  ParsedScript parsed;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  int64_t lastTime = 0;
  while (std::getline(lines, line)) {
    number++;
    // getline leaves the carriage return of a CRLF line, which would otherwise end up in typed
    // text and file names.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string timeWord, verb;
    words >> timeWord;
    // Skipped lines have been counted already, so messages give the line as an editor shows it.
    if (timeWord.empty() || timeWord[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      parsed.error = "line " + std::to_string(number) + ": " + why;
      parsed.events.clear();
      return parsed;
    };
    ScriptEvent e;
    e.line = number;
    if (!parseNumber(timeWord, &e.timeMs) || e.timeMs < 0)
      return fail("'" + timeWord + "' is not a time in milliseconds");
    if (e.timeMs > kMaxScriptTimeMs)
      return fail("time " + timeWord + " is past the longest run (" + std::to_string(kMaxScriptTimeMs) + " ms)");
    // Equal times are allowed; such events keep the order they were written in.
    if (e.timeMs < lastTime)
      return fail("time " + std::to_string(e.timeMs) + " is before the previous event's " +
                  std::to_string(lastTime));
    lastTime = e.timeMs;
    words >> verb;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    // Only sets the message. The caller still has to clear the events and return.
    auto wantArgs = [&](size_t n, const char* form) -> bool {
      if (args.size() == n) return true;
      parsed.error = "line " + std::to_string(number) + ": " + verb + " wants " + form;
      return false;
    };
    if (verb == "key" || verb == "release" || verb == "press") {
      if (!wantArgs(1, "one key (a name such as enter, one character, or a code such as 07)")) {
        parsed.events.clear();
        return parsed;
      }
      e.code = scriptKeyCode(args[0]);
      if (e.code == 0) return fail("unknown key '" + args[0] + "'");
      e.kind = verb == "release" ? ScriptEvent::Release : ScriptEvent::Press;
      parsed.events.push_back(e);
      // "press" is a key-down and a key-up in the same instant.
      if (verb == "press") {
        e.kind = ScriptEvent::Release;
        parsed.events.push_back(e);
      }
      // The events are in the list already; going on to the push at the end of the loop would add
      // the last one twice.
      continue;
    } else if (verb == "text") {
      e.kind = ScriptEvent::Type;
      // Cut from the raw line, not joined from args, so that runs of blanks inside the text
      // survive.
      e.text = restOfLine(line, 2);
      if (e.text.empty()) return fail("text wants the characters to type");
    } else if (verb == "tap") {
      int64_t x = 0, y = 0;
      if (args.size() != 2 || !parseNumber(args[0], &x) || !parseNumber(args[1], &y) || x < 0 || y < 0 ||
          x > 65535 || y > 65535)
        return fail("tap wants two game coordinates, as in 'tap 120 200'");
      e.kind = ScriptEvent::Tap;
      e.x = static_cast<int>(x);
      e.y = static_cast<int>(y);
    } else if (verb == "resize") {
      int64_t w = 0, h = 0;
      size_t cross = args.size() == 1 ? args[0].find('x') : std::string::npos;
      if (cross == std::string::npos || !parseNumber(args[0].substr(0, cross), &w) ||
          !parseNumber(args[0].substr(cross + 1), &h) || w > 16384 || h > 16384)
        return fail("resize wants a game size, as in 'resize 320x240'");
      // Also catches zero and negative sides, which the check above lets through, before the
      // product is taken.
      if (w < kMinGameSide || h < kMinGameSide) return fail("resize: the game needs at least 128x128");
      // Both sides can be within 16384 and still be too much together: 16384x1024 is exactly the
      // limit, 16384x1025 is over it.
      if (w * h > kMaxScriptGamePixels)
        return fail("resize: " + args[0] + " is a larger game than a run may have (" +
                    std::to_string(kMaxScriptGamePixels) + " pixels, as 4096x4096)");
      e.kind = ScriptEvent::Resize;
      e.x = static_cast<int>(w);
      e.y = static_cast<int>(h);
    } else if (verb == "screenshot" || verb == "window-screenshot") {
      e.kind = ScriptEvent::Screenshot;
      e.x = verb == "window-screenshot";
      e.text = restOfLine(line, 2);
      if (e.text.empty()) return fail(verb + " wants a file name");
    } else if (verb == "quit") {
      if (!args.empty()) return fail("quit takes nothing after it");
      e.kind = ScriptEvent::Quit;
    } else if (verb.empty()) {
      return fail("a time needs an event after it");
    } else {
      return fail("unknown event '" + verb + "' (key, release, press, text, tap, resize, screenshot, window-screenshot, quit)");
    }
    parsed.events.push_back(e);
  }
  return parsed;
}
