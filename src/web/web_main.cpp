// web_main.cpp -- the browser build's entry: the page's options, the one start-up on the web device, the game loop, and the page's calls in.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "game/golf.h"
#include "session/frame_digest.h"
#include "session/game_frame.h"
#include "session/session.h"
#include "session/shell_options.h"
#include "web/web_bench.h"
#include "web/web_device.h"
#include "web/web_gestures.h"
#include "web/web_info.h"
#include "web/web_keys.h"
#include "web/web_layout.h"
#include "web/web_page.h"
#include "web/web_script.h"

namespace {

// The page packages the data files here and mounts the browser's storage there.
constexpr const char* kDataFolder = "/data/";
constexpr const char* kSaveFolder = "/save/";

struct WebGame {
  std::unique_ptr<SessionFiles> files;
  std::unique_ptr<WebDevice> device;
  std::unique_ptr<Session> session;
  WebLayout layout;
  MapGestures mapGestures;
  int replayResult = -1;  // -1 no replay, or not over; 0 played to its end; 1 out of step or cut off
  std::string lastDigest;  // the framebuffer's when the game ended
};

// Made once by main and kept: the page's calls arrive while the game sleeps
// and after it has ended.
WebGame* web = nullptr;

Golf* runningGame() { return web && web->session ? &web->session->game() : nullptr; }

// Where the page's keys and taps go: nowhere while a replay plays (its
// input is the recording's, the stylus position among it).
Golf* inputGame() {
  Golf* game = runningGame();
  return game && !web->session->replaying() ? game : nullptr;
}

// A gesture's keys, on the map only (the gesture may outlast it).
void pressKeys(const MapGestures::Keys& keys) {
  Golf* game = inputGame();
  if (!game || game->state != StateMapView) return;
  for (int32_t i = 0; i < keys.count; ++i) {
    game->keyPressed(keys.codes[i]);
    game->keyReleased(keys.codes[i]);
  }
}

// Replaying, each clock reading waits until as much time has passed since
// the first one as had in the recorded session; with ?fast it only lets the
// browser have its turns.
ReplayPace replayPace(bool fast) {
  ReplayPace pace;
  pace.replaySleeps = false;
  pace.onReplayClock = [fast, start = 0.0, started = false](int64_t sessionMs) mutable {
    web->device->yieldIfLong();
    if (fast) return;
    double now = webPage::nowMs();
    if (!started) {
      start = now - static_cast<double>(sessionMs);
      started = true;
    }
    double due = start + static_cast<double>(sessionMs);
    while (now < due) {
      webPage::yieldFor(static_cast<int32_t>(due - now));
      now = webPage::nowMs();
    }
  };
  return pace;
}

int play() {
  ShellOptions options;
  options.dataDir = kDataFolder;
  options.saveDir = kSaveFolder;
  options.pocketPC = webPage::device() == "pocketpc";
  options.replayPath = webPage::replayFile();
  web->files = std::make_unique<SessionFiles>(options);
  std::string error;
  if (!web->files->openReplay(&error)) {
    // A replay the page could not fetch says why, rather than naming the file it never got.
    std::string fetched = webPage::option("replayFetchError");
    webPage::ended(("The replay cannot be played: " + (fetched.empty() ? error : fetched)).c_str());
    return 1;
  }
  ReplayPlayer* player = web->files->player();
  // ?script=URL: the headless runner's input, on the virtual clock.
  std::string scriptPath = webPage::option("scriptFile");
  WebScript script;
  if (!scriptPath.empty() && (player || !script.load(scriptPath, &error))) {
    std::string fetched = webPage::option("scriptFetchError");
    webPage::ended(player ? "A script and a replay cannot go together."
                          : ("The script cannot be played: " + (fetched.empty() ? error : fetched)).c_str());
    return 1;
  }
  int32_t screenShort = webPage::touchScreenShortSide();
  if (screenShort > 0)
    web->layout.startForHands(screenShort, webPage::deviceRatioTimes100(), webPage::forcedScale());
  else
    web->layout.start(webPage::roomWidth(), webPage::deviceRatioTimes100(), webPage::forcedScale(),
                      webPage::roomHeight());
  SessionPlan plan = web->files->plan;
  if (!player) {
    plan.gameWidth = web->layout.gameWidth(webPage::roomWidth());
    plan.gameHeight = web->layout.gameHeight(webPage::roomHeight());
  }
  web->device = std::make_unique<WebDevice>(plan.pocketPC);
  web->device->setStep(web->layout.step(), web->layout.deviceRatioTimes100());
  if (!scriptPath.empty()) web->device->useVirtualClock();
  if (!web->device->loadJpegTable(std::string(kDataFolder) + "golf.jpegs"))
    webPage::note("the JPEG pictures are missing: the game shows them black");
  web->session = std::make_unique<Session>(*web->device, plan, player ? replayPace(webPage::fastReplay()) : ReplayPace{});
  Golf* game = &web->session->game();
  web->device->onExit = [game] { game->stop(); };
  if (RoundRecorder* rounds = web->session->rounds()) {
    rounds->onRoundKept = [](const std::string& path) {
      webPage::persistSaves();
      webPage::roundKept(path.c_str());
    };
  }
  if (!scriptPath.empty())
    web->device->onAdvance = [game, &script] {
      script.deliver(*game, web->device->virtualMs());
      // Played through as fast as the page goes; after its last event the game goes on at its own pace.
      if (script.over()) web->device->keepRealPace();
    };
  web->device->setFrameSource(gameFrameSource(*game));

  game->run();

  web->lastDigest = frameDigest(*game);
  const char* message = "The game has ended. Reload the page to play again.";
  if (player) {
    web->replayResult = reportReplayEnd(*player, options.replayPath) && player->finished() ? 0 : 1;
    message = web->replayResult == 0 ? "The replay is over." : "The replay went out of step.";
  }
  web->session->end();
  std::fflush(stdout);
  webPage::ended(message);
  return 0;
}

}  // namespace

