// lie_file_test.cpp -- a hole left in progress: its lie file written, resumed by Resume, removed by the finished hole, ignored when damaged or foreign.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/saved_game.h"
#include "game_fixture.h"
#include "support/disk_device.h"
#include "support/scratch_folder.h"

namespace {

using game_fixture::GameOnHole;

// Where the first shot left the ball: a spot of hole 1 off the tee.
constexpr int32_t kAcross = 8;
// Map pixels from the tee. An aim of 0 sends the ball towards smaller z, so a spot ahead of the
// tee has a negative offset.
constexpr int32_t kAhead = -40;

// Each test saves with one game and resumes with the next. The save folder is chosen once in SetUp
// and kept across restarts, so the second game finds what the first one wrote.
class LieFile : public GameOnHole {
 protected:
  void SetUp() override {
    installDevice(&disk_);
    saveFolder = scratchFolder("lie-file");
  }
  void TearDown() override {
    // The game is taken apart while disk_ is still installed; only then is the device withdrawn,
    // before the fixture and its disk_ go.
    GameOnHole::TearDown();
    installDevice(nullptr);
  }
  std::string liePath() { return saveFolder + saved_game::kLieFileName; }
  // Empty when the file can't be opened. The buffer is cut to the count fread returns, so the size
  // tells the file's length up to 256 bytes.
  std::vector<uint8_t> lieBytes() {
    std::vector<uint8_t> bytes(256);
    std::FILE* f = std::fopen(liePath().c_str(), "rb");
    if (!f) return {};
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
  }
  void writeLie(const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(liePath().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Hole 2 of a round of 5 strokes so far: the ball played to a spot, three
  // strokes, a club, an aim and a wind of its own.
  void playToALie() {
    startGame("lie-file");
    Golf& g = *game;
    g.roundStrokes = 5;
    g.holeIndex = 1;
    // The hole is set up first and the lie laid over it: a started hole has its ball on the tee
    // and no strokes, which would replace values set earlier.
    g.startHole();
    const HoleLayout& hole = holeLayout(1);
    spot = {(hole.teeX + kAcross) << kFixedShift, (hole.teeZ + kAhead) << kFixedShift};
    g.ballSprite->setWorldPosition(spot[0], g.course->heightAt(spot[0], spot[1]), spot[1]);
    g.strokes = 3;
    g.selectClub(4);
    // Every value differs from the others, so a save or resume that swaps speed with goal, or
    // speed with angle, fails the comparison.
    g.aimAngle = 0x1234;
    g.windSpeed = 0x2100;
    g.windSpeedGoal = 0x3000;
    g.windAngle = 0x0456;
    g.windAngleGoal = 0x7000;
  }
  // The next start of the game, Resume on its title menu, and the hole's
  // start as the loop runs it.
  void restartAndResume() {
    // The base TearDown is called by name because this class's own would also withdraw disk_,
    // which the next game needs.
    GameOnHole::TearDown();
    startGame("lie-file-again");
    Golf& g = *game;
    g.courseView->removeFromParent();
    // Cleared so that the hole and strokes checked later must come from the saved files, not from
    // the start of the game.
    g.holeIndex = 0;
    g.strokes = 0;
    g.state = StateMenu;
    press('R');
    g.menuStep();
    ASSERT_EQ(g.state, StateHoleStart);
    g.startHole();
    // The lie goes on after startHole, as in playToALie. Without one to resume, the ball stays on
    // the tee.
    if (g.lieToResume) g.resumeLie();
  }

  QuietDiskDevice disk_;
  // Fixed x, then z. Kept in the fixture because it is compared after the game that played there
  // is gone.
  std::vector<Fixed> spot;
};

TEST_F(LieFile, AHoleLeftAtRestOnTheMenuOrInFlightResumesFromItsLie) {
  struct Case {
    const char* how;
    int32_t state;
  };
  // In flight, the ball goes back to where it was struck, the stroke counted.
  const Case cases[] = {{"aiming", StateAiming}, {"the menu over the hole", StateMenu},
                        {"ball in flight", StateBallInPlay}, {"ball on the map", StateBallOnMap}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    playToALie();
    Golf& g = *game;
    if (c.state == StateBallInPlay || c.state == StateBallOnMap) {
      // The ball is moved 30 map pixels from the last lie, so a save that took its place in flight
      // would fail the x check below.
      g.lastLie->x = spot[0];
      g.lastLie->z = spot[1];
      g.ballSprite->setWorldPosition(spot[0] + (30 << kFixedShift), 1 << kFixedShift, spot[1]);
    }
    g.state = c.state;
    ASSERT_TRUE(g.saveLie());
    ASSERT_EQ(lieBytes().size(), static_cast<size_t>(saved_game::kLieBytes));
    restartAndResume();
    // g refers to the game that the restart replaced, so the new one needs its own reference.
    Golf& r = *game;
    EXPECT_EQ(r.holeIndex, 1);
    EXPECT_EQ(r.roundStrokes, 5);
    EXPECT_EQ(r.strokes, 3);
    EXPECT_EQ(r.ballSprite->getWorldX(), spot[0]);
    EXPECT_EQ(r.ballSprite->getWorldZ(), spot[1]);
    EXPECT_EQ(r.lastLie->x, spot[0]) << "a penalty replaces the ball here";
    EXPECT_EQ(r.clubIndex, 4);
    EXPECT_EQ(r.aimAngle, 0x1234);
    EXPECT_EQ(r.windSpeed, 0x2100);
    EXPECT_EQ(r.windSpeedGoal, 0x3000);
    EXPECT_EQ(r.windAngle, 0x0456);
    EXPECT_EQ(r.windAngleGoal, 0x7000);
    EXPECT_EQ(r.state, StateAiming);
    EXPECT_EQ(r.golfer->getWorldX(), spot[0]) << "the golfer stands at the ball";
    GameOnHole::TearDown();
    // Removes this case's save files so that the next case can't resume from them.
    std::filesystem::remove_all(saveFolder);
  }
}

TEST_F(LieFile, ADamagedOrForeignLieFileIsIgnoredWithALine) {
  struct Case {
    const char* how;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  auto setField = [](std::vector<uint8_t>& b, int32_t at, uint32_t v) {
    // Low byte first: 0x01000000 is stored as 0, 0, 0, 1.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  // A field out of its range with a check that fits, as a forger would write it.
  auto forged = [setField](int32_t at, uint32_t v) {
    return [setField, at, v](std::vector<uint8_t>& b) {
      setField(b, at, v);
      // The check comes last because it is computed from the bytes already changed.
      setField(b, saved_game::kLieCheckField, saved_game::lieCheck(b.data()));
    };
  };
  // The first three break the file itself. The forged ones carry a matching check, so only a test
  // of the field can refuse them: hole 4 and round 6 are plausible numbers, but the game was saved
  // at hole 1 and round 5, and 0xFFFFFFFF reads as -1 when signed.
  const Case cases[] = {
      {"a flipped bit", [](std::vector<uint8_t>& b) { b[saved_game::kLieBallXField] ^= 4; }},
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(20); }},
      {"not a lie file", [](std::vector<uint8_t>& b) { b.assign(b.size(), 'x'); }},
      {"another hole", forged(saved_game::kLieHoleField, 4)},
      {"another round", forged(saved_game::kLieRoundField, 6)},
      {"a ball off the map", forged(saved_game::kLieBallXField, 0x01000000)},
      {"a negative ball", forged(saved_game::kLieBallZField, 0xFFFFFFFF)},
      {"no strokes", forged(saved_game::kLieStrokesField, 0)},
      {"a club past the putter", forged(saved_game::kLieClubField, 11)},
      {"an aim turned past any hole's", forged(saved_game::kLieAimField, 0x80000000)},
      {"a wind past its strongest", forged(saved_game::kLieWindSpeedField, 0x40000)},
      {"a wind angle past its goals", forged(saved_game::kLieWindAngleGoalField, 0x8000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    playToALie();
    game->state = StateAiming;
    ASSERT_TRUE(game->saveLie());
    std::vector<uint8_t> bytes = lieBytes();
    c.spoil(bytes);
    writeLie(bytes);
    // Capture starts after the save, so it holds only what the restart and resume print. A failed
    // ASSERT in the helper returns here, so the capture is still ended.
    testing::internal::CaptureStdout();
    restartAndResume();
    std::string out = testing::internal::GetCapturedStdout();
    Golf& r = *game;
    EXPECT_NE(out.find("Ignored tolvane.lie: "), std::string::npos) << out;
    EXPECT_EQ(r.holeIndex, 1) << "the saved hole";
    // Hole and round survive a refused lie; only the ball, strokes and the rest of the lie are
    // lost.
    EXPECT_EQ(r.roundStrokes, 5);
    EXPECT_EQ(r.strokes, 0) << "from the tee";
    EXPECT_EQ(r.ballSprite->getWorldX() >> kFixedShift, holeLayout(1).teeX);
    EXPECT_EQ(r.state, StateAiming);
    GameOnHole::TearDown();
    std::filesystem::remove_all(saveFolder);
  }
}

TEST_F(LieFile, AFinishedHoleRemovesItAndNoLieResumesSilentlyFromTheTee) {
  playToALie();
  Golf& g = *game;
  g.state = StateAiming;
  ASSERT_TRUE(g.saveLie());
  ASSERT_FALSE(lieBytes().empty());
  g.finishHole();
  EXPECT_FALSE(std::filesystem::exists(liePath()));
  // A refused save must also write nothing, or the next Resume would find a lie for a finished
  // hole.
  EXPECT_FALSE(g.saveLie()) << "the card is up: no hole under way";
  EXPECT_FALSE(std::filesystem::exists(liePath()));
  testing::internal::CaptureStdout();
  restartAndResume();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(game->holeIndex, 2) << "the next hole";
  // The 5 strokes before the hole plus the 3 played on it.
  EXPECT_EQ(game->roundStrokes, 8);
  EXPECT_EQ(game->strokes, 0);
}

}  // namespace
