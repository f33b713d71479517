// x11_window_test.cpp -- the windowed program on a real X server (Xvfb): real keys, a mouse click, a resize, screenshots, a second instance, closing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/png_read.h"
#include "support/program_run.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs a command line through the shell; its standard output, and whether it exited 0.
bool run(const std::string& command, std::string* out = nullptr) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  int status = pclose(pipe);
  if (out) *out = text;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int r(int32_t p) { return (p >> 16) & 0xff; }
int g(int32_t p) { return (p >> 8) & 0xff; }
int b(int32_t p) { return p & 0xff; }
bool isText(int32_t p) { return r(p) > 0x70 && g(p) > 0x70 && b(p) > 0x70; }
bool isSky(int32_t p) { return b(p) > r(p) + 0x60 && b(p) > g(p) + 0x20; }
bool isGrass(int32_t p) { return g(p) > r(p) + 0x20 && g(p) > b(p) + 0x20; }
bool isBlack(int32_t p) { return (p & 0xffffff) == 0; }
// The meter's orange bar (0xFF8040) under its grey translucent segments: a
// brown, where the segments over the grass stay grey or green.
bool isMeterBar(int32_t p) { return r(p) > g(p) + 0x20 && r(p) > b(p) + 0x40; }
// The panels' fill, teal (0x008080) at half opacity, over the colour behind it.
int32_t panelOver(int32_t behind) {
  return (r(behind) / 2) << 16 | ((g(behind) + 0x80) / 2) << 8 | (b(behind) + 0x80) / 2;
}
// The key-help panels' fill, a dark teal (0x003038) three quarters opaque.
int32_t keyHelpOver(int32_t behind) {
  constexpr int keep = 255 - 0xC0;
  auto mix = [](int c, int fill) { return ((c * keep) >> 8) + ((fill * 0xC0) >> 8); };
  return mix(r(behind), 0x00) << 16 | mix(g(behind), 0x30) << 8 | mix(b(behind), 0x38);
}
bool near(int32_t p, int32_t q) {
  return std::abs(r(p) - r(q)) <= 2 && std::abs(g(p) - g(q)) <= 2 && std::abs(b(p) - b(q)) <= 2;
}

