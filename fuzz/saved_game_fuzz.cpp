// saved_game_fuzz.cpp -- fuzzes the saved game as the game reads it: set-up applies its options, then "Resume game" takes its hole and strokes.
#include <cstdint>
#include <cstdlib>

#include "data_file.h"
#include "engine/vdisplay.h"
#include "game/course_tables.h"
#include "game/golf.h"
#include "game/saved_game.h"
#include "runtime/device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool dataInPlace = [] {
    // Set-up reads the wind arrow and a font beside the saved game.
    copyBuiltFile("arrow");
    copyBuiltFile("f16.bin");
    device().setSaveFolder(fuzzProgramFolder());
    return true;
  }();
  (void)dataInPlace;
  writeDataFile(saved_game::kFileName, data, size);

  Ref<Golf> game = make<Golf>();
  game->attachDisplay(make<Vdisplay>());
  game->setSize(240, 320);
  game->setup();
  // The options set-up took from the file are the two the game knows.
  if (game->soundOff > 1) std::abort();
  if (game->golferBaseFrame != Golf::kMaleBaseFrame && game->golferBaseFrame != Golf::kFemaleBaseFrame) std::abort();
  // "Resume game" chosen by its key on the menu, with no hole under way (the
  // course view made beforehand skips the first loading screen): the hole
  // it starts indexes the course tables.
  game->createCourseView();
  game->keyPressed('R');
  game->keyReleased('R');
  game->menuStep();
  if (game->state != StateHoleStart) std::abort();
  if (game->holeIndex < 0 || game->holeIndex >= Golf::kHoleCount) std::abort();
  holePar(game->holeIndex);
  holeGroupName(game->holeIndex);
  // The sprites link parent and child both ways: the game's own teardown
  // takes every tree it keeps apart, so that dropping the game frees them.
  game->releaseScene();
  return 0;
}
