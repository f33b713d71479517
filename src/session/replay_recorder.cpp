// replay_recorder.cpp -- the recording of a session: takes encoded into chunks and written as the game takes them.
#include "session/replay_recorder.h"

#include "runtime/regular_file.h"
#include "session/safe_file.h"

namespace {

// A chunk is written before its takes would pass this many bytes.
constexpr size_t kChunkRoom = kMaxChunkBytes - 64;

// The whole file (up to limit bytes) of the save folder: false when there
// is none, or it cannot be read through, which the game could not either.
bool readSaveFile(const std::string& folder, const char* name, size_t limit, std::vector<uint8_t>* bytes) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  std::FILE* in = openRegularFile(path);
  if (!in) return false;
  bytes->resize(limit);
  size_t n = std::fread(bytes->data(), 1, limit, in);
  bool read = !std::ferror(in);
  std::fclose(in);
  bytes->resize(read ? n : 0);
  return read;
}

}  // namespace

ReplayStart sessionStart(int32_t gameWidth, int32_t gameHeight, bool pocketPC, const std::string& saveFolder) {
  ReplayStart start;
  start.gameWidth = gameWidth;
  start.gameHeight = gameHeight;
  start.pocketPC = pocketPC;
  start.version = TOLVANE_VERSION;
  start.hasSavedGame = readSaveFile(saveFolder, kSavedGameName, kMaxSavedGameBytes, &start.savedGame);
  // A hole left in progress is part of the start: its lie file follows a
  // whole six-byte save (the replay's save folder splits them again).
  std::vector<uint8_t> lie;
  if (start.savedGame.size() == static_cast<size_t>(saved_game::kBytes) &&
      readSaveFile(saveFolder, saved_game::kLieFileName, saved_game::kLieBytes + 1, &lie) &&
      lie.size() == static_cast<size_t>(saved_game::kLieBytes)) {
    start.savedGame.insert(start.savedGame.end(), lie.begin(), lie.end());
  }
  start.hasHistory = readSaveFile(saveFolder, kHistoryName, kMaxRecordedHistoryBytes, &start.history);
  return start;
}

ReplayRecorder::ReplayRecorder() {
  pending_.reserve(kMaxChunkBytes);
  framed_.reserve(kMaxChunkBytes + 16);
}

ReplayRecorder::~ReplayRecorder() { finish(); }

bool ReplayRecorder::open(const std::string& path, std::string* error) {
  std::string why;
  file_ = createRegularFile(path, &why);
  if (!file_) {
    *error = "cannot write the replay file: " + why;
    return false;
  }
  path_ = path;
  return true;
}

void ReplayRecorder::begin(const ReplayStart& start) { write(replayHeader(start)); }

void ReplayRecorder::clock(int32_t tick) {
  Take t;
  t.kind = TakeKind::Clock;
  t.value = tick;
  add(t, false);
}

void ReplayRecorder::key(int32_t code, int32_t stylusX, int32_t stylusY) {
  Take t;
  t.kind = TakeKind::Key;
  t.value = code;
  t.x = stylusX;
  t.y = stylusY;
  // Anything longer than the bare "no key" byte brought a key or a tap.
  if (add(t, false) > 1) flush();
}

void ReplayRecorder::held(uint64_t bits) {
  Take t;
  t.kind = TakeKind::Held;
  t.held = bits;
  // Longer than the "as before" byte: a key went down or up.
  if (add(t, false) > 1) flush();
}

void ReplayRecorder::size(int32_t width, int32_t height) {
  Take t;
  t.kind = TakeKind::Size;
  t.x = width;
  t.y = height;
  // A frame begins: what the last one took goes out.
  add(t, true);
}

void ReplayRecorder::sound(bool played) {
  Take t;
  t.kind = TakeKind::Sound;
  t.value = played ? 1 : 0;
  add(t, !played);
}

void ReplayRecorder::stopped() {
  if (done_) return;
  Take t;
  t.kind = TakeKind::Stop;
  t.value = runningSinceTake_;
  add(t, true);
  done_ = true;
}

size_t ReplayRecorder::add(const Take& take, bool bringsInput) {
  if (done_ || !file_) return 0;
  if (pending_.size() > kChunkRoom) flush();
  size_t before = pending_.size();
  encoder_.encode(take, &pending_);
  size_t bytes = pending_.size() - before;
  runningSinceTake_ = 0;
  if (bringsInput) flush();
  return bytes;
}

void ReplayRecorder::flush() {
  if (pending_.empty() || !file_) return;
  framed_.clear();
  appendChunk(pending_.data(), pending_.size(), &framed_);
  pending_.clear();
  write(framed_);
}

void ReplayRecorder::write(const std::vector<uint8_t>& bytes) {
  if (!file_) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0) return;
  std::fprintf(stderr, "tolvane: cannot write the replay file %s; the recording stops here\n", path_.c_str());
  std::fclose(file_);
  file_ = nullptr;
  failed_ = true;
}

void ReplayRecorder::finish() {
  flush();
  if (!file_) return;
  if (std::fclose(file_) != 0 && !failed_) {
    std::fprintf(stderr, "tolvane: cannot write the replay file %s\n", path_.c_str());
    failed_ = true;
  }
  file_ = nullptr;
}
