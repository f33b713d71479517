// replay_test.cpp -- sessions recorded and played back headless, frame for frame; the replay file's checks, its cut-off end and a replay out of step.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/frame_hash.h"
#include "game/round_history.h"
#include "headless/headless_runner.h"
#include "session/replay_file.h"
#include "session/replay_player.h"
#include "session/replay_recorder.h"
#include "support/scratch_folder.h"

namespace {

// New game; a turn; a key held to turn on; a tap; the map opened, panned
// with a held key and closed; a full swing; the window resized while the
// ball flies; and the next aim once it has come to rest.
constexpr const char* kSessionScript =
    "3000 press enter\n"
    "4000 press left\n"
    "4500 key right\n"
    "5200 release right\n"
    "5600 tap 30 200\n"
    "6000 press 7\n"
    "6500 key up\n"
    "6900 release up\n"
    "7000 press escape\n"
    "8000 press 5\n"
    "8900 press 5\n"
    "12000 resize 320x240\n"
    "22000 press right\n"
    "22500 quit\n";

// What the session showed and did, frame by frame.
struct Seen {
  std::vector<uint64_t> frames;  // a hash of the framebuffer and its size at every clock advance
  std::vector<int> states;       // every state change
  std::vector<std::string> cues;
  std::vector<std::pair<Fixed, Fixed>> ballPositions;  // the ball's world x and z, each frame it was in play
  uint64_t finalFrame = 0;        // the framebuffer when the run was over
  int strokes = 0;
  bool resized = false;
};

std::string freshFolder(const std::string& name) { return scratchFolder("replay-" + name); }

HeadlessConfig sessionConfig(const std::string& saveFolder, const std::string& script) {
  HeadlessConfig config;
  config.programFolder = std::string(TOLVANE_DATA_DIR) + "/";
  config.saveFolder = saveFolder;
  ParsedScript parsed = parseScript(script);
  EXPECT_EQ(parsed.error, "");
  config.script = parsed.events;
  return config;
}

// Runs the configured session and watches it.
Seen watch(HeadlessConfig config, int* status = nullptr) {
  Seen seen;
  HeadlessRunner runner(std::move(config));
  int lastState = -1;
  runner.onFrame = [&](HeadlessRunner& r) {
    Golf& g = r.game();
    seen.frames.push_back(frameHash(g));
    if (g.state != lastState) seen.states.push_back(lastState = g.state);
    if (g.state == StateBallInPlay) seen.ballPositions.emplace_back(g.ballBody->position->x, g.ballBody->position->z);
    if (g.getWidth() == 320) seen.resized = true;
  };
  runner.headlessDevice().onCue = [&](const std::string& cue) { seen.cues.push_back(cue); };
  int s = runner.run();
  if (status) *status = s;
  EXPECT_EQ(runner.error(), "");
  seen.finalFrame = frameHash(runner.game());
  seen.strokes = runner.game().strokes;
  return seen;
}

// Records the script's session into path.
Seen record(const std::string& path, const std::string& saveFolder, const std::string& script = kSessionScript) {
  ReplayRecorder recorder;
  std::string error;
  EXPECT_TRUE(recorder.open(path, &error)) << error;
  HeadlessConfig config = sessionConfig(saveFolder, script);
  config.recorder = &recorder;
  Seen seen = watch(std::move(config));
  recorder.finish();
  EXPECT_FALSE(recorder.failed());
  return seen;
}

struct Replayed {
  Seen seen;
  std::unique_ptr<ReplayPlayer> player;
  int status = -1;
};

// Plays path back headless, with a save folder made from the recording.
Replayed replay(const std::string& path) {
  Replayed r;
  std::string error;
  r.player = openReplay(path, &error);
  EXPECT_TRUE(r.player) << error;
  if (!r.player) return r;
  ReplaySaveFolder saves;
  EXPECT_TRUE(saves.make(r.player->start(), &error)) << error;
  HeadlessConfig config = sessionConfig(saves.path(), "");
  config.gameWidth = r.player->start().gameWidth;
  config.gameHeight = r.player->start().gameHeight;
  config.player = r.player.get();
  r.seen = watch(std::move(config), &r.status);
  return r;
}

// The replay showed every recorded frame and ended on the same screen. A
// script's quit stops the recorded run inside the last frame's sleep, before
// that frame is watched; the replay stops where the recorded game next found
// itself stopped, just after: so it may watch that last frame, the final
// screen, once more.
void expectSameFrames(const Seen& replayed, const Seen& recorded) {
  EXPECT_EQ(replayed.finalFrame, recorded.finalFrame) << "the final screens differ";
  size_t n = recorded.frames.size();
  ASSERT_TRUE(replayed.frames.size() == n || (replayed.frames.size() == n + 1 && replayed.frames[n] == recorded.finalFrame))
      << replayed.frames.size() << " frames replayed of " << n;
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(replayed.frames[i], recorded.frames[i]) << "frame " << i << " of " << n << " differs";
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST(Replay, ARecordedSessionPlaysBackFrameForFrame) {
  std::string path = freshFolder("frames") + "session.tvr";
  Seen recorded = record(path, freshFolder("frames-save"));
  // The session did what the script asked: a stroke, a flight, a resize.
  ASSERT_EQ(recorded.strokes, 1);
  ASSERT_GT(recorded.ballPositions.size(), 100u);
  ASSERT_TRUE(recorded.resized);
  ASSERT_GT(recorded.frames.size(), 1000u);

  Replayed r = replay(path);
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(r.player);
  ReplayPlayer* player = r.player.get();
  const Seen& replayed = r.seen;
  EXPECT_TRUE(player->finished()) << "the replay did not reach the recorded stop";
  EXPECT_EQ(player->error(), "");
  EXPECT_EQ(player->takesPlayed(), player->data().takeCount);
  expectSameFrames(replayed, recorded);
  EXPECT_EQ(replayed.states, recorded.states);
  EXPECT_EQ(replayed.cues, recorded.cues);
  EXPECT_EQ(replayed.ballPositions, recorded.ballPositions);
  EXPECT_EQ(replayed.strokes, recorded.strokes);
}

TEST(Replay, TheReplayReadsTheSavedGameAsTheRecordingFoundIt) {
  // A round saved on hole 7 with the female golfer: "Resume" (the menu's
  // second item) goes on from there.
  std::string saves = freshFolder("resume-save");
  writeBytes(saves + kSavedGameName, {6, 0, 31, 0, 2, 0});
  std::string path = freshFolder("resume") + "session.tvr";
  Seen recorded = record(path, saves, "3000 press down\n3100 press enter\n8000 quit\n");
  ASSERT_EQ(fileBytes(saves + kSavedGameName), (std::vector<uint8_t>{6, 0, 31, 0, 2, 0}));

  // The player's saved game changes after the recording; the replay does not see it.
  writeBytes(saves + kSavedGameName, {0, 0, 0, 0, 1, 0});
  Replayed r = replay(path);
  ASSERT_TRUE(r.player);
  ReplayPlayer* player = r.player.get();
  const Seen& replayed = r.seen;
  EXPECT_TRUE(player->start().hasSavedGame);
  EXPECT_EQ(player->error(), "");
  expectSameFrames(replayed, recorded);
  EXPECT_EQ(fileBytes(saves + kSavedGameName), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0}))
      << "the replay wrote into the player's save folder";

