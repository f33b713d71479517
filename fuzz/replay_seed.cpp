// replay_seed.cpp -- writes a small replay file with every kind of take, the seed of the replay reader's fuzzing.
#include <cstdio>
#include <vector>

#include "session/replay_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: replay_seed OUT\n");
    return 2;
  }
  ReplayStart start;
  start.gameWidth = 240;
  start.gameHeight = 320;
  start.version = "seed";
  start.hasSavedGame = true;
  start.savedGame = {3, 0, 12, 0, 1, 0};
  std::vector<uint8_t> bytes = replayHeader(start);
  TakeEncoder encoder;
  std::vector<uint8_t> chunk;
  // Takes gather in chunk and reach the file's bytes only through appendChunk; one encoder runs
  // across all the chunks.
  auto add = [&](TakeKind kind, int32_t value, int32_t x = 0, int32_t y = 0, uint64_t held = 0) {
    Take t;
    t.kind = kind;
    t.value = value;
    t.x = x;
    t.y = y;
    t.held = held;
    encoder.encode(t, &chunk);
  };
  add(TakeKind::Clock, 5000);
  // Each frame has one take that stands out: a sound in frame 0, a key in 1, a new size in 2, a
  // held bit in 3.
  for (int frame = 0; frame < 4; ++frame) {
    add(TakeKind::Size, 0, frame == 2 ? 320 : 0, frame == 2 ? 240 : 0);
    add(TakeKind::Key, frame == 1 ? 5 : 0, frame == 1 ? 100 : 0, frame == 1 ? 150 : 0);
    add(TakeKind::Held, 0, 0, 0, frame == 3 ? 0x4 : 0);
    add(TakeKind::Clock, 5000 + 16 * frame);
    // The second reading runs ahead, so the clock steps back between frames: 5300 in frame 0, then
    // 5016 in frame 1.
    add(TakeKind::Clock, 5000 + 16 * frame + 300);
    if (frame == 0) add(TakeKind::Sound, 1);
    appendChunk(chunk.data(), chunk.size(), &bytes);
    chunk.clear();
  }
  add(TakeKind::Stop, 2);
  appendChunk(chunk.data(), chunk.size(), &bytes);
  std::FILE* out = std::fopen(argv[1], "wb");
  // The close is checked too, since buffered bytes may fail to be written only then.
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "replay_seed: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
