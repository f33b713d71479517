// replay_fuzz.cpp -- fuzzes the replay file reader, then plays every take it accepted back and encodes them again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "session/replay_file.h"
#include "session/replay_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReplayData replay;
  if (!parseReplay(data, size, &replay).empty()) return 0;
  // A file that was accepted decodes from end to end...
  std::vector<Take> takes;
  TakeDecoder decoder;
  for (size_t pos = 0; pos < replay.takes.size();) {
    Take take;
    std::string error;
    if (!decoder.decode(replay.takes.data(), replay.takes.size(), &pos, &take, &error)) std::abort();
    takes.push_back(take);
  }
  if (static_cast<int64_t>(takes.size()) != replay.takeCount) std::abort();
  // ... encodes again to the same takes ...
  std::vector<uint8_t> again;
  TakeEncoder encoder;
  for (const Take& take : takes) encoder.encode(take, &again);
  TakeDecoder redecoder;
  size_t pos = 0;
  for (const Take& take : takes) {
    Take back;
    std::string error;
    if (!redecoder.decode(again.data(), again.size(), &pos, &back, &error)) std::abort();
    if (back.kind != take.kind || back.value != take.value || back.x != take.x || back.y != take.y ||
        (take.kind == TakeKind::Held && back.held != take.held))
      std::abort();
  }
  // ... and plays back in order, then gives neutral answers past its end.
  ReplayPlayer player(std::move(replay));
  for (const Take& take : takes) {
    Take played;
    if (take.kind == TakeKind::Stop) {
      for (int32_t i = 0; i < take.value && i < 1000; ++i) player.stillRunning();
      break;
    }
    if (!player.take(take.kind, &played)) std::abort();
  }
  Take past;
  player.take(TakeKind::Clock, &past);
  player.take(TakeKind::Key, &past);
  player.stillRunning();
  return 0;
}
