// headless_runner.cpp -- the headless run: virtual clock advances, scripted input, screenshots and the trace.
#include "shell/headless_runner.h"

#include <algorithm>

#include "engine/vdisplay.h"
#include "shell/folders.h"
#include "shell/key_mapping.h"
#include "shell/png_writer.h"
#include "shell/shell_options.h"

namespace {

// Length of the UTF-8 sequence that starts with this byte.
size_t sequenceLength(unsigned char lead) {
  // Tested from the largest lead byte down, so 0xe2 fails the first test and gives 3. A stray
  // continuation byte such as 0x80 gives 1, which keeps type() moving forward.
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

}  // namespace

// The device's hooks capture this, so the runner has to stay at one address while the device can
// call them. device_ reads config_, since the parameter has been moved from.
HeadlessRunner::HeadlessRunner(HeadlessConfig config) : config_(std::move(config)), device_(config_.pocketPC) {
  device_.setProgramFolder(config_.programFolder);
  device_.setSaveFolder(config_.saveFolder);
  device_.onAdvance = [this] { advanced(); };
  device_.onCue = [this](const std::string& cue) {
    if (config_.trace) std::fprintf(config_.trace, "%lld sound %s\n", static_cast<long long>(nowMs()), cue.c_str());
  };
  device_.onExit = [this] { stop(); };
  installDevice(&device_);
  // The start-up order of the windowed game: display, game, title state, size.
  game_ = make<Golf>();
  game_->attachDisplay(make<Vdisplay>());
  game_->setSize(config_.gameWidth, config_.gameHeight);
  traceState();
}

// The game goes while the device is still installed, the reverse of construction.
HeadlessRunner::~HeadlessRunner() {
  game_->releaseScene();
  game_ = Ref<Golf>();
  installDevice(nullptr);
}

// A limit of 0 stops the game before it runs at all. Afterwards the script's events are delivered
// from inside game_->run(), through the device's onAdvance hook.
int HeadlessRunner::run() {
  if (config_.maxMs == 0) stop();
  if (game_->isRunning()) game_->run();
  return error_.empty() ? 0 : 1;
}

void HeadlessRunner::advanced() {
  // One advance may pass several events: a clock going from 90 to 130 delivers those at 100 and
  // 120 now, in script order. The index moves on before deliver() runs, and a stopped game gets no
  // further events.
  while (nextEvent_ < config_.script.size() && config_.script[nextEvent_].timeMs <= nowMs() && game_->isRunning())
    deliver(config_.script[nextEvent_++]);
  // Traced after the input, so a state change made by an event carries the time of that same
  // advance.
  traceState();
  if (onFrame && game_->isRunning()) onFrame(*this);
  if (config_.maxMs >= 0 && nowMs() >= config_.maxMs) stop();
}

// Compares only at each call, so a state entered and left between two advances leaves no trace
// line.
void HeadlessRunner::traceState() {
  if (game_->state == lastState_) return;
  lastState_ = game_->state;
  if (config_.trace) std::fprintf(config_.trace, "%lld state %d\n", static_cast<long long>(nowMs()), lastState_);
}

void HeadlessRunner::deliver(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Press: press(event.code); break;
    case ScriptEvent::Release: release(event.code); break;
    case ScriptEvent::Type: type(event.text); break;
    case ScriptEvent::Tap: tap(event.x, event.y); break;
    case ScriptEvent::Resize: resize(event.x, event.y); break;
    case ScriptEvent::Screenshot:
      if (!screenshot(event.text)) {
        // screenshot() has already set error_; the script line goes in front, and the non-empty
        // text makes run() return 1.
        error_ = "line " + std::to_string(event.line) + ": " + error_;
        stop();
      }
      break;
    case ScriptEvent::Quit: stop(); break;
  }
}

void HeadlessRunner::press(int code) { game_->keyPressed(code); }
void HeadlessRunner::release(int code) { game_->keyReleased(code); }

void HeadlessRunner::type(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    // Cut to the bytes left, so a sequence truncated at the end of the text is not read past it.
    // At most 4 bytes are copied, which leaves a terminating zero in one.
    size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    char one[5] = {};
    text.copy(one, n, i);
    i += n;
    // A digit is a key of its own (down, then up); anything else is typed text.
    if (n == 1 && one[0] >= '0' && one[0] <= '9') {
      press(one[0]);
      release(one[0]);
      continue;
    }
    // Four slots are enough even if a broken sequence gives a code per byte. For the bytes c3 a9
    // the code point is 0xe9, delivered as -23.
    int codes[4];
    int count = textCodes(one, 0, 0, codes, 4);
    for (int k = 0; k < count; k++) {
      press(codes[k]);
      release(codes[k]);
    }
  }
}

// The position is stored first because the key press is what makes the game look at it.
void HeadlessRunner::tap(int32_t x, int32_t y) {
  game_->stylusX.store(x);
  game_->stylusY.store(y);
  press(kKeyAction);
  release(kKeyAction);
}

void HeadlessRunner::resize(int32_t width, int32_t height) { game_->setSize(width, height); }

bool HeadlessRunner::screenshot(const std::string& path) {
  int32_t w = game_->getWidth(), h = game_->getHeight();
  // Widened to 64 bits so the product cannot overflow; 240 x 320 needs 76800 pixels in the buffer.
  if (w <= 0 || h <= 0 || game_->frameBuffer.length < static_cast<int64_t>(w) * h) {
    error_ = "screenshot " + path + ": the game has no picture yet";
    return false;
  }
  if (!writePng(path, game_->frameBuffer.data, w, h)) {
    error_ = "screenshot: cannot write " + path;
    return false;
  }
  return true;
}

void HeadlessRunner::stop() { game_->stop(); }

int runHeadless(const ShellOptions& options) {
  HeadlessConfig config;
  if (!options.scriptPath.empty()) {
    std::string text;
    std::FILE* in = options.scriptPath == "-" ? stdin : std::fopen(options.scriptPath.c_str(), "rb");
    if (!in) {
      std::fprintf(stderr, "tolvane: cannot read the script %s\n", options.scriptPath.c_str());
      return 2;
    }
    char block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, n);
    // Standard input was not opened here, so it is left open.
    if (in != stdin) std::fclose(in);
    ParsedScript parsed = parseScript(text);
    if (!parsed.error.empty()) {
      std::fprintf(stderr, "tolvane: %s: %s\n", options.scriptPath.c_str(), parsed.error.c_str());
      // Status 2 means the script could not be read or parsed, 1 that the run itself failed.
      return 2;
    }
    config.script = std::move(parsed.events);
  }
  // The default 480 x 640 window has scale 2, giving a 240 x 320 game.
  int scale = pixelScale(options, options.windowWidth);
  config.gameWidth = options.windowWidth / scale;
  config.gameHeight = options.windowHeight / scale;
  config.pocketPC = options.pocketPC;
  config.programFolder = dataFolder(options.dataDir, executableFolder());
  config.saveFolder = options.saveDir.empty() ? defaultSaveFolder() : options.saveDir;
  config.maxMs = options.maxMs;
  config.trace = options.trace ? stdout : nullptr;
  HeadlessRunner runner(std::move(config));
  int status = runner.run();
  if (status != 0) std::fprintf(stderr, "tolvane: %s: %s\n", options.scriptPath.c_str(), runner.error().c_str());
  std::fflush(stdout);
  return status;
}
