// shell_options.cpp -- parsing and checking the shell's command line.
#include "session/shell_options.h"

#include <charconv>

namespace {

// Turns the command line into ShellOptions or a one-line error. parseShellOptions walks the
// arguments, splitting --name=value or taking the next argument as the value, and returns at the
// first bad one. Only after the walk does it check the options against each other, so their order
// does not matter to those checks. The number parsers refuse text that is not wholly a number in
// range, and pixelScale gives the scale that the last check divides by.
constexpr int kHiResWidth = 480;
constexpr int kMaxScale = 16;
constexpr int kMaxWindowSide = 16384;

bool parseInt(const std::string& text, int64_t low, int64_t high, int64_t* out) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit, so "12px" leaves rest short of end
  // and is refused, as are a leading space or plus sign. A number too large for int64_t comes back
  // as an error. On failure *out is left alone.
  auto [rest, err] = std::from_chars(text.data(), end, value);
  if (text.empty() || err != std::errc() || rest != end || value < low || value > high) return false;
  *out = value;
  return true;
}

bool parseSize(const std::string& text, int* width, int* height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int64_t w = 0, h = 0;
  // Both halves are parsed before either result is stored, so a bad height does not leave a new
  // width behind. "480x640x2" splits at the first x and fails on "640x2".
  if (!parseInt(text.substr(0, x), 1, kMaxWindowSide, &w) ||
      !parseInt(text.substr(x + 1), 1, kMaxWindowSide, &h))
    return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace

// A scale of 0 or less counts as not given; then a window 480 wide gets 2 and one 479 wide gets 1.
int pixelScale(const ShellOptions& options, int windowWidth) {
  if (options.scale > 0) return options.scale;
  return windowWidth >= kHiResWidth ? 2 : 1;
}

ParsedOptions parseShellOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  ShellOptions& o = parsed.options;
  for (size_t i = 0; i < args.size(); i++) {
    std::string name = args[i];
    std::string value;
    bool hasInlineValue = false;
    size_t equals = name.find('=');
    // Splits at the first equals sign only, so "--data=a=b" gives the value "a=b".
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      hasInlineValue = true;
    }
    // Without an inline value the next argument is taken whatever it looks like: "--record
    // --trace" records to a file named "--trace". Advancing i keeps the loop from reading the
    // value as an option.
    auto takeValue = [&]() -> bool {
      if (hasInlineValue) return true;
      if (i + 1 >= args.size()) {
        parsed.error = name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    auto flag = [&](bool* field) -> bool {
      if (hasInlineValue) {
        parsed.error = name + " takes no value";
        return false;
      }
      *field = true;
      return true;
    };
    bool ok = true;
    if (name == "--size") {
      if ((ok = takeValue()) && !(ok = parseSize(value, &o.windowWidth, &o.windowHeight)))
        parsed.error = "--size wants WIDTHxHEIGHT, not '" + value + "'";
      o.sizeGiven = true;
    } else if (name == "--scale") {
      int64_t n = 0;
      // takeValue sets its own error, so this message is for a value that was there but did not
      // parse. n is then still 0 and is stored all the same, so the options count only when error
      // is empty.
      if ((ok = takeValue()) && !(ok = parseInt(value, 1, kMaxScale, &n)))
        parsed.error = "--scale wants a whole number from 1 to 16, not '" + value + "'";
      o.scale = static_cast<int>(n);
    } else if (name == "--max-ms") {
      int64_t n = 0;
      // 0 is a valid limit; the checks below read a negative maxMs as not given.
      if ((ok = takeValue()) && !(ok = parseInt(value, 0, INT32_MAX, &n)))
        parsed.error = "--max-ms wants a whole number of milliseconds, not '" + value + "'";
      o.maxMs = n;
    } else if (name == "--data" || name == "--save-dir" || name == "--script" || name == "--record" ||
               name == "--replay") {
      // takeValue lets the empty value of "--data=" through, so it is refused here. The last arm
      // below stands for --replay, so a name added to the condition above needs an arm of its own.
      if ((ok = takeValue()) && !(ok = !value.empty())) parsed.error = name + " needs a value";
      (name == "--data"       ? o.dataDir
       : name == "--save-dir" ? o.saveDir
       : name == "--script"   ? o.scriptPath
       : name == "--record"   ? o.recordPath
                              : o.replayPath) = value;
    } else if (name == "--fullscreen") {
      ok = flag(&o.fullscreen);
    } else if (name == "--pocketpc") {
      ok = flag(&o.pocketPC);
    } else if (name == "--headless") {
      ok = flag(&o.headless);
    } else if (name == "--trace") {
      ok = flag(&o.trace);
    } else if (name == "--timing") {
      ok = flag(&o.timing);
    } else if (name == "--help" || name == "-h") {
      ok = flag(&o.help);
    } else if (name == "--version") {
      ok = flag(&o.version);
    } else {
      parsed.error = "unknown option '" + args[i] + "' (try --help)";
      ok = false;
    }
    if (!ok) return parsed;
  }
  // Help and version skip the checks between options, but a bad argument anywhere on the line has
  // already returned its error.
  if (o.help || o.version) return parsed;

  if (!o.headless && (!o.scriptPath.empty() || o.maxMs >= 0 || o.trace || o.timing)) {
    parsed.error = "--script, --max-ms, --trace and --timing need --headless";
  } else if (!o.recordPath.empty() && !o.replayPath.empty()) {
    parsed.error = "--record and --replay cannot go together";
  } else if (!o.replayPath.empty() && (o.sizeGiven || o.pocketPC)) {
    parsed.error = "--replay takes the game's size and device kind from the recording: no --size or --pocketpc";
  } else if (o.headless && o.scriptPath.empty() && o.maxMs < 0 && o.replayPath.empty()) {
    parsed.error = "--headless needs --script FILE, --max-ms N or --replay FILE";
  } else if (o.headless && o.fullscreen) {
    parsed.error = "--fullscreen has no window to fill with --headless";
  } else {
    // The scale comes from the width alone, yet both sides are divided by it: 480x250 gets scale 2
    // and a height of 125, which is refused, while adding --scale 1 lets it pass.
    int scale = pixelScale(o, o.windowWidth);
    if (o.windowWidth / scale < kMinGameSide || o.windowHeight / scale < kMinGameSide) {
      parsed.error = "the window " + std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight) +
                     " at scale " + std::to_string(scale) + " gives a game smaller than 128x128";
    }
  }
  return parsed;
}

