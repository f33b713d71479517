// round_recorder.cpp -- the live session kept take by take, and each finished round written out as a replay file.
#include "session/round_recorder.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/viewport.h"
#include "game/golf.h"
#include "game/round_replays.h"
#include "runtime/device.h"
#include "session/safe_file.h"

namespace {

// A chunk is closed before its takes would pass this many bytes.
constexpr size_t kChunkRoom = kMaxChunkBytes - 64;
// Room made at the start for the session's chunks: hours of play, so that
// keeping them allocates nothing from frame to frame.
constexpr size_t kChunksReserved = size_t{4} << 20;

}  // namespace

RoundRecorder::RoundRecorder(InputSource& inner, const ReplayStart& start, std::string saveFolder)
    : inner_(inner), saveFolder_(std::move(saveFolder)), header_(replayHeader(start)) {
  if (!saveFolder_.empty() && saveFolder_.back() != '/') saveFolder_ += '/';
  pending_.reserve(kMaxChunkBytes);
  chunks_.reserve(kChunksReserved);
}

void RoundRecorder::add(const Take& take) {
  runningSinceTake_ = 0;
  if (full_) return;
  if (pending_.size() > kChunkRoom) {
    appendChunk(pending_.data(), pending_.size(), &chunks_);
    pending_.clear();
    if (keptBytes() > kMaxKeptBytes) {
      std::fprintf(stderr, "tolvane: this session is too long to keep its rounds as replays\n");
      full_ = true;
      return;
    }
  }
  encoder_.encode(take, &pending_);
}

int32_t RoundRecorder::nextKey(Viewport& game) {
  int32_t code = inner_.nextKey(game);
  Take t;
  t.kind = TakeKind::Key;
  t.value = code;
  t.x = game.stylusX.load(std::memory_order_relaxed);
  t.y = game.stylusY.load(std::memory_order_relaxed);
  add(t);
  return code;
}

uint64_t RoundRecorder::keysHeld(Viewport& game) {
  Take t;
  t.kind = TakeKind::Held;
  t.held = inner_.keysHeld(game);
  add(t);
  return t.held;
}

bool RoundRecorder::isRunning(Viewport& game) {
  bool running = inner_.isRunning(game);
  if (!running) return false;
  if (game_ && game_->roundsEnded != roundsSeen_) {
    roundsSeen_ = game_->roundsEnded;
    writeRound(runningSinceTake_);
  }
  runningSinceTake_++;
  return true;
}

bool RoundRecorder::heldSize(int32_t* width, int32_t* height) {
  if (inner_.heldSize(width, height)) return true;
  uint64_t asked = asked_.load(std::memory_order_acquire);
  *width = static_cast<int32_t>(asked >> 32);
  *height = static_cast<int32_t>(asked & 0xFFFFFFFFu);
  return *width != 0;
}

void RoundRecorder::frameSized(int32_t width, int32_t height) {
  inner_.frameSized(width, height);
  Take t;
  t.kind = TakeKind::Size;
  t.x = width;
  t.y = height;
  add(t);
}

int32_t RoundRecorder::currentTimeMillis(Device& platform) {
  Take t;
  t.kind = TakeKind::Clock;
  t.value = inner_.currentTimeMillis(platform);
  add(t);
  return t.value;
}

bool RoundRecorder::soundPlayed(bool played) {
  bool result = inner_.soundPlayed(played);
  Take t;
  t.kind = TakeKind::Sound;
  t.value = result ? 1 : 0;
  add(t);
  return result;
}

bool RoundRecorder::takesWindowSize(int32_t width, int32_t height) {
  // The source beneath (the recording one) may keep it itself; the live one takes it at once, so it is kept here.
  if (!inner_.takesWindowSize(width, height)) return false;
  asked_.store(uint64_t{static_cast<uint32_t>(width)} << 32 | static_cast<uint32_t>(height), std::memory_order_release);
  return false;
}

void RoundRecorder::writeRound(int32_t runningSinceTake) {
  if (full_ || saveFolder_.empty() || game_->history.roundCount == 0) return;
  // The file ends where the game now finds itself stopped.
  std::vector<uint8_t> last = pending_;
  Take stop;
  stop.kind = TakeKind::Stop;
  stop.value = runningSinceTake;
  TakeEncoder ending = encoder_;
  ending.encode(stop, &last);
  std::vector<uint8_t> file;
  file.reserve(keptBytes() + 16);
  file.insert(file.end(), header_.begin(), header_.end());
  file.insert(file.end(), chunks_.begin(), chunks_.end());
  appendChunk(last.data(), last.size(), &file);

  char name[kRoundReplayNameBytes];
  roundReplayName(game_->history.rounds[0], name);
  std::string path = saveFolder_ + name;
  std::string why;
  if (!writeFileAtomically(path, file.data(), file.size(), true, &why)) {
    std::fprintf(stderr, "tolvane: cannot keep the round's replay: %s\n", why.c_str());
    return;
  }
  lastWritten_ = path;
  removeOldReplays();
  if (onRoundKept) onRoundKept(path);
}

void RoundRecorder::removeOldReplays() {
  const RoundHistory& history = game_->history;
  int32_t kept = history.roundCount < kRoundReplaysKept ? history.roundCount : kRoundReplaysKept;
  char names[kRoundReplaysKept][kRoundReplayNameBytes];
  for (int32_t i = 0; i < kept; ++i) roundReplayName(history.rounds[i], names[i]);
  DIR* dir = opendir(saveFolder_.c_str());
  if (!dir) return;
  size_t prefix = std::strlen(kRoundReplayPrefix);
  std::vector<std::string> old;
  while (dirent* entry = readdir(dir)) {
    // Only the game's own names: the prefix and eight hex digits, nothing else (its temporaries are not ours to take).
    if (std::strncmp(entry->d_name, kRoundReplayPrefix, prefix) != 0 || std::strlen(entry->d_name) != prefix + 8) continue;
    if (std::strspn(entry->d_name + prefix, "0123456789abcdef") != 8) continue;
    bool wanted = false;
    for (int32_t i = 0; i < kept && !wanted; ++i) wanted = std::strcmp(entry->d_name, names[i]) == 0;
    if (!wanted) old.emplace_back(entry->d_name);
  }
  closedir(dir);
  // unlink removes the name; a link's target is never touched.
  for (const std::string& name : old) unlink((saveFolder_ + name).c_str());
}