  // Without the recorded saved game the same input shows other screens.
  ReplayData data;
  ASSERT_EQ(loadReplay(path, &data), "");
  data.start.hasSavedGame = false;
  data.start.savedGame.clear();
  std::vector<uint8_t> bytes = replayHeader(data.start);
  std::vector<uint8_t> original = fileBytes(path);
  std::vector<uint8_t> header = replayHeader(player->start());
  bytes.insert(bytes.end(), original.begin() + static_cast<std::ptrdiff_t>(header.size()), original.end());
  std::string without = freshFolder("resume-without") + "session.tvr";
  writeBytes(without, bytes);
  EXPECT_NE(replay(without).seen.frames, recorded.frames);
}

TEST(Replay, TheReplayShowsTheRoundsKeptAsTheRecordingFoundThem) {
  // A history with a round and its records: the Records screen (the menu's
  // C), paged down, shows them.
  RoundHistory kept;
  HoleScore four;
  four.strokes = 4;
  for (int32_t hole = 0; hole < kRoundHoles; ++hole) kept.finishHole(hole, hole * 4, four, 20000);
  kept.finishRound(20000);
  std::vector<uint8_t> history(static_cast<size_t>(kept.encodedLength()));
  kept.encode(history.data());
  std::string saves = freshFolder("history-save");
  writeBytes(saves + kHistoryName, history);
  std::string path = freshFolder("history") + "session.tvr";
  Seen recorded = record(path, saves, "3000 text C\n3500 press down\n4500 quit\n");

  // The player's history is gone after the recording; the replay still has the recorded one.
  std::remove((saves + kHistoryName).c_str());
  Replayed r = replay(path);
  ASSERT_TRUE(r.player);
  EXPECT_TRUE(r.player->start().hasHistory);
  EXPECT_EQ(r.player->start().history, history);
  EXPECT_EQ(r.player->start().day, HeadlessDevice::kHeadlessDay) << "the calendar's day, recorded";
  EXPECT_EQ(r.player->error(), "");
  expectSameFrames(r.seen, recorded);
}

