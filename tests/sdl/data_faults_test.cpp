// data_faults_test.cpp -- the built program with one data file missing, empty, cut, replaced by noise or bit-flipped: it still plays a hole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/course_groups.h"
#include "game/round_history.h"
#include "game/saved_game.h"
#include "sdl/sound_player.h"
#include "support/png_read.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using program_run::Outcome;

// Fifo: a named pipe in the file's place, which a plain open would wait on
// for ever (nobody writes to it).
enum Fault { Intact, Missing, Empty, CutAtHalf, RandomBytes, FlippedBits, Fifo };
const char* const kFaultNames[] = {"Intact", "Missing", "Empty", "CutAtHalf", "RandomBytes", "FlippedBits", "Fifo"};

// Every file the game reads: the data files beside the program (the course
// files among them), and the saved game in the save folder.
const std::vector<const char*> kGameFiles = [] {
  std::vector<const char*> files = {"golf.bin", "f10.bin", "f13.bin", "f16.bin", "arrow"};
  files.insert(files.end(), std::begin(kCourseGroups), std::end(kCourseGroups));
  files.push_back("help.txt");
  return files;
}();
const char* const kSoundFiles[] = {"music", "swing", "hit", "water", "incup"};
constexpr const char* kSavedGame = saved_game::kFileName;
// Hole 3 next, 9 strokes so far, sound on, the male golfer.
const std::vector<uint8_t> kSavedImage = {0x02, 0x00, 0x09, 0x00, 0x00, 0x00};
// The rounds kept, beside the saved game: one round of fours, and holes 1
// and 2 of the round under way (the 9 strokes of the save).
constexpr const char* kHistory = "tolvane-history";

std::vector<uint8_t> historyImage() {
  RoundHistory h;
  HoleScore s;
  s.strokes = 4;
  for (int32_t hole = 0; hole < kRoundHoles; ++hole) h.finishHole(hole, hole * 4, s, 20000);
  h.finishRound(20000);
  h.finishHole(0, 0, s, 20001);
  s.strokes = 5;
  h.finishHole(1, 4, s, 20001);
  std::vector<uint8_t> bytes(static_cast<size_t>(h.encodedLength()));
  h.encode(bytes.data());
  return bytes;
}

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Damages the file in place, the same way on every run (the noise is seeded
// by the file's name and the fault).
void damage(const fs::path& path, Fault fault) {
  if (fault == Intact) return;
  if (fault == Missing || fault == Fifo) {
    fs::remove(path);
    if (fault == Fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    }
    return;
  }
  std::vector<uint8_t> bytes = readBytes(path);
  std::string name = path.filename().string();
  std::seed_seq seed(name.begin(), name.end());
  std::mt19937 noise(seed);
  noise.discard(static_cast<unsigned long long>(fault));
  switch (fault) {
    case Empty:
      bytes.clear();
      break;
    case CutAtHalf:
      bytes.resize(bytes.size() / 2);
      break;
    case RandomBytes:
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(noise());
      break;
    case FlippedBits:
      for (int i = 0; i < 5 && !bytes.empty(); ++i) bytes[noise() % bytes.size()] ^= static_cast<uint8_t>(1u << (noise() % 8));
      break;
    default:
      break;
  }
  writeBytes(path, bytes);
}

// Only the game files' table needs the program's path.
bool haveBinary() { return !program_run::binary().empty(); }

// The game size at which the game reads this font: each screen size loads one of the three.
std::pair<int, int> gameSizeFor(const std::string& file) {
  if (file == "f10.bin") return {176, 208};
  if (file == "f13.bin") return {240, 300};
  return {240, 320};
}

// Pixels of a screenshot band (whole width, rows from top to bottom per cent
// of the height) with more red than floor: the title picture's lettering
// and the menu's text have it, the blue gradient behind them and the teal
// panel never do.
int redPixels(const RgbImage& image, int topPercent, int bottomPercent, int floor) {
  int count = 0;
  for (int y = image.height * topPercent / 100; y < image.height * bottomPercent / 100; ++y) {
    for (int x = 0; x < image.width; ++x) count += ((image.at(x, y) >> 16) & 0xff) > floor;
  }
  return count;
}
// The title's cream lettering in the top fifth; the menu's items (the
// unselected ones a light grey-blue) below the title picture, or the help
// text where the menu was.
int titlePixels(const RgbImage& image) { return redPixels(image, 5, 25, 0xb0); }
int menuTextPixels(const RgbImage& image) { return redPixels(image, 60, 100, 0x60); }

struct FaultCase {
  std::string file;
  Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.file << " " << kFaultNames[c.fault]; }

std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
  std::string name;
  for (char c : info.param.file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + "_" + kFaultNames[info.param.fault];
}

std::vector<FaultCase> cases(const char* const* files, size_t count, bool withIntact) {
  std::vector<FaultCase> all;
  if (withIntact) all.push_back({"none", Intact});
  for (size_t i = 0; i < count; ++i) {
    for (Fault f : {Missing, Empty, CutAtHalf, RandomBytes, FlippedBits, Fifo}) all.push_back({files[i], f});
  }
  return all;
}

class DamagedDataFile : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    if (!haveBinary()) GTEST_SKIP() << "TOLVANE_BINARY is not set";
    std::string name = caseName(::testing::TestParamInfo<FaultCase>(GetParam(), 0));
    root = scratchFolder("faults-" + name);
    data = root / "data";
    save = root / "save";
    fs::create_directories(data);
    fs::create_directories(save);
    for (const char* file : kGameFiles) fs::copy_file(fs::path(TOLVANE_DATA_DIR) / file, data / file);
    writeBytes(save / kSavedGame, kSavedImage);
    writeBytes(save / kHistory, historyImage());
  }
  void TearDown() override {
    if (!HasFailure() && !root.empty()) fs::remove_all(root);
  }
  fs::path root, data, save;
};