int main() {
  web = new WebGame;
  if (webPage::bench()) return runWebBench(kDataFolder);
  return play();
}

// The page's calls in. None of them runs while the game's code does: they
// come from the browser's events, in the game's sleeps.
extern "C" {

// A key event of the document. 0: not the game's (the browser keeps it);
// 1: taken; 2: taken, and the page switches fullscreen.
EMSCRIPTEN_KEEPALIVE int tolvane_key(const char* key, const char* code, int down, int ctrl, int alt, int meta) {
  WebKey k = webKey(key, code, ctrl != 0, alt != 0, meta != 0);
  Golf* game = inputGame();
  switch (k.kind) {
    case WebKey::Ignored: return 0;
    case WebKey::Swallowed: return 1;
    case WebKey::Fullscreen: return down ? 2 : 1;
    case WebKey::Key:
      if (game) down ? game->keyPressed(k.code) : game->keyReleased(k.code);
      return 1;
    case WebKey::Typed:
      if (game && down) {
        game->keyPressed(k.code);
        game->keyReleased(k.code);
      }
      return 1;
  }
  return 0;
}

// A button of the on-screen keypad, which sends the game's code itself. A
// button is a key, not a tap: the last tap's position is forgotten first,
// or the game would take the action button for a tap there again (on the
// aiming screen, a tap beside the ball turns instead of swinging).
EMSCRIPTEN_KEEPALIVE void tolvane_pad(int code, int down) {
  Golf* game = inputGame();
  if (!game || code <= kKeyNone || code > 127) return;
  if (down) {
    game->stylusX.store(0);
    game->stylusY.store(0);
    game->keyPressed(code);
  } else {
    game->keyReleased(code);
  }
}

// The stylus (a mouse button or a finger) on the canvas, at a CSS offset from its corner.
EMSCRIPTEN_KEEPALIVE void tolvane_stylus(int cssX, int cssY, int down) {
  Golf* game = inputGame();
  if (!game) return;
  game->stylusX.store(web->layout.gameCoordinate(cssX));
  game->stylusY.store(web->layout.gameCoordinate(cssY));
  down ? game->keyPressed(kKeyAction) : game->keyReleased(kKeyAction);
}

// Touch on the map: the page holds a finger's tap back while the map is
// shown (a tap leaves it), and sends a drag or a pinch here instead.
EMSCRIPTEN_KEEPALIVE int tolvane_map_shown() {
  Golf* game = inputGame();
  return game && game->state == StateMapView ? 1 : 0;
}

// A finger's tap on the map (CSS pixels from the canvas's corner): on the
// key help, the line it is on, as a tap there always does; anywhere else it
// leaves the map ("9 Back"), whichever line of the help a drag or a zoom
// last lit (an action there would repeat that line).
EMSCRIPTEN_KEEPALIVE void tolvane_map_tap(int cssX, int cssY) {
  Golf* game = inputGame();
  if (!game || game->state != StateMapView) return;
  int32_t x = web->layout.gameCoordinate(cssX), y = web->layout.gameCoordinate(cssY);
  Vmenu* help = game->mapHelp.get();
  bool onHelp = help && help->hasParent() && help->left <= x && x < help->right && help->top <= y && y < help->bottom;
  if (onHelp) {
    tolvane_stylus(cssX, cssY, 1);
    tolvane_stylus(cssX, cssY, 0);
  } else {
    game->keyPressed(kKeyMenu);
    game->keyReleased(kKeyMenu);
  }
}

// A new gesture: a finger went down, or a second one.
EMSCRIPTEN_KEEPALIVE void tolvane_map_begin() { web->mapGestures.begin(); }

// The finger is this many device pixels from where it went down.
EMSCRIPTEN_KEEPALIVE void tolvane_map_pan(int deviceDx, int deviceDy) {
  int32_t step = std::max(web->layout.step(), 1);
  pressKeys(web->mapGestures.panTo(deviceDx / step, deviceDy / step));
}

// Two fingers are distance apart, startDistance when they began (device pixels).
EMSCRIPTEN_KEEPALIVE void tolvane_map_pinch(int startDistance, int distance) {
  pressKeys(web->mapGestures.pinchTo(startDistance, distance));
}

// The room the page leaves the game changed (a resized window, a turned phone).
EMSCRIPTEN_KEEPALIVE void tolvane_room(int cssWidth, int cssHeight) {
  Golf* game = runningGame();
  if (!game) return;
  game->setSize(web->layout.gameWidth(cssWidth), web->layout.gameHeight(cssHeight));
}

// The page was hidden (1) or shown again (0): the meter and the flight hold meanwhile.
EMSCRIPTEN_KEEPALIVE void tolvane_away(int away) {
  if (web && web->device) web->device->setAway(away != 0);
}

// The page is being hidden, or a new lie is on the aiming screen: the game
// keeps the hole in progress (the save and the lie file, written through to
// the storage) at its next frame, on its own stack rather than inside this
// call.
EMSCRIPTEN_KEEPALIVE void tolvane_leave() {
  if (Golf* game = inputGame()) game->keepAsked.store(true);
}

// What the page (and its tests) may read of the game (web/web_info.h).
EMSCRIPTEN_KEEPALIVE int tolvane_info(int which) {
  Golf* game = runningGame();
  if (which == static_cast<int>(WebInfo::ReplayResult)) return web ? web->replayResult : -1;
  if (!game) return -1;
  switch (static_cast<WebInfo>(which)) {
    case WebInfo::State: return game->state;
    case WebInfo::SoundOff: return game->soundOff;
    case WebInfo::HoleIndex: return game->holeIndex;
    case WebInfo::Strokes: return game->strokes;
    case WebInfo::RoundStrokes: return game->roundStrokes;
    case WebInfo::GameWidth: return game->getWidth();
    case WebInfo::GameHeight: return game->getHeight();
    case WebInfo::ReplayResult: return web->replayResult;
    case WebInfo::Running: return game->isStopped() ? 0 : 1;
    case WebInfo::PocketPC: return web->device->isPocketPC() ? 1 : 0;
    case WebInfo::MenuShown: return game->gameMenu && game->gameMenu->hasParent() ? 1 : 0;
    case WebInfo::Step: return web->layout.step();
    case WebInfo::MapScale: return game->mapView ? game->mapView->getScale() : -1;
    case WebInfo::MapLeft: return game->mapView ? game->mapView->getX() >> kFixedShift : 0;
    case WebInfo::MapTop: return game->mapView ? game->mapView->getY() >> kFixedShift : 0;
  }
  return -1;
}

// The framebuffer's digest: the current frame's while the game runs, the last one's once it has ended.
EMSCRIPTEN_KEEPALIVE const char* tolvane_digest() {
  static std::string digest;
  Golf* game = runningGame();
  if (!game) return "";
  digest = !game->isStopped() ? frameDigest(*game) : web->lastDigest;
  return digest.c_str();
}

}  // extern "C"
