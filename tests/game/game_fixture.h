// game_fixture.h -- a game set up on hole 1 in the test's own data folder (the test course as the first hole group), and its teardown.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "course/vphob.h"
#include "engine/vtext.h"
#include "game/course_tables.h"
#include "game/golf.h"
#include "runtime/device.h"
#include "support/scratch_folder.h"

namespace game_fixture {

// A folder of its own for one test's data files: the built ones that are
// named, and the test course drawn in place of the first course file, in
// this test process's own folder.
inline std::string dataFolder(const std::string& name, bool withCourse, bool withImages = true) {
  namespace fs = std::filesystem;
  fs::path folder = scratchFolder("game-" + name);
  fs::path built(TOLVANE_DATA_DIR);
  for (const char* file : {"golf.bin", "f10.bin", "f13.bin", "f16.bin", "arrow", "help.txt"}) {
    if (!withImages && std::string(file) == "golf.bin") continue;
    fs::copy_file(built / file, folder / file);
  }
  if (withCourse) fs::copy_file(built / "test_course", folder / "holes_1-3");
  return folder.string();
}

// Takes the trees apart: the sprites link parent and child both ways, and
// the game keeps its panels while they are off the screen.
inline void dismantleGame(Golf& g) { g.releaseScene(); }

// The game as the loop leaves it after "New game": on hole 1, aiming. The
// quiet device's virtual clock stands in for the machine's.
class GameOnHole : public ::testing::Test {
 protected:
  void startGame(const std::string& name, bool withCourse = true, bool withImages = true, int w = 240, int h = 320) {
    savedFolder = device().programFolder();
    savedGravity = gravity;
    savedFont = Vtext::getDefaultFont();
    savedSaveFolder = device().saveFolder();
    std::string data = dataFolder(name, withCourse, withImages);
    device().setProgramFolder(data);
    // Saves of its own: by default the data folder, which holds none.
    device().setSaveFolder(saveFolder.empty() ? data : saveFolder);
    game = make<Golf>();
    game->attachDisplay(make<Vdisplay>());
    game->setSize(w, h);
    game->images = make<Vilib>(game->display, String::literal("golf"), 0);
    game->setup();
    game->createCourseView();
    game->loadHoleGroup(String::literal("holes_1-3"));
    game->holeIndex = 0;
    game->startHole();
  }
  void TearDown() override {
    if (game) dismantleGame(*game);
    game = nullptr;
    device().setProgramFolder(savedFolder);
    device().setSaveFolder(savedSaveFolder);
    gravity = savedGravity;
    Vtext::setDefaultFont(savedFont);
  }
  // The built course file of the hole's group (h 0-17) into the game's data folder.
  void copyBuiltGroup(int32_t hole) {
    std::string group = holeGroupName(hole)->c_str();
    std::filesystem::copy_file(std::filesystem::path(TOLVANE_DATA_DIR) / group,
                               std::filesystem::path(device().programFolder()) / group,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Hole h (0-17) of the built course files in place of the test course.
  void startRealHole(int32_t hole) {
    copyBuiltGroup(hole);
    game->loadedHoleGroup = nullptr;
    game->holeIndex = hole;
    game->startHole();
  }
  // Queues a key as the window would: pressed and let go.
  void press(int32_t code) {
    game->keyPressed(code);
    game->keyReleased(code);
  }

  Ref<Golf> game;
  std::string saveFolder;  // set before startGame for a saved game of the test's own
  std::string savedFolder;
  std::string savedSaveFolder;
  Fixed savedGravity = 0;
  Ref<Vfont> savedFont;
};

// What a text sprite shows: its text, then its number field.
inline std::string shown(Vtext& t) {
  std::string s = t.getText() ? t.getText()->c_str() : "";
  for (int32_t i = t.digitCount - 1; i >= 0; --i) s += static_cast<char>(t.digits[i]);
  return s;
}

}  // namespace game_fixture
