// game_menu.cpp -- the game menu: its items, and what New game, Resume, Sound, golfer and Exit do.
#include "game/golf.h"
#include "runtime/device.h"

namespace {
constexpr int32_t kHoleWord = 0;
constexpr int32_t kRoundWord = 2;
constexpr int32_t kBackKey = 7;
}  // namespace

void Golf::fillGameMenu(Ref<Vmenu> menu) {
  gameMenu = menu;
  menu->addItem(String::literal("New game"));
  menu->addItem(String::literal("Resume game"));
  soundMenuItem = menu->addItem(String::literal(soundOff ? "Sound off" : "Sound on"));
  // Tagged 'F' whatever it reads.
  genderMenuItem = menu->addItem(String::literal("Female player"));
  if (golferBaseFrame == kMaleBaseFrame) genderMenuItem->setText(String::literal("Male player"));
  menu->addItem(String::literal("Help"));
  menu->addItem(String::literal("About"));
  menu->addItem(String::literal("Exit"));
}

void Golf::runMenuCommand(int32_t command) {
  switch (command) {
    case 'N':
      holeIndex = 0;
      roundStrokes = 0;
      state = StateHoleStart;
      closeMenu();
      break;
    case 'R':
      // A hole under way behind the menu goes on from the same lie.
      if (courseView && courseView->hasParent()) {
        state = StateAiming;
      } else {
        holeIndex = settingsWord(kHoleWord);
        // The file is input: a hole word past the last hole starts the round afresh.
        if (holeIndex >= kHoleCount) holeIndex = 0;
        roundStrokes = settingsWord(kRoundWord);
        state = StateHoleStart;
      }
      closeMenu();
      break;
    case 'S':
      setSound(soundOff != 0);
      break;
    case 'F':
      if (golferBaseFrame == kMaleBaseFrame) {
        golferBaseFrame = kFemaleBaseFrame;
        genderMenuItem->setText(String::literal("Female player"));
      } else {
        golferBaseFrame = kMaleBaseFrame;
        genderMenuItem->setText(String::literal("Male player"));
      }
      saveSettings();
      if (golfer) golfer->setImageIndex(golferBaseFrame + (clubIndex == kPutter ? kPuttStanceFrame : 0));
      break;
    case 'E':
    case kBackKey:
      device().exitProgram();
      break;
    default:
      break;
  }
}

void Golf::closeMenu() {
  gameMenu->removeFromParent();
  render();
  if (titleSprite) {
    titleSprite->removeFromParent();
    titleSprite = nullptr;
  }
  setColour(0);
  setGradientColour(0);
}
