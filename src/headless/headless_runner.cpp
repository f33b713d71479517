// headless_runner.cpp -- the headless run: virtual clock advances, scripted input, screenshots and the trace.
#include "headless/headless_runner.h"

#include <algorithm>
#include <chrono>

#include "headless/png_writer.h"
#include "headless/quit_signals.h"
#include "session/shell_options.h"
#include "session/typed_text.h"

namespace {

// Length of the UTF-8 sequence that starts with this byte.
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

}  // namespace

HeadlessRunner::HeadlessRunner(HeadlessConfig config) : config_(std::move(config)), device_(config_.pocketPC) {
  device_.onAdvance = [this] { advanced(); };
  device_.onCue = [this](const std::string& cue) {
    if (config_.trace) std::fprintf(config_.trace, "%lld sound %s\n", static_cast<long long>(nowMs()), cue.c_str());
  };
  device_.onExit = [this] { stop(); };
  ReplayPace pace;
  pace.onReplayClock = [this](int64_t sessionMs) { device_.followClock(sessionMs); };
  session_ = std::make_unique<Session>(device_, config_, std::move(pace));
  game_ = &session_->game();
  traceState();
}

HeadlessRunner::~HeadlessRunner() = default;

int HeadlessRunner::run() {
  if (config_.maxMs == 0) stop();
  if (gameRunning()) game_->run();
  if (error_.empty()) noteUndelivered();
  return error_.empty() ? 0 : 1;
}

// A script event the run never reached did not happen: a screenshot that was
// never taken must not pass for one that was. A quit left over is the one
// thing that needs no delivering, and after the script's own quit nothing
// is expected.
void HeadlessRunner::noteUndelivered() {
  // A quit signal ends the run as its quit would.
  if (quitByScript_ || quitSignal()) return;
  size_t i = nextEvent_;
  while (i < config_.script.size() && config_.script[i].kind == ScriptEvent::Quit) ++i;
  if (i == config_.script.size()) return;
  const ScriptEvent& event = config_.script[i];
  std::string why;
  if (config_.player && config_.player->over()) {
    why = "the replay ended";
  } else if (config_.maxMs >= 0 && nowMs() >= config_.maxMs) {
    why = "--max-ms " + std::to_string(config_.maxMs) + " ended the run";
  } else {
    why = "the game ended";
  }
  error_ = "line " + std::to_string(event.line) + ": " + why + " at " + std::to_string(nowMs()) +
           " ms, before this event's time " + std::to_string(event.timeMs) + " ms: it never happened";
}

void HeadlessRunner::advanced() {
  if ((config_.endAfterScript && scriptPlayed_) || quitSignal()) stop();
  while (nextEvent_ < config_.script.size() && config_.script[nextEvent_].timeMs <= nowMs() && gameRunning())
    deliver(config_.script[nextEvent_++]);
  traceState();
  if (config_.timing) noteTimes();
  if (onFrame && gameRunning()) onFrame(*this);
  if (config_.maxMs >= 0 && nowMs() >= config_.maxMs) stop();
  scriptPlayed_ = nextEvent_ == config_.script.size();
}

// The runner's own look at the stop flag: asked through the game's
// isRunning, from inside its sleep, the question would be a take of the
// input source, and a replay (with another script) asks it a different
// number of times.
bool HeadlessRunner::gameRunning() { return !game_->isStopped(); }

void HeadlessRunner::traceState() {
  if (game_->state == lastState_) return;
  lastState_ = game_->state;
  // The number first, as scripts read it, then the name a person reads.
  if (config_.trace)
    std::fprintf(config_.trace, "%lld state %d %s\n", static_cast<long long>(nowMs()), lastState_,
                 gameStateName(lastState_));
}

void HeadlessRunner::noteTimes() {
  auto note = [this](const char* what) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(config_.timing, "timing %s %lld\n", what,
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(config_.timing);
  };
  // The frame is shown once the game has asked for a repaint of it.
  if (!firstFrameNoted_ && device_.repaintCount() > 0) {
    firstFrameNoted_ = true;
    note("first-frame");
  }
  if (!menuNoted_ && game_->state == StateMenu && game_->gameMenu && game_->gameMenu->hasParent() &&
      device_.repaintCount() > 0) {
    menuNoted_ = true;
    note("menu");
  }
}

void HeadlessRunner::deliver(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Press: press(event.code); break;
    case ScriptEvent::Release: release(event.code); break;
    case ScriptEvent::Type: type(event.text); break;
    case ScriptEvent::Tap: tap(event.x, event.y); break;
    case ScriptEvent::Resize: resize(event.x, event.y); break;
    case ScriptEvent::Screenshot:
      if (!screenshot(event.text, event.x ? config_.scale : 1)) {
        error_ = "line " + std::to_string(event.line) + ": " + error_;
        stop();
      }
      break;
    case ScriptEvent::Quit:
      quitByScript_ = true;
      stop();
      break;
  }
}

