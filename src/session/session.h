// session.h -- one start-up for every backend: the recorder or player, the save folder, the input source, the session device and the sized game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/input_source.h"
#include "game/golf.h"
#include "runtime/device.h"
#include "runtime/object.h"
#include "session/replay_player.h"
#include "session/replay_recorder.h"
#include "session/round_recorder.h"
#include "session/session_device.h"

struct ShellOptions;

// What a backend starts the game with. A replay decides the size, the
// device kind and the save folder itself (SessionFiles fills them in).
struct SessionPlan {
  int gameWidth = 240;
  int gameHeight = 320;
  bool pocketPC = false;
  std::string programFolder;  // the data files
  std::string saveFolder;     // the saved game
  // At most one of these; both outlive the session.
  ReplayRecorder* recorder = nullptr;
  ReplayPlayer* player = nullptr;
  // A live session writes each round it finishes as a replay into the save folder.
  bool keepRounds = true;
  // Where the Records screen finds the kept rounds' replays to play: the
  // save folder when live (empty: there), the replay file's folder when replaying.
  std::string roundsFolder;
};

// The files a session's options name, owned for the run: the recording being
// written or the replay being played, with the replay's own save folder.
class SessionFiles {
 public:
  // The folders from --data and --save-dir (or their defaults); the game
  // size is the backend's to fill in unless a replay gives it.
  explicit SessionFiles(const ShellOptions& options);
  SessionFiles(const SessionFiles&) = delete;
  SessionFiles& operator=(const SessionFiles&) = delete;

  // --replay: reads the recording and makes a save folder holding its saved
  // game; from then on the plan has the recording's size, device kind and
  // that folder. True without --replay. False with a one-line reason.
  bool openReplay(std::string* error);
  // --record: creates the replay file. True without --record.
  bool openRecording(std::string* error);

  SessionPlan plan;
  ReplayRecorder* recorder() { return recorder_.get(); }
  ReplayPlayer* player() { return player_.get(); }
  const std::string& replayPath() const { return replayPath_; }
  const std::string& recordPath() const { return recordPath_; }

  // After the game has stopped: writes what the recording still holds and
  // closes it. False when a write failed (a line has said so).
  bool finishRecording();

 private:
  std::string replayPath_;
  std::string recordPath_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<ReplayPlayer> player_;
  ReplaySaveFolder replaySaves_;
};

// Replaying: how the backend keeps the recording's pace. onReplayClock has
// the recorded session's time before each clock reading is handed to the
// game; with replaySleeps the game's own sleeps happen too.
struct ReplayPace {
  std::function<void(int64_t sessionMs)> onReplayClock;
  bool replaySleeps = true;
};

// The game on a backend's device, started in the one order every backend
// uses: the folders onto the device, the input source (live, recording or
// replaying), the device installed (behind the session device while
// recording or replaying), the recording's start record, the game (the
// title state) reading that source, its display, its size. The backend
// supplies only the device (clock, presenting, sound) and pumps the input.
// The device is installed from construction to destruction: one session at
// a time.
class Session {
 public:
  Session(Device& platform, const SessionPlan& plan, ReplayPace pace = {});
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Takes the scene down and uninstalls the device.
  ~Session();

  Golf& game() { return *game_; }
  Ref<Golf> gameRef() { return game_; }
  bool replaying() const { return player_ != nullptr; }
  ReplayPlayer* player() const { return player_; }
  // A live session's keeper of its rounds' replays; null when replaying or not keeping them.
  RoundRecorder* rounds() { return rounds_.get(); }

  // The scene goes, and the device is uninstalled; the game object stays for
  // the backend's last questions. The destructor does it too.
  void end();

 private:
  // Null when live.
  std::unique_ptr<InputSource> input_;
  std::unique_ptr<RoundRecorder> rounds_;  // live sessions
  std::unique_ptr<SessionDevice> sessionDevice_;
  ReplayPlayer* player_;
  Ref<Golf> game_;
  bool ended_ = false;
};
