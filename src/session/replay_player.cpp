// replay_player.cpp -- the recording's takes handed back one by one, the recorded stop, and the replay's own save folder.
#include "session/replay_player.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "game/saved_game.h"
#include "session/safe_file.h"

// The player stays one take ahead: next_ is decoded before it is asked for, so take() can compare
// kinds and stillRunning() can see a coming Stop without consuming anything.
ReplayPlayer::ReplayPlayer(ReplayData data) : data_(std::move(data)) { readNext(); }

void ReplayPlayer::readNext() {
  std::string error;
  // The file was checked from end to end when it was read: a take that does
  // not decode now cannot happen, and ends the replay like the file's end.
  haveNext_ = pos_ < data_.takes.size() && decoder_.decode(data_.takes.data(), data_.takes.size(), &pos_, &next_, &error);
}

void ReplayPlayer::end() {
  // game_ is null until stopsWhenOver is called; until then only over_ records the end.
  over_ = true;
  if (game_) game_->stop();
}

bool ReplayPlayer::take(TakeKind kind, Take* out) {
  if (!over_ && !haveNext_) end();
  // A take of the wrong kind is not consumed, and a Stop counts as one here, since only
  // stillRunning() accepts it. played_ is the number of takes already handed out, so the message
  // counts from 0.
  if (!over_ && next_.kind != kind) {
    error_ = "the replay went out of step at take " + std::to_string(played_) + " (frame " +
             std::to_string(frames_) + "): the game asked for " + takeKindName(kind) + " where the recording has " +
             takeKindName(next_.kind);
    end();
  }
  if (over_) {
    Take neutral;
    neutral.kind = kind;
    neutral.value = kind == TakeKind::Clock ? lastClock_ : kind == TakeKind::Sound ? 1 : 0;
    if (kind == TakeKind::Key) {
      // ReplayInput::nextKey stores x and y in the game even for a neutral answer, so the last
      // recorded position is repeated to keep the stylus where it was.
      neutral.x = lastX_;
      neutral.y = lastY_;
    }
    neutral.held = lastHeld_;
    *out = neutral;
    return false;
  }
  *out = next_;
  switch (kind) {
    case TakeKind::Clock:
      // Subtracting as unsigned keeps the step right when the 32-bit clock wraps: from 2147483647
      // to -2147483648 adds 1. A clock set back from 1000 to 990 adds -10. The first reading only
      // sets the base, so sessionMs_ stays 0.
      if (clockRead_) sessionMs_ += static_cast<int32_t>(static_cast<uint32_t>(next_.value) - static_cast<uint32_t>(lastClock_));
      clockRead_ = true;
      lastClock_ = next_.value;
      break;
    case TakeKind::Key:
      lastX_ = next_.x;
      lastY_ = next_.y;
      break;
    case TakeKind::Held:
      lastHeld_ = next_.held;
      break;
    case TakeKind::Size:
      frames_++;
      break;
    default:
      break;
  }
  played_++;
  runningSinceTake_ = 0;
  readNext();
  return true;
}

bool ReplayPlayer::stillRunning() {
  if (over_) return false;
  // A Stop's value is how many times the game was found running after the last take. With 2, two
  // calls return true and the third ends the replay as finished.
  if (haveNext_ && next_.kind == TakeKind::Stop) {
    if (runningSinceTake_ < next_.value) {
      runningSinceTake_++;
      return true;
    }
    played_++;
    finished_ = true;
    end();
    return false;
  }
  // With no takes left this still answers true; the next take() ends the replay.
  runningSinceTake_++;
  return true;
}

ReplaySaveFolder::~ReplaySaveFolder() {
  // path_ is set only once make has created the folder, so nothing is removed otherwise. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool ReplaySaveFolder::make(const ReplayStart& start, std::string* error) {
  std::error_code failed;
  std::filesystem::path base = std::filesystem::temp_directory_path(failed);
  if (failed) base = "/tmp";
  std::string pattern = (base / "tolvane-replay-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in pattern itself.
  if (!mkdtemp(pattern.data())) {
    *error = "cannot make a save folder for the replay in " + base.string();
    return false;
  }
  // Set before any file is written, so the destructor also removes a folder whose filling failed.
  path_ = pattern + "/";
  std::string why;
  if (start.hasSavedGame) {
    // Past a whole save, the bytes are the lie file of the hole that was in
    // progress (the game reads no more than six bytes of its save).
    size_t saveBytes = std::min(start.savedGame.size(), static_cast<size_t>(saved_game::kBytes));
    if (!writeFileAtomically(path_ + kSavedGameName, start.savedGame.data(), saveBytes, false, &why)) {
      *error = "cannot write the recorded saved game: " + why;
      return false;
    }
    // A save no longer than kBytes leaves nothing over, and no lie file is made.
    if (start.savedGame.size() > saveBytes &&
        !writeFileAtomically(path_ + saved_game::kLieFileName, start.savedGame.data() + saveBytes,
                             start.savedGame.size() - saveBytes, false, &why)) {
      *error = "cannot write the recorded hole in progress: " + why;
      return false;
    }
  }
  if (start.hasHistory &&
      !writeFileAtomically(path_ + kHistoryName, start.history.data(), start.history.size(), false, &why)) {
    *error = "cannot write the recorded round history: " + why;
    return false;
  }
  return true;
}

std::unique_ptr<ReplayPlayer> openReplay(const std::string& path, std::string* error) {
  ReplayData data;
  std::string why = loadReplay(path, &data);
  if (!why.empty()) {
    *error = path + ": " + why;
    return nullptr;
  }
  if (data.start.version != TOLVANE_VERSION)
    std::fprintf(stderr, "tolvane: %s was recorded by tolvane %s; this is %s, which may play it differently\n",
                 path.c_str(), data.start.version.c_str(), TOLVANE_VERSION);
  return std::make_unique<ReplayPlayer>(std::move(data));
}

bool reportReplayEnd(const ReplayPlayer& player, const std::string& path) {
  if (!player.error().empty()) {
    std::fprintf(stderr, "tolvane: %s: %s\n", path.c_str(), player.error().c_str());
    return false;
  }
  // Over but not finished means the takes ran out before a Stop. That still returns true, as does
  // a run left before the recording was over, which prints nothing.
  if (player.over() && !player.finished())
    std::fprintf(stderr, "tolvane: %s: the recording stops after frame %lld, before its session ended%s\n", path.c_str(),
                 static_cast<long long>(player.framesPlayed()),
                 player.data().cutOff ? " (it was cut short: the game may have crashed there)" : "");
  return true;
}
