// replay_input.h -- ReplayInput: the game's keys, held keys, sizes, stops, clock and sound results taken from a recording.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/input_source.h"
#include "session/replay_player.h"

// Every question of the game thread is answered by the recording's next
// take (ReplayPlayer keeps the order and stops the game when it is over or
// out of step). The window's keys never reach the game, and its sizes after
// start-up's are dropped: the recording has the ones the game had.
class ReplayInput : public InputSource {
 public:
  // The player outlives the source.
  explicit ReplayInput(ReplayPlayer& player) : player_(player) {}

  int32_t nextKey(Viewport& game) override;
  uint64_t keysHeld(Viewport& game) override;
  bool isRunning(Viewport& game) override;
  bool heldSize(int32_t* width, int32_t* height) override;
  // The recorded reading, after onReplayClock has had the session's time.
  int32_t currentTimeMillis(Device& platform) override;
  // The recorded result (the cue itself is played either way: a replay is heard too).
  bool soundPlayed(bool played) override;
  bool takesWindowKeys() override { return false; }
  bool takesWindowSize(int32_t, int32_t) override { return false; }

  // Called with the milliseconds of the recorded clock since its first
  // reading, before each reading is handed to the game.
  std::function<void(int64_t sessionMs)> onReplayClock;

 private:
  ReplayPlayer& player_;
};
