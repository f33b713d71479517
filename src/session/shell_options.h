// shell_options.h -- the command line of the desktop shell, parsed into one record (the game core reads none of it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Neither side of the game may drop below this: the game divides by its height.
constexpr int kMinGameSide = 128;

struct ShellOptions {
  int windowWidth = 480;  // 480 wide or more is drawn at twice the game's size
  int windowHeight = 640;
  int scale = 0;  // pixel scale; 0 decides it from the window width at start
  bool fullscreen = false;
  bool pocketPC = false;
  bool headless = false;
  bool trace = false;
  bool timing = false;  // wall-clock times of the first frame and the menu (--headless)
  bool help = false;
  bool version = false;
  std::string dataDir;     // empty: the executable's folder
  std::string saveDir;     // empty: the per-user data folder
  std::string scriptPath;  // "-" reads standard input
  std::string recordPath;  // the replay file to write while playing
  std::string replayPath;  // the replay file to play back
  bool sizeGiven = false;  // --size was on the command line
  int64_t maxMs = -1;      // virtual milliseconds; -1 runs until the script quits
};

struct ParsedOptions {
  ShellOptions options;
  std::string error;  // one line; empty when the command line was good
};

// args excludes the program name.
ParsedOptions parseShellOptions(const std::vector<std::string>& args);

// The scale a window of this width gets: 2 from 480 pixels on, else 1, unless forced.
int pixelScale(const ShellOptions& options, int windowWidth);

// The --help text.
const char* shellUsage();
