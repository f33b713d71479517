// game_bench_fixture.h -- the game with its real data files, set up on a hole as the loop leaves it, for benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/golf.h"
#include "runtime/device.h"
#include "headless/headless_device.h"

namespace game_bench {

// The game's own data files (image library, fonts, the six course files):
// those the build made beside the executable.
inline std::string dataFolder() { return TOLVANE_DATA_DIR; }

// The headless device (its JPEG decoder gives the pictures their colours)
// and a game on hole `hole` (0-17) at w x h, aiming from the tee: the state
// after New game or the previous hole's scorecard, with the hole's course
// file read from disk. Sound is off, so no cue is recorded.
class GameOnHole {
 public:
  GameOnHole(int32_t hole, int32_t w, int32_t h) : device_(false) {
    namespace fs = std::filesystem;
    saveFolder_ = (fs::temp_directory_path() / "tolvane-bench-save").string();
    fs::create_directories(saveFolder_);
    device_.setProgramFolder(dataFolder());
    device_.setSaveFolder(saveFolder_);
    installDevice(&device_);
    game = make<Golf>();
    game->attachDisplay(make<Vdisplay>());
    game->setSize(w, h);
    game->images = make<Vilib>(game->display, String::literal("golf"), 0);
    game->setup();
    game->soundOff = 1;
    game->createCourseView();
    game->holeIndex = hole;
    game->startHole();
    game->render();
  }
  ~GameOnHole() {
    // Sprites link parent and child both ways: the game's end takes them apart.
    game->releaseScene();
    game = nullptr;
    installDevice(nullptr);
  }
  GameOnHole(const GameOnHole&) = delete;
  GameOnHole& operator=(const GameOnHole&) = delete;

  // A key as the window delivers it: pressed and let go.
  void press(int32_t code) {
    game->keyPressed(code);
    game->keyReleased(code);
  }

  Ref<Golf> game;

 private:
  HeadlessDevice device_;
  std::string saveFolder_;
};

}  // namespace game_bench
