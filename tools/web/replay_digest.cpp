// replay_digest.cpp -- plays a replay file on the headless runner and prints the digest of its final frame.
//
//   replay_digest DATA_DIR REPLAY
//
// The page's ?replay= must end on the same digest (its tolvane_digest).
// Exits 1 when the replay went out of step or could not be read.
#include <cstdio>
#include <string>

#include "session/frame_digest.h"
#include "headless/headless_runner.h"
#include "session/replay_player.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: replay_digest DATA_DIR REPLAY\n");
    return 2;
  }
  std::string error;
  std::unique_ptr<ReplayPlayer> player = openReplay(argv[2], &error);
  ReplaySaveFolder saves;
  if (!player || !saves.make(player->start(), &error)) {
    std::fprintf(stderr, "replay_digest: %s\n", error.c_str());
    return 1;
  }
  HeadlessConfig config;
  config.programFolder = std::string(argv[1]) + "/";
  config.saveFolder = saves.path();
  config.gameWidth = player->start().gameWidth;
  config.gameHeight = player->start().gameHeight;
  config.pocketPC = player->start().pocketPC;
  config.player = player.get();
  std::string digest;
  {
    HeadlessRunner runner(config);
    runner.run();
    digest = frameDigest(runner.game());
  }
  if (!reportReplayEnd(*player, argv[2]) || !player->finished()) return 1;
  std::printf("%s\n", digest.c_str());
  return 0;
}
