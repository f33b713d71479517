// lie_fuzz.cpp -- fuzzes the lie file of a hole left in progress as the game reads it: "Resume game" on the title menu, then the hole's start from that lie.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data_file.h"
#include "engine/vdisplay.h"
#include "game/golf.h"
#include "game/saved_game.h"
#include "runtime/device.h"

namespace {

void writeSaveFile(const char* name, const uint8_t* data, size_t size) {
  std::string path = fuzzProgramFolder() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool foldersSet = [] {
    // The saves in a private folder; the pictures, fonts and courses the
    // hole's start reads are the fuzz build's own.
    device().setSaveFolder(fuzzProgramFolder());
    device().setProgramFolder(TOLVANE_FUZZ_DATA_DIR);
    return true;
  }();
  (void)foldersSet;

  // A whole lie gets its check made right, so that the fuzzer reaches the
  // fields behind it, and a saved game of the hole and round it names.
  std::vector<uint8_t> lie(data, data + size);
  uint8_t save[saved_game::kBytes] = {};
  if (size == static_cast<size_t>(saved_game::kLieBytes)) {
    uint32_t check = saved_game::lieCheck(lie.data());
    for (int i = 0; i < 4; ++i) lie[saved_game::kLieCheckField + i] = static_cast<uint8_t>(check >> (8 * i));
    for (int i = 0; i < 2; ++i) {
      save[saved_game::kHoleWord + i] = lie[saved_game::kLieHoleField + i];
      save[saved_game::kRoundWord + i] = lie[saved_game::kLieRoundField + i];
    }
  }
  writeSaveFile(saved_game::kFileName, save, sizeof save);
  writeSaveFile(saved_game::kLieFileName, lie.data(), lie.size());

  // One game for every input, as one game resumes again and again: back on
  // its title menu with no hole under way, then "Resume game" by its key.
  static Ref<Golf> game = [] {
    Ref<Golf> g = make<Golf>();
    g->attachDisplay(make<Vdisplay>());
    g->setSize(240, 320);
    g->setup();
    g->createCourseView();
    return g;
  }();
  game->courseView->removeFromParent();
  game->state = StateMenu;
  game->keyPressed('R');
  game->keyReleased('R');
  game->menuStep();
  if (game->state != StateHoleStart) std::abort();
  // The hole's start as the loop runs it.
  game->startHole();
  if (game->lieToResume) game->resumeLie();
  if (game->holeIndex < 0 || game->holeIndex >= Golf::kHoleCount) std::abort();
  if (game->clubIndex < 0 || game->clubIndex >= Golf::kClubCount) std::abort();
  if (game->strokes < 0 || game->strokes > saved_game::kLieMostStrokes) std::abort();
  return 0;
}
