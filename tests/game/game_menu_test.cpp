// game_menu_test.cpp -- the menu's items and its commands: new round, resume, sound and golfer (saved at once).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/saved_game.h"
#include "game_fixture.h"
#include "support/disk_device.h"
#include "support/scratch_folder.h"

namespace {

using game_fixture::GameOnHole;
using game_fixture::shown;

class GameMenu : public GameOnHole {
 protected:
  // The menu's options are saved at once: a device with a disk.
  void SetUp() override { installDevice(&disk_); }
  void TearDown() override {
    GameOnHole::TearDown();
    installDevice(nullptr);
  }
  // One menu frame with the key queued, as the menu state runs it.
  void command(int32_t key) {
    press(key);
    game->menuStep();
  }
  std::string savedBytes() {
    std::FILE* f = std::fopen((device().saveFolder() + "tolvane").c_str(), "rb");
    if (!f) return "none";
    unsigned char b[8] = {};
    size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    std::string s;
    for (size_t i = 0; i < n; ++i) s += std::to_string(b[i]) + (i + 1 < n ? " " : "");
    return s;
  }

  QuietDiskDevice disk_;
};

TEST_F(GameMenu, ItemsInOrderTaggedByTheirFirstCharacterButRecords) {
  startGame("menu-items");
  std::string items;
  for (Vsprite* s = game->gameMenu->firstChild.get(); s; s = s->nextSibling.get()) {
    items += static_cast<char>(s->getTag());
    items += "=";
    items += shown(*static_cast<Vtext*>(s));
    items += ";";
  }
  // "Resume game" has R: "Records" answers to C.
  EXPECT_EQ(items, "N=New game;R=Resume game;S=Sound on;M=Male player;H=Help;A=About;C=Records;E=Exit;");
}

TEST_F(GameMenu, SoundAndGolferToggleRelabelAndSaveAtOnce) {
  startGame("menu-toggles");
  Golf& g = *game;
  g.state = StateMenu;
  command('S');
  EXPECT_EQ(g.soundOff, 1);
  EXPECT_EQ(shown(*g.soundMenuItem), "Sound off");
  EXPECT_EQ(savedBytes(), "0 0 0 0 1 0");
  EXPECT_EQ(g.state, StateMenu) << "the menu stays";
  EXPECT_TRUE(g.gameMenu->hasParent());
  // The golfer's item answers to the letter it shows: 'F' does nothing on
  // "Male player", 'M' switches to her and the item then answers to 'F'.
  command('F');
  EXPECT_EQ(g.golferBaseFrame, Golf::kMaleBaseFrame) << "'F' is not on the menu while it reads Male player";
  EXPECT_EQ(savedBytes(), "0 0 0 0 1 0");
  command('M');
  EXPECT_EQ(g.golferBaseFrame, Golf::kFemaleBaseFrame);
  EXPECT_EQ(shown(*g.genderMenuItem), "Female player");
  EXPECT_EQ(g.genderMenuItem->getTag(), 'F');
  EXPECT_EQ(g.golfer->getImageIndex(), Golf::kFemaleBaseFrame) << "the stance changes at once";
  EXPECT_EQ(savedBytes(), "0 0 0 0 3 0");
  command('M');
  EXPECT_EQ(g.golferBaseFrame, Golf::kFemaleBaseFrame) << "'M' is not on the menu while it reads Female player";
  command('S');
  g.selectClub(Golf::kPutter);
  command('F');
  EXPECT_EQ(g.soundOff, 0);
  EXPECT_EQ(shown(*g.genderMenuItem), "Male player");
  EXPECT_EQ(g.genderMenuItem->getTag(), 'M');
  EXPECT_EQ(g.golfer->getImageIndex(), Golf::kMaleBaseFrame + Golf::kPuttStanceFrame) << "his putting stance";
  EXPECT_EQ(savedBytes(), "0 0 0 0 0 0");
  // Enter on the highlighted item switches whichever golfer it names.
  g.gameMenu->selectByTag('M');
  command(5);
  EXPECT_EQ(g.golferBaseFrame, Golf::kFemaleBaseFrame) << "Enter on Male player";
  command(5);
  EXPECT_EQ(g.golferBaseFrame, Golf::kMaleBaseFrame) << "Enter on Female player";
}

TEST_F(GameMenu, AShortSaveKeepsTheDefaultOptionsButResumesFromTheBytesItHeld) {
  saveFolder = scratchFolder("short-save");
  std::FILE* f = std::fopen((saveFolder + "tolvane").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const unsigned char bytes[5] = {2, 0, 9, 0, 3};  // the flags word cut short
  std::fwrite(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  startGame("menu-short-save");
  Golf& g = *game;
  EXPECT_EQ(g.soundOff, 0);
  EXPECT_EQ(g.golferBaseFrame, Golf::kMaleBaseFrame);
  g.courseView->removeFromParent();  // no hole under way
  g.state = StateMenu;
  command('R');
  EXPECT_EQ(g.holeIndex, 2) << "hole 3";
  EXPECT_EQ(g.roundStrokes, 9);
}

TEST_F(GameMenu, AnOptionChangeOnTheTitleMenuKeepsTheSavedHoleAndStrokes) {
  saveFolder = scratchFolder("option-keeps-save");
  std::FILE* f = std::fopen((saveFolder + saved_game::kFileName).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const unsigned char bytes[6] = {5, 0, 22, 0, 0, 0};  // hole 6 next, 22 strokes
  std::fwrite(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  startGame("menu-option-keeps-save");
  Golf& g = *game;
  g.courseView->removeFromParent();  // the title menu: no hole under way
  g.holeIndex = 0;
  g.roundStrokes = 0;
  g.state = StateMenu;
  command('S');
  EXPECT_EQ(savedBytes(), "5 0 22 0 1 0") << "sound off, the round kept";
  command('M');
  EXPECT_EQ(savedBytes(), "5 0 22 0 3 0") << "the golfer, the round kept";
  command('R');
  EXPECT_EQ(g.holeIndex, 5);
  EXPECT_EQ(g.roundStrokes, 22);
}

TEST_F(GameMenu, ResumeFromTheAimingScreenKeepsTheLieNewGameStartsHoleOne) {
  startGame("menu-resume");
  Golf& g = *game;
  Fixed x = g.ballSprite->getWorldX();
  g.strokes = 3;
  g.state = StateMenu;
  command('R');
  EXPECT_EQ(g.state, StateAiming) << "a hole under way goes on";
  EXPECT_FALSE(g.gameMenu->hasParent()) << "the menu is closed";
  EXPECT_EQ(g.strokes, 3);
  EXPECT_EQ(g.ballSprite->getWorldX(), x);
  g.holeIndex = 5;
  g.roundStrokes = 20;
  g.state = StateMenu;
  command('N');
  EXPECT_EQ(g.state, StateHoleStart);
  EXPECT_EQ(g.holeIndex, 0);
  EXPECT_EQ(g.roundStrokes, 0);
  EXPECT_EQ(g.colour, 0) << "the title's background goes";
  EXPECT_EQ(g.gradientColour, 0);
}

TEST_F(GameMenu, ResumeWithoutAHoleUnderWayReadsTheSavedHoleAndGuardsItsRange) {
  startGame("menu-resume-saved");
  Golf& g = *game;
  struct Case {
    int32_t holeWord, roundWord, hole, round;
  };
  // A hole word past hole 18 is a damaged save: a new round. The round word
  // of a good hole word is taken as it stands, however large.
  const Case cases[] = {{5, 22, 5, 22},  {0, 0, 0, 0},       {17, 0xFFFF, 17, 0xFFFF},
                        {18, 7, 0, 0},   {500, 30, 0, 0},    {0xFFFF, 3, 0, 0}};
  for (const Case& c : cases) {
    g.courseView->removeFromParent();  // as after a finished round
    g.setSettingsWord(0, c.holeWord);
    g.setSettingsWord(2, c.roundWord);
    g.state = StateMenu;
    command('R');
    EXPECT_EQ(g.state, StateHoleStart) << c.holeWord;
    EXPECT_EQ(g.holeIndex, c.hole) << "hole word " << c.holeWord;
    EXPECT_EQ(g.roundStrokes, c.round) << "hole word " << c.holeWord << ", round word " << c.roundWord;
    g.addChild(g.courseView);
  }
}

// A machine that cannot play sound at all: every cue fails.
class NoSoundDevice : public DiskDevice {
 public:
  int32_t currentTimeMillis() override { return now; }
  void sleep(int32_t ms) override { now += ms; }
  void requestRepaint(int32_t, int32_t, int32_t, int32_t) override {}
  bool playSound(const char* name) override {
    tried.emplace_back(name);
    return false;
  }
  bool decodeJpeg(const uint8_t*, int32_t, int32_t*, int32_t) override { return false; }
  bool isPocketPC() override { return false; }
  int32_t now = 0;
  std::vector<std::string> tried;
};

TEST_F(GameMenu, AFailedCueTurnsSoundOffTheItemKeepsItsTextUntilToggled) {
  NoSoundDevice noSound;
  installDevice(&noSound);
  startGame("menu-no-sound");
  Golf& g = *game;
  g.playSound(String::literal("hit"));
  EXPECT_EQ(g.soundOff, 1);
  g.playSound(String::literal("incup"));
  EXPECT_EQ(noSound.tried, std::vector<std::string>{"hit"}) << "later cues are not tried";
  EXPECT_EQ(shown(*g.soundMenuItem), "Sound on");
  g.state = StateMenu;
  command('S');
  EXPECT_EQ(g.soundOff, 0) << "the toggle turns sound on again";
  EXPECT_EQ(shown(*g.soundMenuItem), "Sound on");
  g.playSound(String::literal("music"));
  EXPECT_EQ(noSound.tried.size(), 2u);
  TearDown();
  installDevice(nullptr);
  // The fixture's own teardown then leaves the quiet device's folders as they are.
  savedFolder = device().programFolder();
  savedSaveFolder = device().saveFolder();
}

}  // namespace
