// replay_recorder.h -- writes a session's replay file while it is played: the start record, then every take, a chunk at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "session/replay_file.h"

// The start record of a session about to begin: its size and device kind,
// this program's version, and the saved game as it lies in saveFolder now.
ReplayStart sessionStart(int32_t gameWidth, int32_t gameHeight, bool pocketPC, const std::string& saveFolder);

// open and begin run before the game's first take (on the thread that then
// starts the game thread, if another); the takes come from the game thread
// only. A chunk is written (and flushed to the system) at the start of every
// frame and right after every take that brings input, so that a crash loses
// nothing the game had already acted on. When a write fails, one line says
// so and the recording stops; the game plays on.
class ReplayRecorder {
 public:
  ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  ~ReplayRecorder();

  // Creates or truncates the file; a link, a FIFO or anything but a regular
  // file at path is refused. False with a one-line reason.
  bool open(const std::string& path, std::string* error);
  // Writes the magic and the start record.
  void begin(const ReplayStart& start);

  void clock(int32_t tick);
  void key(int32_t code, int32_t stylusX, int32_t stylusY);
  void held(uint64_t bits);
  // The size a frame began with: 0 x 0 when it kept its size.
  void size(int32_t width, int32_t height);
  void sound(bool played);
  // The game was asked whether it runs and was found running.
  void running() { runningSinceTake_++; }
  // ... and found stopped: the last take of the session.
  void stopped();

  // Writes what is pending and closes the file; the destructor does too.
  void finish();
  // True when a write failed (the message has been printed).
  bool failed() const { return failed_; }

 private:
  // Encodes the take and returns how many bytes it took.
  size_t add(const Take& take, bool bringsInput);
  void flush();
  void write(const std::vector<uint8_t>& bytes);

  std::FILE* file_ = nullptr;
  std::string path_;
  TakeEncoder encoder_;
  std::vector<uint8_t> pending_;  // whole takes not yet written
  std::vector<uint8_t> framed_;   // the chunk being written
  int32_t runningSinceTake_ = 0;
  bool done_ = false;             // stopped: nothing more is taken
  bool failed_ = false;
};