TEST(Replay, ARecordingCutShortPlaysUpToWhereItEnds) {
  std::string folder = freshFolder("cut");
  std::string path = folder + "session.tvr";
  Seen recorded = record(path, freshFolder("cut-save"));
  std::vector<uint8_t> bytes = fileBytes(path);
  ASSERT_GT(bytes.size(), 4000u);
  // The end of a game that crashed: a last chunk half written, about half way.
  ReplayData data;
  size_t n = bytes.size() / 2;
  for (; n < bytes.size(); ++n) {
    ASSERT_EQ(parseReplay(bytes.data(), n, &data), "");
    if (data.cutOff) break;
  }
  bytes.resize(n);
  std::string cut = folder + "cut.tvr";
  writeBytes(cut, bytes);
  ASSERT_EQ(loadReplay(cut, &data), "");
  EXPECT_TRUE(data.cutOff);
  EXPECT_FALSE(data.stopped);

  Replayed r = replay(cut);
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(r.player);
  ReplayPlayer* player = r.player.get();
  const Seen& replayed = r.seen;
  EXPECT_TRUE(player->over());
  EXPECT_FALSE(player->finished());
  EXPECT_EQ(player->error(), "");
  EXPECT_TRUE(reportReplayEnd(*player, cut)) << "a cut-off recording is no failure";
  // Every frame that the file still covers is the recorded one.
  ASSERT_GT(replayed.frames.size(), 100u);
  ASSERT_LT(replayed.frames.size(), recorded.frames.size());
  for (size_t i = 0; i + 1 < replayed.frames.size(); ++i) ASSERT_EQ(replayed.frames[i], recorded.frames[i]) << "frame " << i;
}

TEST(Replay, AGameOutOfStepWithItsRecordingStopsAndSaysWhere) {
  // The recording has a key where the game, starting up, reads its clock
  // or takes its first frame's size.
  ReplayStart start;
  start.gameWidth = 240;
  start.gameHeight = 320;
  start.version = TOLVANE_VERSION;
  std::vector<uint8_t> takes;
  TakeEncoder encoder;
  Take clock;
  encoder.encode(clock, &takes);
  Take key;
  key.kind = TakeKind::Key;
  key.value = 5;
  for (int i = 0; i < 50; ++i) encoder.encode(key, &takes);
  std::vector<uint8_t> bytes = replayHeader(start);
  appendChunk(takes.data(), takes.size(), &bytes);
  std::string path = freshFolder("out-of-step") + "session.tvr";
  writeBytes(path, bytes);

  Replayed r = replay(path);
  ASSERT_TRUE(r.player);
  ReplayPlayer* player = r.player.get();
  EXPECT_NE(player->error().find("out of step at take 1 (frame 0)"), std::string::npos) << player->error();
  EXPECT_NE(player->error().find("where the recording has a key"), std::string::npos) << player->error();
  EXPECT_FALSE(reportReplayEnd(*player, path));
}

