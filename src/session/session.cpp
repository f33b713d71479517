// session.cpp -- the start-up shared by the window, the headless runner and the browser.
#include "session/session.h"

#include "engine/vdisplay.h"
#include "session/folders.h"
#include "session/recording_input.h"
#include "session/replay_input.h"
#include "session/round_playback.h"
#include "session/round_recorder.h"
#include "session/shell_options.h"

// Turns parsed options into a running game in two stages. SessionFiles first settles a plan: the
// folders, then the replay or the recording, which the plan only borrows by raw pointer, so
// SessionFiles must outlive the Session. Session then picks an input source from the plan, puts a
// session device before the platform's when there is such a source, and builds the game on top.
// finishRecording comes last, once the game has stopped.
SessionFiles::SessionFiles(const ShellOptions& options)
    : replayPath_(options.replayPath), recordPath_(options.recordPath) {
  plan.pocketPC = options.pocketPC;
  plan.programFolder = dataFolder(options.dataDir, executableFolder());
  plan.saveFolder = options.saveDir.empty() ? defaultSaveFolder() : options.saveDir;
  if (!plan.saveFolder.empty() && plan.saveFolder.back() != '/') plan.saveFolder += '/';
}

bool SessionFiles::openReplay(std::string* error) {
  if (replayPath_.empty()) return true;
  player_ = ::openReplay(replayPath_, error);
  // The save folder is made from the start record, so the player must be loaded first. A failure
  // of either leaves the plan as the constructor made it.
  if (!player_ || !replaySaves_.make(player_->start(), error)) return false;
  plan.gameWidth = player_->start().gameWidth;
  plan.gameHeight = player_->start().gameHeight;
  plan.pocketPC = player_->start().pocketPC;
  plan.saveFolder = replaySaves_.path();
  plan.player = player_.get();
  // The slash is kept: "a/b.rep" gives "a/", and a bare "b.rep" gives "./", since an empty folder
  // would leave round watching uninstalled during a replay.
  size_t slash = replayPath_.rfind('/');
  plan.roundsFolder = slash == std::string::npos ? "./" : replayPath_.substr(0, slash + 1);
  return true;
}

bool SessionFiles::openRecording(std::string* error) {
  if (recordPath_.empty()) return true;
  recorder_ = std::make_unique<ReplayRecorder>();
  if (!recorder_->open(recordPath_, error)) return false;
  plan.recorder = recorder_.get();
  return true;
}

bool SessionFiles::finishRecording() {
  if (!recorder_) return true;
  // Finishing comes before the question, so that a failure in the last write counts too.
  recorder_->finish();
  return !recorder_->failed();
}

Session::Session(Device& platform, const SessionPlan& plan, ReplayPace pace) : player_(plan.player) {
  platform.setProgramFolder(plan.programFolder);
  platform.setSaveFolder(plan.saveFolder);
  if (plan.player) {
    auto replay = std::make_unique<ReplayInput>(*plan.player);
    replay->onReplayClock = std::move(pace.onReplayClock);
    input_ = std::move(replay);
  } else if (plan.recorder) {
    input_ = std::make_unique<RecordingInput>(*plan.recorder);
  }
  if (!plan.player && plan.keepRounds && !plan.saveFolder.empty()) {
    // Every live session is kept too, so that each round it finishes becomes a replay.
    ReplayStart start = sessionStart(plan.gameWidth, plan.gameHeight, plan.pocketPC, platform.saveFolder());
    start.day = platform.currentDay();
    // Wraps the recording source when there is one, so a single answer passes through both and the
    // --record file and the kept rounds hold the same session.
    rounds_ = std::make_unique<RoundRecorder>(input_ ? *input_ : InputSource::live(), start, platform.saveFolder());
  }
  InputSource* input = rounds_ ? rounds_.get() : input_.get();
  if (input) {
    sessionDevice_ = std::make_unique<SessionDevice>(platform, *input, plan.player != nullptr);
    sessionDevice_->replaySleeps = pace.replaySleeps;
    if (plan.player) sessionDevice_->recordedDay = plan.player->start().day;
    installDevice(sessionDevice_.get());
  } else {
    installDevice(&platform);
  }
  if (plan.recorder) {
    ReplayStart start = sessionStart(plan.gameWidth, plan.gameHeight, plan.pocketPC, platform.saveFolder());
    start.day = platform.currentDay();
    plan.recorder->begin(start);
  }
  game_ = make<Golf>();
  game_->setInput(input);
  if (rounds_) rounds_->watch(game_.get());
  std::string roundsFolder = plan.roundsFolder.empty() && rounds_ ? platform.saveFolder() : plan.roundsFolder;
  if (!roundsFolder.empty()) {
    if (roundsFolder.back() != '/') roundsFolder += '/';
    installRoundWatching(*game_, platform, roundsFolder);
  }
  if (plan.player) plan.player->stopsWhenOver(game_.get());
  game_->attachDisplay(make<Vdisplay>());
  game_->setSize(plan.gameWidth, plan.gameHeight);
}

Session::~Session() {
  end();
  // A game someone still holds goes on with the live input, not a source that goes now.
  game_->setInput(nullptr);
  // The session device refers to the input source, so it goes here, before the members rounds_ and
  // input_ are destroyed after this body.
  game_ = Ref<Golf>();
  sessionDevice_.reset();
}

void Session::end() {
  // The destructor calls this again after a backend has; without the guard that second call would
  // uninstall a device installed since by another session.
  if (ended_) return;
  ended_ = true;
  game_->releaseScene();
  installDevice(nullptr);
}