// Start-up to the menu and a screenshot of it, the help viewer (a
// screenshot, a page down and up, a key to close it), then the game (New
// game, or Resume game when the saved game is the file under test), the
// hole's first aim, one swing at about half power, the ball flown to rest,
// then quit.
TEST_P(DamagedDataFile, TheGameReachesTheMenuStartsAHoleSwingsAndQuits) {
  const FaultCase& c = GetParam();
  bool savedGame = c.file == kSavedGame;
  bool history = c.file == kHistory;
  fs::path target = savedGame || history ? save / c.file : data / c.file;
  damage(target, c.fault);
  std::vector<uint8_t> damaged = fs::is_regular_file(target) ? readBytes(target) : std::vector<uint8_t>();

  auto [w, h] = gameSizeFor(c.file);
  fs::path menuShot = root / "menu.png", helpShot = root / "help.png";
  std::ofstream(root / "script.txt") << "1500 screenshot " << menuShot.string() << "\n"
                                     << "1550 text H\n1700 screenshot " << helpShot.string() << "\n"
                                     << "1750 press down\n1800 press up\n1850 text x\n"
                                     << (savedGame ? "2000 text R\n" : "2000 text N\n")
                                     << "5000 press 5\n5800 press 5\n30000 quit\n";
  Outcome o = program_run::runTolvane({"--headless", "--script", (root / "script.txt").string(), "--trace", "--size",
                                       std::to_string(w) + "x" + std::to_string(h), "--data", data.string(),
                                       "--save-dir", save.string()});
  ASSERT_EQ(o.status, 0) << "exit status (-1: killed or crashed)\n" << o.err;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("runtime error"), std::string::npos) << o.err;
  // One hole is played: the later holes' course files are never opened.
  bool laterGroup = std::find(std::begin(kCourseGroups) + 1, std::end(kCourseGroups), c.file) != std::end(kCourseGroups);
  bool readInTheRun = !laterGroup;
  if (c.fault == Fifo && readInTheRun) {
    EXPECT_NE(o.err.find(target.string() + " is not a regular file"), std::string::npos)
        << "one line names the file\n" << o.err;
  }
  // The states of the way through, in the trace: menu, hole start, aiming,
  // the power meter, the ball in play.
  for (const char* state : {" state 9 StateMenu\n", " state 2 StateHoleStart\n", " state 6 StateAiming\n",
                            " state 11 StateSwingPower\n", " state 0 StateBallInPlay\n"})
    EXPECT_NE(o.out.find(state), std::string::npos) << "never reached" << state << o.out;

  // What the player sees of the damage.
  RgbImage menu;
  ASSERT_TRUE(readPng(menuShot.string(), &menu));
  bool gone = c.fault == Missing || c.fault == Empty || c.fault == Fifo;
  if (c.file == "golf.bin" && gone) {
    EXPECT_EQ(titlePixels(menu), 0) << "no image library, no title picture";
  } else if (c.fault == Intact) {
    EXPECT_GT(titlePixels(menu), 100) << "the title picture's lettering";
  }
  bool fontUnderTest = c.file == "f10.bin" || c.file == "f13.bin" || c.file == "f16.bin";
  if (fontUnderTest && gone) {
    EXPECT_EQ(menuTextPixels(menu), 0) << "no font, no text on the menu";
  } else if (c.fault == Intact) {
    EXPECT_GT(menuTextPixels(menu), 50) << "the menu's text";
  }
  // The help viewer in place of the menu: the help's text fills the screen;
  // without the file the viewer is empty.
  RgbImage help;
  ASSERT_TRUE(readPng(helpShot.string(), &help));
  if (c.file == "help.txt" && gone) {
    EXPECT_EQ(menuTextPixels(help), 0) << "no help file, an empty help viewer";
  } else if (c.fault == Intact) {
    EXPECT_GT(menuTextPixels(help), 50) << "the help text";
  }
  // The options: a saved game shorter than six bytes leaves the defaults
  // (sound on, so the menu's music plays); a whole one, however damaged,
  // sets sound off by its flags' bit 0.
  bool soundOn = true;
  if (savedGame && damaged.size() >= static_cast<size_t>(saved_game::kBytes)) {
    soundOn = (damaged[saved_game::kFlagsWord] & saved_game::kFlagSoundOff) == 0;
  }
  EXPECT_EQ(o.out.find(" sound music\n") != std::string::npos, soundOn) << o.out;
  // A damaged history (an empty one too) is kept aside whole, with a line,
  // and never read again.
  if (history && c.fault != Missing && c.fault != Fifo) {
    EXPECT_NE(o.out.find("tolvane-history is damaged"), std::string::npos) << o.out;
    EXPECT_EQ(readBytes(save / "tolvane-history.damaged"), damaged);
    EXPECT_FALSE(fs::exists(target)) << "a new one comes with the next hole";
  }
}