void HeadlessRunner::press(int code) { game_->keyPressed(code); }
void HeadlessRunner::release(int code) { game_->keyReleased(code); }

void HeadlessRunner::type(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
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
    int codes[4];
    int count = textCodes(one, false, 0, codes, 4);
    for (int k = 0; k < count; k++) {
      press(codes[k]);
      release(codes[k]);
    }
  }
}

void HeadlessRunner::tap(int32_t x, int32_t y) {
  game_->stylusX.store(x);
  game_->stylusY.store(y);
  press(kKeyAction);
  release(kKeyAction);
}

void HeadlessRunner::resize(int32_t width, int32_t height) { game_->setSize(width, height); }

bool HeadlessRunner::screenshot(const std::string& path, int scale) {
  int32_t w = game_->getWidth(), h = game_->getHeight();
  if (w <= 0 || h <= 0 || game_->frameBuffer.length < static_cast<int64_t>(w) * h) {
    error_ = "screenshot " + path + ": the game has no picture yet";
    return false;
  }
  const int32_t* pixels = game_->frameBuffer.data;
  if (int64_t{w} * h * scale * scale > kMaxScreenshotPixels) {
    error_ = "screenshot " + path + ": " + std::to_string(w * scale) + "x" + std::to_string(h * scale) +
             " is a larger picture than a screenshot may be (" + std::to_string(kMaxScreenshotPixels) + " pixels)";
    return false;
  }
  std::vector<int32_t> enlarged;
  if (scale > 1) {
    enlarged.resize(static_cast<size_t>(w) * scale * h * scale);
    for (int32_t y = 0; y < h * scale; ++y)
      for (int32_t x = 0; x < w * scale; ++x)
        enlarged[static_cast<size_t>(y) * w * scale + x] = pixels[(y / scale) * w + x / scale];
    pixels = enlarged.data();
    w *= scale;
    h *= scale;
  }
  if (!writePng(path, pixels, w, h)) {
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
    for (size_t n; text.size() <= kMaxScriptBytes && (n = std::fread(block, 1, sizeof block, in)) > 0;)
      text.append(block, n);
    if (in != stdin) std::fclose(in);
    if (text.size() > kMaxScriptBytes) {
      std::fprintf(stderr, "tolvane: the script %s is longer than a script may be (%zu bytes)\n",
                   options.scriptPath.c_str(), kMaxScriptBytes);
      return 2;
    }
    ParsedScript parsed = parseScript(text);
    if (!parsed.error.empty()) {
      std::fprintf(stderr, "tolvane: %s: %s\n", options.scriptPath.c_str(), parsed.error.c_str());
      return 2;
    }
    config.script = std::move(parsed.events);
  }
  config.maxMs = options.maxMs;
  // Without --max-ms, a quit or a replay's end, nothing else would end it.
  bool quits = false;
  for (const ScriptEvent& event : config.script) quits = quits || event.kind == ScriptEvent::Quit;
  config.endAfterScript = options.maxMs < 0 && options.replayPath.empty() && !quits;
  config.trace = options.trace ? stdout : nullptr;
  config.timing = options.timing ? stderr : nullptr;

  SessionFiles files(options);
  int scale = pixelScale(options, options.windowWidth);
  files.plan.gameWidth = options.windowWidth / scale;
  files.plan.gameHeight = options.windowHeight / scale;
  std::string error;
  if (!files.openRecording(&error) || !files.openReplay(&error)) {
    std::fprintf(stderr, "tolvane: %s\n", error.c_str());
    return 2;
  }
  if (files.player()) {
    for (const ScriptEvent& event : config.script) {
      if (event.kind != ScriptEvent::Screenshot && event.kind != ScriptEvent::Quit) {
        std::fprintf(stderr, "tolvane: %s: line %d: a replay takes its input from the recording; its script may only "
                     "take screenshots and quit\n", options.scriptPath.c_str(), event.line);
        return 2;
      }
    }
  }
  static_cast<SessionPlan&>(config) = files.plan;
  config.scale = scale;
  int status = 0;
  {
    HeadlessRunner runner(std::move(config));
    status = runner.run();
    if (status != 0) std::fprintf(stderr, "tolvane: %s: %s\n", options.scriptPath.c_str(), runner.error().c_str());
  }
  if (!files.finishRecording()) status = status ? status : 1;
  if (files.player() && !reportReplayEnd(*files.player(), options.replayPath)) status = status ? status : 1;
  std::fflush(stdout);
  return status;
}