TEST(ReplayRecorder, EveryTakeThatBringsInputIsOnDiskBeforeTheGameActsOnIt) {
  std::string path = freshFolder("on-disk") + "session.tvr";
  ReplayRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path, &error)) << error;
  ReplayStart start;
  start.gameWidth = 240;
  start.gameHeight = 320;
  recorder.begin(start);
  // What a crash at each point would leave: the takes in the file.
  auto takesOnDisk = [&] {
    ReplayData data;
    std::vector<uint8_t> bytes = fileBytes(path);
    EXPECT_EQ(parseReplay(bytes.data(), bytes.size(), &data), "");
    return data.takeCount;
  };
  recorder.size(0, 0);  // a frame begins
  EXPECT_EQ(takesOnDisk(), 1);
  recorder.clock(100);
  recorder.key(kKeyNone, 0, 0);
  recorder.held(0);
  EXPECT_EQ(takesOnDisk(), 1) << "takes without input wait for the next frame";
  recorder.key(kKeyAction, 0, 0);
  EXPECT_EQ(takesOnDisk(), 5) << "a key";
  recorder.key(kKeyNone, 30, 200);
  EXPECT_EQ(takesOnDisk(), 6) << "a tap's position";
  recorder.held(uint64_t{1} << 2);
  EXPECT_EQ(takesOnDisk(), 7) << "a key held";
  recorder.sound(false);
  EXPECT_EQ(takesOnDisk(), 8) << "sound that cannot play";
  recorder.clock(116);
  recorder.size(320, 240);
  EXPECT_EQ(takesOnDisk(), 10) << "a new frame";
  recorder.running();
  recorder.stopped();
  recorder.clock(132);  // nothing is taken after the stop
  recorder.finish();
  ReplayData data;
  ASSERT_EQ(loadReplay(path, &data), "");
  EXPECT_EQ(data.takeCount, 11);
  EXPECT_TRUE(data.stopped);
  ReplayPlayer player(data);
  Take t;
  for (TakeKind kind : {TakeKind::Size, TakeKind::Clock, TakeKind::Key, TakeKind::Held, TakeKind::Key, TakeKind::Key,
                        TakeKind::Held, TakeKind::Sound, TakeKind::Clock, TakeKind::Size})
    ASSERT_TRUE(player.take(kind, &t)) << takeKindName(kind);
  EXPECT_TRUE(player.stillRunning());
  EXPECT_FALSE(player.stillRunning());
  EXPECT_TRUE(player.finished());
}

// A small, good file: the start record and a chunk of a few takes.
std::vector<uint8_t> goodFile(std::vector<uint8_t>* takesOut = nullptr) {
  ReplayStart start;
  start.gameWidth = 240;
  start.gameHeight = 320;
  start.version = "0.1.0";
  start.hasSavedGame = true;
  start.savedGame = {1, 0, 2, 0, 0, 0};
  std::vector<uint8_t> takes;
  TakeEncoder encoder;
  Take t;
  t.value = 1000;
  encoder.encode(t, &takes);  // a clock reading far from 0
  t.value = 1016;
  encoder.encode(t, &takes);
  t = Take();
  t.kind = TakeKind::Key;
  t.value = -23;
  t.x = 120;
  t.y = 200;
  encoder.encode(t, &takes);
  t = Take();
  t.kind = TakeKind::Held;
  t.held = uint64_t{1} << 57;
  encoder.encode(t, &takes);
  t = Take();
  t.kind = TakeKind::Size;
  t.x = 320;
  t.y = 240;
  encoder.encode(t, &takes);
  t = Take();
  t.kind = TakeKind::Stop;
  t.value = 3;
  encoder.encode(t, &takes);
  std::vector<uint8_t> bytes = replayHeader(start);
  appendChunk(takes.data(), takes.size(), &bytes);
  if (takesOut) *takesOut = takes;
  return bytes;
}

TEST(ReplayFile, AGoodFileReadsBackTakeForTake) {
  ReplayData data;
  std::vector<uint8_t> bytes = goodFile();
  ASSERT_EQ(parseReplay(bytes.data(), bytes.size(), &data), "");
  EXPECT_EQ(data.start.gameWidth, 240);
  EXPECT_EQ(data.start.gameHeight, 320);
  EXPECT_EQ(data.start.version, "0.1.0");
  EXPECT_EQ(data.start.savedGame, (std::vector<uint8_t>{1, 0, 2, 0, 0, 0}));
  EXPECT_EQ(data.takeCount, 6);
  EXPECT_EQ(data.frameCount, 1);
  EXPECT_TRUE(data.stopped);
  EXPECT_FALSE(data.cutOff);

  ReplayPlayer player(data);
  Take t;
  ASSERT_TRUE(player.take(TakeKind::Clock, &t));
  EXPECT_EQ(t.value, 1000);
  ASSERT_TRUE(player.take(TakeKind::Clock, &t));
  EXPECT_EQ(t.value, 1016);
  EXPECT_EQ(player.sessionMs(), 16) << "session time counts from the first reading";
  ASSERT_TRUE(player.take(TakeKind::Key, &t));
  EXPECT_EQ(t.value, -23);
  EXPECT_EQ(t.x, 120);
  EXPECT_EQ(t.y, 200);
  ASSERT_TRUE(player.take(TakeKind::Held, &t));
  EXPECT_EQ(t.held, uint64_t{1} << 57);
  ASSERT_TRUE(player.take(TakeKind::Size, &t));
  EXPECT_EQ(t.x, 320);
  EXPECT_EQ(t.y, 240);
  // The recorded game was found running three more times, then stopped.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(player.stillRunning()) << i;
  EXPECT_FALSE(player.stillRunning());
  EXPECT_TRUE(player.finished());
  // Over: neutral answers.
  EXPECT_FALSE(player.take(TakeKind::Clock, &t));
  EXPECT_EQ(t.value, 1016);
  EXPECT_FALSE(player.take(TakeKind::Sound, &t));
  EXPECT_EQ(t.value, 1);
}

