// replay_player.h -- plays a replay file's takes back to the game thread, in order, and notices when the game goes out of step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/viewport.h"
#include "session/replay_file.h"

// Used by the game thread only (and, before it starts, by start-up). Each
// take the game asks for must be the recording's next one, of the same kind;
// when the recording is over, or the game asks for something else (another
// build, other data files), the game is stopped and every further take gets
// a neutral answer: the last clock reading, no key, the last held keys, no
// new size, sound that plays.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(ReplayData data);

  const ReplayStart& start() const { return data_.start; }
  const ReplayData& data() const { return data_; }
  // The game to stop when the replay is over.
  void stopsWhenOver(Viewport* game) { game_ = game; }

  // The next take, which the game asks for as kind. False once over; out
  // then holds the neutral answer.
  bool take(TakeKind kind, Take* out);
  // The game asks whether it runs: false from the point where the recorded
  // game was found stopped.
  bool stillRunning();
  // Milliseconds of the recorded clock since its first reading.
  int64_t sessionMs() const { return sessionMs_; }

  bool over() const { return over_; }
  // Played to the recorded stop.
  bool finished() const { return finished_; }
  // Empty unless the game went out of step; else what it asked for and where.
  const std::string& error() const { return error_; }
  int64_t takesPlayed() const { return played_; }
  int64_t framesPlayed() const { return frames_; }

 private:
  void readNext();
  void end();

  ReplayData data_;
  TakeDecoder decoder_;
  size_t pos_ = 0;
  Take next_;
  bool haveNext_ = false;
  Viewport* game_ = nullptr;
  int32_t runningSinceTake_ = 0;
  int64_t played_ = 0;
  int64_t frames_ = 0;
  bool clockRead_ = false;
  int32_t lastClock_ = 0;
  int64_t sessionMs_ = 0;
  int32_t lastX_ = 0, lastY_ = 0;
  uint64_t lastHeld_ = 0;
  bool over_ = false;
  bool finished_ = false;
  std::string error_;
};

// A save folder of a replay's own, made in the system's temporary folder
// and holding the recorded saved game (if there was one): the game reads it
// as it read the player's, and what it saves there is thrown away with it.
class ReplaySaveFolder {
 public:
  ReplaySaveFolder() = default;
  ReplaySaveFolder(const ReplaySaveFolder&) = delete;
  ReplaySaveFolder& operator=(const ReplaySaveFolder&) = delete;
  ~ReplaySaveFolder();
  // False with a one-line reason when the folder or file cannot be made.
  bool make(const ReplayStart& start, std::string* error);
  // Ends with '/'.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Reads and checks the replay file; null with "PATH: reason" when it is bad.
// A file another version recorded is played, with a line saying it may go
// out of step.
std::unique_ptr<ReplayPlayer> openReplay(const std::string& path, std::string* error);
// After the run: a line for a replay that went out of step (false), or
// whose recording ended before its session did (a crash, say).
bool reportReplayEnd(const ReplayPlayer& player, const std::string& path);