// Window pixels as a player sees them.
struct Shot {
  RgbImage image;
  // Pixels of the rectangle for which the test holds.
  int count(int left, int top, int right, int bottom, const std::function<bool(int32_t)>& test) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += test(image.at(x, y));
    return n;
  }
  // Pixels of the rectangle that are the panel's fill over the colour its
  // row has at x = behindX, outside the panel (the menu's gradient, the sky).
  int panel(int left, int top, int right, int bottom, int behindX, int32_t (*over)(int32_t) = panelOver) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += near(image.at(x, y), over(image.at(behindX, y)));
    return n;
  }
  bool sameIn(const Shot& other, int left, int top, int right, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (image.at(x, y) != other.image.at(x, y)) return false;
    return true;
  }
};

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (program_run::binary().empty()) GTEST_SKIP() << "TOLVANE_BINARY is not set";
    for (const char* tool : {"Xvfb", "xdotool", "import"})
      if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
    root = fs::path(::testing::TempDir()) / ("tolvane-x11-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "run");
    fs::create_directories(root / "save");
    chmod((root / "run").c_str(), 0700);
    std::ofstream(root / "lsan.supp") << "leak:libdbus-1.so\n";
    startServer();
  }

  void TearDown() override {
    for (pid_t pid : {game, second, server}) {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    if (!HasFailure() && !root.empty()) fs::remove_all(root);
  }

  // Xvfb picks a free display itself and writes its number to the pipe once it listens.
  void startServer() {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    server = fork();
    if (server == 0) {
      close(ready[0]);
      std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
  }

  std::vector<std::string> gameEnv() const {
    return {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + (root / "run").string(),
            // Xvfb has no GPU: SDL's own software renderer draws in place
            // of Mesa's, whose unloaded driver and JIT code a sanitized
            // build cannot account for at exit.
            "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
            // In a sanitized build: D-Bus, which SDL's X11 driver opens for
            // input methods, keeps its connection's memory to the end.
            // (Without the list of suppressions used on standard error,
            // which the tests read for the game's own lines.)
            "LSAN_OPTIONS=print_suppressions=0:suppressions=" + (root / "lsan.supp").string()};
  }

  // extraEnv comes after the fixture's own environment and so wins over it.
  pid_t startGame(const std::string& name, const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> env = gameEnv();
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return program_run::spawn({"--save-dir", (root / "save").string()}, env, "", (root / (name + ".out")).string(),
                              (root / (name + ".err")).string());
  }

  // The window's place and size on the screen, as the X server has them.
  bool geometry(int* x, int* y, int* width, int* height) {
    std::string out;
    if (!run("xdotool getwindowgeometry --shell " + window, &out)) return false;
    auto value = [&](const char* name) {
      size_t at = out.find(std::string(name) + "=");
      return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + std::strlen(name) + 1);
    };
    *x = value("X");
    *y = value("Y");
    *width = value("WIDTH");
    *height = value("HEIGHT");
    return *width > 0 && *height > 0;
  }

  // The id of the game's window, once it is mapped.
  std::string waitForWindow() {
    std::string id;
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end; ) {
      if (run("xdotool search --onlyvisible --name '^Tolvane$' 2>/dev/null", &id) && !id.empty()) {
        id = id.substr(0, id.find('\n'));
        return id;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }

  bool shoot(Shot* shot) {
    std::string path = (root / ("shot-" + std::to_string(shots++) + ".png")).string();
    return run("import -window " + window + " png:" + path + " 2>/dev/null") && readPng(path, &shot->image);
  }

  // Screenshots until one passes the test, for up to 20 s (a sanitized
  // build starts slowly); the last one taken stays in shot.
  bool waitFor(Shot* shot, const std::function<bool(const Shot&)>& test) {
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end; ) {
      if (shoot(shot) && test(*shot)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return false;
  }

  bool keys(const std::string& names) {
    return run("xdotool windowfocus --sync " + window + " key --delay 80 " + names);
  }

  // What a window manager sends when the player closes the window.
  bool closeWindow() {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
  }

  // The exit status within the time, or -1 (still running, or killed by a signal).
  int waitExit(pid_t* pid, int seconds) {
    for (auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end; ) {
      int status = 0;
      if (waitpid(*pid, &status, WNOHANG) == *pid) {
        *pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  std::string errors(const std::string& name) { return program_run::readAll((root / (name + ".err")).string()); }

  fs::path root;
  std::string display, window;
  pid_t server = -1, game = -1, second = -1;
  int shots = 0;
};

// The 480 x 640 window shows the 240 x 320 game at twice its size. Places
// below are window pixels of that layout: the menu's panel in the middle
// under the title, the HUD at the top left, the key help at the top right.
TEST_F(RealWindow, KeysAClickAResizeScreenshotsASecondInstanceAndClosing) {
  game = startGame("first");
  window = waitForWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << errors("first");

  // The menu: its text on the panel, the gradient beside it.
  Shot menu;
  ASSERT_TRUE(waitFor(&menu, [](const Shot& s) {
    // (The loading screen before it has text there too, but no panel.)
    return s.image.width == 480 && s.image.height == 640 && s.panel(140, 300, 340, 540, 20) > 5000;
  })) << "no menu panel at the window's centre\n" << errors("first");
  EXPECT_GT(menu.count(140, 300, 340, 540, isText), 500) << "the menu's text";
  EXPECT_EQ(menu.count(10, 300, 110, 540, isText), 0) << "the gradient beside the menu";
  EXPECT_GT(menu.count(10, 300, 110, 540, [](int32_t p) { return b(p) > 0x90 && r(p) < 0x40; }), 20000);

  // A second instance is refused at once, with status 0, and the first plays on.
  second = startGame("second");
  EXPECT_EQ(waitExit(&second, 10), 0) << errors("second");
  EXPECT_EQ(errors("second"), "tolvane: already running\n");

  // A real click on the third item, "Sound on": it switches and is saved.
  ASSERT_TRUE(run("xdotool mousemove --window " + window + " 240 368 click 1"));
  fs::path saved = root / "save" / "tolvane";
  std::vector<uint8_t> bytes;
  for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end && bytes.size() != 6;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(saved, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_EQ(bytes.size(), 6u) << "the click did not reach the sound item";
  EXPECT_EQ(bytes[4], 1) << "the flags word holds sound off";

  // Up twice to "New game", Enter: the tee view with the HUD and the key help.
  ASSERT_TRUE(keys("Up Up Return"));
  Shot tee;
  // (Under the wipe into the hole the title's gradient is as blue as the sky:
  // the view is there once the grass and the HUD are too.)
  ASSERT_TRUE(waitFor(&tee, [](const Shot& s) {
    return s.count(170, 5, 340, 60, isSky) > 5000 && s.count(240, 400, 480, 460, isGrass) > 5000 &&
           s.panel(104, 6, 148, 34, 300) > 600;
  })) << "no sky above the horizon, grass below and the HUD: the hole never started";
  EXPECT_GT(tee.count(240, 400, 480, 460, isGrass), 5000) << "grass below the horizon";
  // The top line of each panel lies over the sky.
  EXPECT_GT(tee.panel(104, 6, 148, 34, 300), 600) << "the HUD panel right of \"Hole 1\"";
  EXPECT_GT(tee.count(4, 4, 150, 170, isText), 500) << "the HUD's text";
  EXPECT_GT(tee.panel(452, 6, 472, 34, 300, keyHelpOver), 300) << "the key help panel right of \"1 Club\"";
  EXPECT_GT(tee.count(352, 4, 476, 204, isText), 500) << "the key help's text";

  // Right and left turn the aim and back; 1 opens the club list, taller
  // than the key help, and 3 chooses the 3-iron, which the HUD's club line shows.
  ASSERT_TRUE(keys("Right Left 1"));
  Shot clubs;
  EXPECT_TRUE(waitFor(&clubs, [](const Shot& s) { return s.count(340, 260, 476, 360, isText) > 300; }))
      << "no club list";
  ASSERT_TRUE(keys("3"));
  Shot chosen;
  EXPECT_TRUE(waitFor(&chosen, [](const Shot& s) { return s.count(340, 260, 476, 360, isText) < 50; }))
      << "the club list stayed open";
  EXPECT_FALSE(chosen.sameIn(tee, 4, 104, 150, 134)) << "the HUD's club line did not change";

  // Enter starts the swing's power meter, Enter again stops it once its
  // orange bar has risen a fifth of the way (20 of its 100 game rows, in the
  // meter at the bottom right); the ball flies and stops, and the HUD's par
  // line counts the second stroke.
  ASSERT_TRUE(keys("Return"));
  Shot meter;
  ASSERT_TRUE(waitFor(&meter, [](const Shot& s) { return s.count(336, 424, 384, 624, isMeterBar) >= 48 * 40; }))
      << "the power meter never filled";
  ASSERT_TRUE(keys("Return"));
  Shot next;
  EXPECT_TRUE(waitFor(&next, [&](const Shot& s) {
    return !s.sameIn(chosen, 4, 38, 150, 66) && s.count(352, 4, 476, 204, isText) > 500;
  })) << "no second stroke: the swing never happened";

  // 7 opens the map: the course from above, with no sky, and its key help.
  ASSERT_TRUE(keys("7"));
  Shot map;
  EXPECT_TRUE(waitFor(&map, [](const Shot& s) {
    return s.count(170, 5, 340, 60, isSky) < 100 && s.count(160, 200, 480, 640, isGrass) > 30000;
  })) << "no map";
  EXPECT_GT(map.count(350, 4, 476, 240, isText), 500) << "the map's key help";

  // A resize to 640 x 480: the game becomes 320 x 240 and fills the window,
  // the new strip on the right too; the map, fitted again to ball and flag
  // where the new size would hide them, may leave its own backdrop there.
  ASSERT_TRUE(run("xdotool windowsize " + window + " 640 480"));
  Shot wide;
  EXPECT_TRUE(waitFor(&wide, [](const Shot& s) {
    return s.image.width == 640 && s.image.height == 480 && s.count(480, 0, 640, 480, isBlack) == 0 &&
           s.count(0, 0, 640, 480, isGrass) > 5000;
  })) << "the game did not take the window's new size";

  // Closing the window ends the program with status 0.
  ASSERT_TRUE(closeWindow());
  EXPECT_EQ(waitExit(&game, 20), 0) << errors("first");
}

// Xvfb has no window manager: F11 cannot ask one for the fullscreen state.
// The window itself becomes the screen's size, and the game is drawn
// across all of it; F11 again gives the window back where it was.
TEST_F(RealWindow, F11WithoutAWindowManagerFillsTheScreenAndF11AgainGivesTheWindowBack) {
  game = startGame("fullscreen");
  window = waitForWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << errors("fullscreen");
  Shot menu;
  ASSERT_TRUE(waitFor(&menu, [](const Shot& s) { return s.panel(140, 300, 340, 540, 20) > 5000; }))
      << errors("fullscreen");
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(geometry(&x, &y, &w, &h));
  const int windowX = x, windowY = y;
  ASSERT_EQ(w, 480);
  ASSERT_EQ(h, 640);

  ASSERT_TRUE(keys("F11"));
  Shot full;
  // The 640 x 512 game doubled, its menu panel in the middle of the screen:
  // drawn for the size the window really has.
  EXPECT_TRUE(waitFor(&full, [&](const Shot& s) {
    return geometry(&x, &y, &w, &h) && s.image.width == 1280 && s.image.height == 1024 &&
           s.panel(500, 420, 780, 700, 20) > 20000 && s.count(1200, 900, 1280, 1024, isBlack) == 0;
  })) << "the window is " << w << " x " << h << " at " << x << ", " << y << "\n" << errors("fullscreen");
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  ASSERT_TRUE(keys("F11"));
  Shot back;
  EXPECT_TRUE(waitFor(&back, [&](const Shot& s) {
    return geometry(&x, &y, &w, &h) && s.image.width == 480 && s.image.height == 640 &&
           s.panel(140, 300, 340, 540, 20) > 5000;
  })) << "the window is " << w << " x " << h << "\n" << errors("fullscreen");
  EXPECT_EQ(x, windowX);
  EXPECT_EQ(y, windowY);

  ASSERT_TRUE(closeWindow());
  EXPECT_EQ(waitExit(&game, 20), 0) << errors("fullscreen");
  EXPECT_EQ(errors("fullscreen"), "");
}

// ALSA with no card to find (an empty configuration has none): the game
// says so in one line of its own, once, and ALSA's own complaints stay out
// of the terminal.
TEST_F(RealWindow, WithoutASoundCardOneLineSaysSoundOffAndAlsaSaysNothing) {
  fs::path noCards = root / "no-cards.conf";
  std::ofstream(noCards) << "";
  game = startGame("no-sound", {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + noCards.string()});
  window = waitForWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << errors("no-sound");
  Shot menu;
  ASSERT_TRUE(waitFor(&menu, [](const Shot& s) { return s.panel(140, 300, 340, 540, 20) > 5000; }));
  // The menu's music is the first cue: it finds no device, and the line comes.
  const std::string soundOff = "tolvane: no audio device: sound off\n";
  for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end && errors("no-sound").empty();)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(errors("no-sound"), soundOff);
  // A new game's cues, up to the tee view, ask no more.
  ASSERT_TRUE(keys("Return"));
  Shot tee;
  ASSERT_TRUE(waitFor(&tee, [](const Shot& s) {
    return s.count(170, 5, 340, 60, isSky) > 5000 && s.count(240, 400, 480, 460, isGrass) > 5000;
  })) << "the hole never started\n" << errors("no-sound");
  ASSERT_TRUE(closeWindow());
  EXPECT_EQ(waitExit(&game, 20), 0) << errors("no-sound");
  EXPECT_EQ(errors("no-sound"), soundOff);
}

}  // namespace
