// round_recorder.h -- RoundRecorder: every take of a live session kept in memory, and at the end of each round a replay file of it in the save folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input_source.h"
#include "session/replay_file.h"

class Golf;

// Stands between the game and its source (the live one, or the one writing
// --record's file), passes every answer on and encodes it as a take. When the
// game has played a round to its last card, the next time it asks whether it
// runs, the session so far becomes a replay file ending there with the stop
// take: played by --replay (or from the Records screen) it starts as this
// session did, from its start record, and stops on the round's last frame.
// The file is named after the round (round_replays.h) and written atomically
// into the save folder; replays of rounds the history no longer holds among
// its newest kRoundReplaysKept are removed.
class RoundRecorder : public InputSource {
 public:
  // inner outlives this source; the save folder ends with '/'.
  RoundRecorder(InputSource& inner, const ReplayStart& start, std::string saveFolder);
  // The game whose rounds are watched (its history names the files).
  void watch(const Golf* game) { game_ = game; }

  int32_t nextKey(Viewport& game) override;
  uint64_t keysHeld(Viewport& game) override;
  bool isRunning(Viewport& game) override;
  bool heldSize(int32_t* width, int32_t* height) override;
  void frameSized(int32_t width, int32_t height) override;
  int32_t currentTimeMillis(Device& platform) override;
  bool soundPlayed(bool played) override;
  bool takesWindowKeys() override { return inner_.takesWindowKeys(); }
  // A new size waits until the game takes it at the start of a frame, as
  // while recording, so that the replay can give it at the same take.
  bool takesWindowSize(int32_t width, int32_t height) override;

  // The bytes kept so far (for a bound on memory and for tests).
  size_t keptBytes() const { return header_.size() + chunks_.size() + pending_.size(); }
  // The last file written, empty before the first.
  const std::string& lastWritten() const { return lastWritten_; }
  // Called on the game thread with each file's path once it is written (and older ones removed).
  std::function<void(const std::string& path)> onRoundKept;

  // Beyond this the session is no longer kept (days of play); a line says so.
  static constexpr size_t kMaxKeptBytes = size_t{64} << 20;

 private:
  void add(const Take& take);
  void writeRound(int32_t runningSinceTake);
  void removeOldReplays();

  InputSource& inner_;
  std::string saveFolder_;
  const Golf* game_ = nullptr;
  std::vector<uint8_t> header_;
  std::vector<uint8_t> chunks_;   // whole chunks of takes
  std::vector<uint8_t> pending_;  // takes not yet made a chunk
  TakeEncoder encoder_;
  int32_t runningSinceTake_ = 0;
  int32_t roundsSeen_ = 0;
  bool full_ = false;
  std::string lastWritten_;
  std::atomic<uint64_t> asked_{0};
};