TEST(ReplayFile, ClockReadingsAcrossTheWrapAndFarApartComeBackExactly) {
  const int32_t ticks[] = {INT32_MAX - 5, INT32_MIN + 10, INT32_MIN + 10, -1, 0, 127, 0, 1 << 30, INT32_MIN};
  std::vector<uint8_t> takes;
  TakeEncoder encoder;
  for (int32_t tick : ticks) {
    Take t;
    t.value = tick;
    encoder.encode(t, &takes);
  }
  TakeDecoder decoder;
  size_t pos = 0;
  for (int32_t tick : ticks) {
    Take t;
    std::string error;
    ASSERT_TRUE(decoder.decode(takes.data(), takes.size(), &pos, &t, &error)) << error;
    EXPECT_EQ(t.kind, TakeKind::Clock);
    EXPECT_EQ(t.value, tick);
  }
  EXPECT_EQ(pos, takes.size());
}

TEST(ReplayFile, DamagedFilesAreRefusedWithAReason) {
  std::vector<uint8_t> takes;
  const std::vector<uint8_t> good = goodFile(&takes);
  ReplayStart start;
  start.gameWidth = 240;
  start.gameHeight = 320;
  auto withTakes = [&](const std::vector<uint8_t>& payload, const ReplayStart& s) {
    std::vector<uint8_t> bytes = replayHeader(s);
    appendChunk(payload.data(), payload.size(), &bytes);
    return bytes;
  };
  auto changed = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  ReplayStart small = start;
  small.gameWidth = 100;
  std::vector<uint8_t> afterStop = takes;
  afterStop.push_back(0x10);
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(kReplayHeaderBytes));
  std::vector<uint8_t> zeroLength = replayHeader(start);
  zeroLength.push_back(0);
  std::vector<uint8_t> hugeChunk = replayHeader(start);
  hugeChunk.insert(hugeChunk.end(), {0x84, 0x80, 0x01});  // 65537
  std::vector<uint8_t> startCut = good;
  startCut.resize(kReplayHeaderBytes + 3);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "not a Tolvane replay file"},
      {"another file's magic", changed(0, 'X'), "not a Tolvane replay file"},
      {"a later format", changed(8, 2), "format 2; this Tolvane reads format 1"},
      {"a flipped bit in the start record", changed(12, good[12] ^ 4), "chunk 0 at byte 9 fails its check"},
      {"a flipped bit in a take", changed(good.size() - 6, good[good.size() - 6] ^ 1), "chunk 1 at byte"},
      {"only the magic and format", headerOnly, "there is no start record"},
      {"a start record cut short", startCut, "the start record is cut short"},
      {"a chunk of no bytes", zeroLength, "claims 0 bytes"},
      {"a chunk too long", hugeChunk, "claims 65537 bytes"},
      {"a game smaller than 128", withTakes(takes, small), "game size is not one from 128"},
      {"an unknown tag", withTakes({0x9F}, start), "take 0 in chunk 1: a take has an unknown tag"},
      {"a held key above 57", withTakes({0x85, 0x84, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, start),
       "above 57"},
      {"a size below 128", withTakes({0x87, 0x7F, 0x81, 0x00}, start), "from 128 to 16384"},
      {"a take cut at its chunk's end", withTakes({0x83, 0x05, 0x10}, start), "stylus position is cut short"},
      {"a takes after the stop", withTakes(afterStop, start), "takes after the stop"},
  };
  for (const Case& c : cases) {
    ReplayData data;
    std::string error = parseReplay(c.bytes.data(), c.bytes.size(), &data);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": '" << error << "'";
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
  // Every prefix of a good file is refused with a reason, or read without
  // its one chunk of takes (cut short, or ending right before it).
  size_t startEnd = good.size() - (1 + takes.size() + 4);
  for (size_t n = 0; n < good.size(); ++n) {
    ReplayData data;
    std::string error = parseReplay(good.data(), n, &data);
    if (error.empty()) {
      EXPECT_TRUE(data.takes.empty()) << "prefix of " << n << " bytes";
      EXPECT_EQ(data.cutOff, n > startEnd) << "prefix of " << n << " bytes";
    }
  }
}

}  // namespace