// The numbers in this text are typed by hand, so a change to kHiResWidth or to a default has to be
// repeated here.
const char* shellUsage() {
  return "usage: tolvane [options]\n"
         "  --size WxH      window size in pixels (default 480x640)\n"
         "  --scale N       pixels per game pixel (default 2 for a window 480 or more wide, else 1)\n"
         "  --fullscreen    start fullscreen (F11 or Alt+Enter switches while playing)\n"
         "  --data DIR      folder of the data files (default: the program's folder,\n"
         "                  or PREFIX/share/tolvane for an installed PREFIX/bin/tolvane)\n"
         "  --save-dir DIR  folder of the saved game (default: $XDG_DATA_HOME/tolvane)\n"
         "  --pocketpc      behave as a touch-screen device (no key hints in the menus)\n"
         "  --headless      no window and a virtual clock; needs --script, --max-ms or --replay\n"
         "  --script FILE   input events for --headless ('-' reads standard input)\n"
         "  --max-ms N      stop --headless after N virtual milliseconds\n"
         "  --trace         print state changes and sound cues (--headless)\n"
         "  --record FILE   write a replay of the session to FILE while it is played\n"
         "                  (in the window, or --headless from a script)\n"
         "  --replay FILE   play a recorded session back exactly, in the window or\n"
         "                  --headless (its script may only take screenshots and quit)\n"
         "  --timing        print when the first frame and the menu were shown, in wall-clock\n"
         "                  microseconds since 1970, on standard error (--headless)\n"
         "  --help          this text\n"
         "  --version       the version\n";
}
