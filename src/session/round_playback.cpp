// round_playback.cpp -- a second game on the replay of a kept round, shown in the running game's frame until it is over.
#include "session/round_playback.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/vdisplay.h"
#include "engine/vmenu.h"
#include "engine/vtext.h"
#include "game/golf.h"
#include "game/round_replays.h"
#include "runtime/device.h"
#include "runtime/keys.h"
#include "session/replay_input.h"
#include "session/replay_player.h"
#include "session/session_device.h"

namespace {

constexpr int32_t kWatchFrameMs = 16;
// Replays within replays, this deep at most.
constexpr int kDeepestWatch = 4;

// The replayed game's input, which also stops when the watcher leaves.
class WatchedInput : public ReplayInput {
 public:
  explicit WatchedInput(ReplayPlayer& player) : ReplayInput(player) {}
  bool isRunning(Viewport& game) override { return !leaving && ReplayInput::isRunning(game); }
  bool leaving = false;
};

// The replayed game's device: the recorded clock and day, its sleeps shortened
// by the speed, its frames copied into the running game's, and the running
// game's keys read at every sleep.
class WatchDevice : public SessionDevice {
 public:
  WatchDevice(Device& platform, WatchedInput& input, Golf& live, const ReplayStart& start)
      : SessionDevice(platform, input, true), platform_(platform), input_(input), live_(live), pocketPC_(start.pocketPC) {
    recordedDay = start.day;
  }

  void sleep(int32_t ms) override {
    takeKeys();
    if (skipping_ && watched) {
      if (watched->state != StateAiming) {
        leftAim_ = true;
      } else if (leftAim_) {
        skipping_ = false;
      }
    }
    int32_t wait = skipping_ || speed == 0 ? 0 : ms / speed;
    if (wait > 0) platform_.sleep(wait);
  }

  void requestRepaint(int32_t, int32_t, int32_t, int32_t) override {
    if (!watched) return;
    // Centred in the running game's frame, shrunk to fit when it is larger
    // (nearest pixels, the shape kept); what lies outside is black.
    int32_t lw = live_.getWidth(), lh = live_.getHeight();
    int32_t ww = watched->getWidth(), wh = watched->getHeight();
    if (lw <= 0 || lh <= 0 || ww <= 0 || wh <= 0 || live_.frameBuffer.length < int64_t{lw} * lh ||
        watched->frameBuffer.length < int64_t{ww} * wh)
      return;
    int64_t fw = ww, fh = wh;
    if (fw > lw || fh > lh) {
      if (int64_t{lw} * wh <= int64_t{lh} * ww) {
        fw = lw;
        fh = std::max<int64_t>(1, int64_t{wh} * lw / ww);
      } else {
        fh = lh;
        fw = std::max<int64_t>(1, int64_t{ww} * lh / wh);
      }
    }
    int64_t ox = (lw - fw) / 2, oy = (lh - fh) / 2;
    for (int32_t y = 0; y < lh; ++y) {
      int32_t* row = live_.frameBuffer.data + int64_t{y} * lw;
      int64_t fy = y - oy;
      const int32_t* from = fy >= 0 && fy < fh ? watched->frameBuffer.data + fy * wh / fh * ww : nullptr;
      for (int32_t x = 0; x < lw; ++x) {
        int64_t fx = x - ox;
        row[x] = from && fx >= 0 && fx < fw ? from[fx * ww / fw] : static_cast<int32_t>(0xFF000000);
      }
    }
    platform_.requestRepaint(0, 0, lw, lh);
  }

  bool isPocketPC() override { return pocketPC_; }

  // The running game's keys: the speed, the skip and leaving. A stopped game leaves too.
  void takeKeys() {
    if (live_.isStopped()) input_.leaving = true;
    for (int32_t code; (code = live_.nextKey()) != kKeyNone;) {
      if (code == kKeyBack) {
        input_.leaving = true;
      } else if (code == kKeyRight || code == kKeypadRight) {
        skipping_ = true;
        leftAim_ = false;
      } else {
        speed = watchSpeedForKey(code, speed);
      }
    }
  }

  Golf* watched = nullptr;
  int speed = 1;

 private:
  Device& platform_;
  WatchedInput& input_;
  Golf& live_;
  bool pocketPC_;
  bool skipping_ = false;
  bool leftAim_ = false;
};

}  // namespace

int watchSpeedForKey(int code, int speed) {
  switch (code) {
    case '1': return 1;
    case '2': return 2;
    case '8': return 8;
    case '0': return 0;
    default: return speed;
  }
}

bool watchRoundReplay(Golf& live, Device& platform, const std::string& path, int depth) {
  std::string error;
  std::unique_ptr<ReplayPlayer> player = openReplay(path, &error);
  ReplaySaveFolder saves;
  if (!player || !saves.make(player->start(), &error)) {
    std::fprintf(stderr, "tolvane: cannot play the round: %s\n", error.c_str());
    return false;
  }
  Device& liveDevice = device();
  // What the replayed game's set-up sets for every game, given back after.
  bool pocketPcMenus = Vmenu::pocketPcPlatform;
  Ref<Vfont> font = Vtext::defaultFont;
  int32_t textColour = Vtext::defaultTextColour;
  int32_t stackMargin = Vsprite::stackMargin;
  WatchedInput input(*player);
  WatchDevice watching(platform, input, live, player->start());
  watching.setSaveFolder(saves.path());
  installDevice(&watching);
  {
    Ref<Golf> watched = make<Golf>();
    watched->setInput(&input);
    player->stopsWhenOver(watched.get());
    watched->attachDisplay(make<Vdisplay>());
    watched->setSize(player->start().gameWidth, player->start().gameHeight);
    watching.watched = watched.get();
    size_t slash = path.rfind('/');
    installRoundWatching(*watched, watching, slash == std::string::npos ? std::string() : path.substr(0, slash + 1), depth + 1);
    watched->run();
    if (!player->error().empty()) std::fprintf(stderr, "tolvane: %s\n", player->error().c_str());
    // The last frame stays until a key.
    while (!input.leaving && !live.isStopped() && live.nextKey() == kKeyNone) platform.sleep(kWatchFrameMs);
    watching.watched = nullptr;
    watched->releaseScene();
    watched->setInput(nullptr);
  }
  Vmenu::pocketPcPlatform = pocketPcMenus;
  Vtext::defaultFont = font;
  Vtext::defaultTextColour = textColour;
  Vsprite::stackMargin = stackMargin;
  installDevice(&liveDevice);
  live.invalidateRect(0, 0, live.getWidth(), live.getHeight());
  return true;
}

void installRoundWatching(Golf& game, Device& platform, const std::string& folder, int depth) {
  if (depth >= kDeepestWatch) return;
  Golf* g = &game;
  Device* p = &platform;
  game.watchRound = [g, p, folder, depth](const RoundRecord& round) {
    char name[kRoundReplayNameBytes];
    roundReplayName(round, name);
    return watchRoundReplay(*g, *p, folder + name, depth);
  };
}
