// headless_script.h -- the input script of a headless run: timed key, text, tap, resize, screenshot and quit events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind { Press, Release, Type, Tap, Resize, Screenshot, Quit };
  int64_t timeMs = 0;  // virtual milliseconds since the start of the run
  Kind kind = Quit;
  int code = 0;        // Press, Release: the game key code
  int x = 0, y = 0;    // Tap: game pixels; Resize: the new game size;
                       // Screenshot: x is 1 for the window's picture (each game pixel scale x scale)
  std::string text;    // Type: the characters; Screenshot: the PNG's path
  int line = 0;        // where it was written, for messages
};

// What a script may ask for. A script is a few hundred lines: reading stops
// with a refusal past kMaxScriptBytes (a script of /dev/zero would grow
// without end). Times go up to the longest run --max-ms allows. A resize
// asks for a framebuffer of at most kMaxScriptGamePixels (4096 x 4096).
constexpr size_t kMaxScriptBytes = size_t{4} << 20;
constexpr int64_t kMaxScriptTimeMs = 0x7FFFFFFF;
constexpr int64_t kMaxScriptGamePixels = int64_t{1} << 24;
// The largest picture a screenshot writes (game pixels times the scale
// squared): about 100 MB of colours, an 8192 x 4096 picture.
constexpr int64_t kMaxScreenshotPixels = int64_t{1} << 25;

struct ParsedScript {
  std::vector<ScriptEvent> events;  // in time order
  std::string error;                // "line N: ..." for the first bad line; empty when good
};

ParsedScript parseScript(const std::string& text);

// The game code of a key name as scripts write it: a name (left, right, up,
// down, enter, action, f1, f2, escape, back, space), one character (its own
// code, so "7" is the digit key and "N" the letter), or a decimal code of
// two or more characters ("07", "-23"). 0 when it is none of these.
int scriptKeyCode(const std::string& name);
