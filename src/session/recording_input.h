// recording_input.h -- RecordingInput: the live input passed on to the game and written down take by take.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/input_source.h"
#include "session/replay_recorder.h"

// Each of the game thread's questions gets the live answer, and the
// recorder writes it down (a stop once, at the first "not running").
class RecordingInput : public InputSource {
 public:
  // The recorder outlives the source.
  explicit RecordingInput(ReplayRecorder& recorder) : recorder_(recorder) {}

  int32_t nextKey(Viewport& game) override;
  uint64_t keysHeld(Viewport& game) override;
  bool isRunning(Viewport& game) override;
  bool heldSize(int32_t* width, int32_t* height) override;
  void frameSized(int32_t width, int32_t height) override;
  int32_t currentTimeMillis(Device& platform) override;
  bool soundPlayed(bool played) override;
  // A new size waits here until the game thread takes it at the start of a
  // frame, so that nothing of it (the map's zoom limit among it) reaches the
  // game between two takes.
  bool takesWindowSize(int32_t width, int32_t height) override;

 private:
  ReplayRecorder& recorder_;
  // The size the window asked for last, 0 before any: the width in the high
  // 32 bits, the height in the low, so that they cross threads together.
  std::atomic<uint64_t> asked_{0};
};
