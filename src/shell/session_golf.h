// session_golf.h -- the game object as the shell makes it: in a recorded or replayed session, the keys, held keys, sizes and stops the game thread takes.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/golf.h"
#include "shell/replay_player.h"
#include "shell/replay_recorder.h"

// The game as the shell makes it. With neither a recorder nor a player it
// is Golf itself. Recording, each of these operations passes the game's
// question to Golf and writes the answer down; replaying, the answer comes
// from the recording and the window's input never reaches the game.
//
// The game thread asks through nextKey (the stylus position is taken with
// each key, as the game reads it right after), isKeyDown, applyPendingSize
// (first thing in every frame) and isRunning; the clock and the sound's
// result are the device's (SessionDevice).
class SessionGolf : public Golf {
 public:
  // Before the game is started; one of them at most.
  void record(ReplayRecorder* recorder) { recorder_ = recorder; }
  void replay(ReplayPlayer* player) { player_ = player; }

  // Window thread. Recording, a new size waits here until the game thread
  // takes it at the start of a frame, so that nothing of it (the map's zoom
  // limit among it) reaches the game between two takes. Replaying, only the
  // start-up size is taken: the recording has the others.
  void setSize(int32_t w, int32_t h) override;
  bool applyPendingSize() override;
  int32_t nextKey() override;
  bool isKeyDown(int32_t code) override;
  // The game thread's questions count; anyone else's (the shell's, once the
  // game thread has ended) are answered from the stop flag alone.
  bool isRunning() override;
  // Replaying, the window's keys and taps are dropped.
  void keyPressed(int32_t code) override;
  void keyReleased(int32_t code) override;
  void run() override;

 private:
  ReplayRecorder* recorder_ = nullptr;
  ReplayPlayer* player_ = nullptr;
  // Recording: the size the window asked for last, 0 before start-up's.
  // Packed as Golf::packSize, so that width and height cross together.
  std::atomic<uint64_t> asked_{0};
};