INSTANTIATE_TEST_SUITE_P(GameFiles, DamagedDataFile,
                         ::testing::ValuesIn(cases(kGameFiles.data(), kGameFiles.size(), true)), caseName);
INSTANTIATE_TEST_SUITE_P(SavedGame, DamagedDataFile, ::testing::ValuesIn(cases(&kSavedGame, 1, false)), caseName);
INSTANTIATE_TEST_SUITE_P(History, DamagedDataFile, ::testing::ValuesIn(cases(&kHistory, 1, false)), caseName);

// A headless run records its cues and never opens a sound file: the window's
// player reads them, so each damaged cue goes through it (on SDL's dummy
// audio driver) and plays or stays silent without harm.
class DamagedSoundFile : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DamagedSoundFile, ThePlayerTakesItAndPlaysOnOrStaysSilent) {
  const FaultCase& c = GetParam();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::path folder = scratchFolder("sound-faults-" + caseName({c, 0}));
  fs::path cue = folder / c.file;
  fs::copy_file(fs::path(TOLVANE_DATA_DIR) / c.file, cue);
  damage(cue, c.fault);
  {
    SoundPlayer player;
    EXPECT_TRUE(player.play(cue.string())) << "a damaged file is no reason to give up on sound";
    EXPECT_TRUE(player.play(cue.string()));
    // A cue without its file never sounds; the others are whatever the
    // decoder made of them.
    if (c.fault == Missing || c.fault == Empty || c.fault == Fifo) {
      EXPECT_EQ(player.playingCount(), 0);
    }
    EXPECT_LE(player.playingCount(), 2);
    // Through one whole mix on the audio thread, then dropped with the player.
    int64_t mixed = player.mixCount();
    for (int waited = 0; player.mixCount() == mixed && waited < 10000; waited++) SDL_Delay(1);
    EXPECT_GT(player.mixCount(), mixed) << "the audio thread never mixed the cues";
  }
  unsetenv("SDL_AUDIODRIVER");
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(SoundFiles, DamagedSoundFile,
                         ::testing::ValuesIn(cases(kSoundFiles, std::size(kSoundFiles), false)), caseName);

}  // namespace
