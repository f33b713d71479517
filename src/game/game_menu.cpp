// game_menu.cpp -- the game menu: its items and commands (new game, resume, sound, golfer, help, about, records, exit) and the help viewer.
#include "game/golf.h"
#include "game/saved_game.h"
#include "runtime/device.h"

namespace {
// The help text is never wider than this, however wide the screen.
constexpr int32_t kHelpWidth = 232;

}  // namespace

void Golf::fillGameMenu(Ref<Vmenu> menu) {
  gameMenu = menu;
  menu->addItem(String::literal("New game"));
  menu->addItem(String::literal("Resume game"));
  soundMenuItem = menu->addItem(String::literal(soundOff ? "Sound off" : "Sound on"));
  genderMenuItem = menu->addItem(String::literal("Female player"));
  labelGolferItem();
  menu->addItem(String::literal("Help"));
  menu->addItem(String::literal("About"));
  // "Resume game" has the key R.
  menu->addItem(String::literal("Records"), 'C');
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
        holeIndex = settingsWord(saved_game::kHoleWord);
        roundStrokes = settingsWord(saved_game::kRoundWord);
        // The saved file is input: a hole word past the last hole would index
        // beyond the hole table. Such a save starts a new round.
        if (holeIndex >= kHoleCount) {
          holeIndex = 0;
          roundStrokes = 0;
        }
        readLie();
        state = StateHoleStart;
      }
      closeMenu();
      break;
    case 'S':
      setSound(soundOff != 0);
      break;
    case 'F':
    case 'M':
      // The item's own letter switches the golfer; the other one is a key
      // the menu does not use.
      if (command != genderMenuItem->getTag()) break;
      golferBaseFrame = golferBaseFrame == kMaleBaseFrame ? kFemaleBaseFrame : kMaleBaseFrame;
      labelGolferItem();
      saveOptionChange();
      if (golfer) golfer->setImageIndex(golferBaseFrame + (clubIndex == kPutter ? kPuttStanceFrame : 0));
      break;
    case 'H':
      showHelp();
      break;
    case 'A':
      showAbout();
      break;
    case 'C':
      showRecords();
      break;
    case 'E':
    case kKeyBack:
      device().exitProgram();
      break;
    default:
      break;
  }
}

void Golf::labelGolferItem() {
  // The item names the golfer who plays, and its key is the first letter it
  // shows, as with every other item of the menu.
  bool male = golferBaseFrame == kMaleBaseFrame;
  genderMenuItem->setText(String::literal(male ? "Male player" : "Female player"));
  genderMenuItem->setTag(male ? 'M' : 'F');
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

int32_t Golf::showPagedText(Vtext& text, int32_t w) {
  addCentred(&text);
  text.setPositionFixed((width - w) << 14, 0);
  // A page turn redraws the screen in strips, and a picture that a strip
  // crosses needs its pixels, where a whole draw (the title's) decoded it
  // straight to the screen: they are decoded now, in the viewer's first frame.
  for (Vsprite* s = firstChild.get(); s; s = s->nextSibling.get()) {
    if (s->imageLibrary) s->imageLibrary->getDecodedImage(s->imageIndex);
  }
  render();
  // A page is a screenful less one line, so the last line of a page opens the
  // next. With no font (its file missing) there are no lines to page by.
  Ref<Vfont> font = Vtext::getDefaultFont();
  int32_t lineHeight = font ? font->getLineHeight() : 0;
  return lineHeight > 0 ? (height / lineHeight - 1) * lineHeight : 0;
}

void Golf::turnPage(Vtext& text, int32_t page, bool up) {
  if (up) {
    if (text.getY() < 0) text.setPositionFixed(text.getX(), text.getY() + (page << kFixedShift));
  } else if (text.getHeight() + (text.getY() >> kFixedShift) > height) {
    text.setPositionFixed(text.getX(), text.getY() - (page << kFixedShift));
  }
}

void Golf::showHelp() {
  gameMenu->removeFromParent();
  int32_t w = width < kHelpWidth ? width : kHelpWidth;
  Ref<Vtext> help = make<Vtext>(String::literal(""));
  help->setColour(kPanelColour);
  help->setSize(w, 0);
  help->loadText(String::literal("help.txt"));
  int32_t page = showPagedText(*help, w);
  // The loop holds the game thread; a resize ends it, and the menu comes back at the new size.
  while (isRunning() && !applyPendingSize()) {
    int32_t code = nextKey();
    if (code == kKeyUp || code == kKeypadUp || code == kKeyDown || code == kKeypadDown) {
      turnPage(*help, page, code == kKeyUp || code == kKeypadUp);
    } else if (code == kKeyNone) {
      wipeTopToBottom();  // draws only when a page turned
    } else {
      break;
    }
    waitFrame(kFramePeriodMs);
  }
  help->removeFromParent();
}

void Golf::showAbout() {
  gameMenu->removeFromParent();
  aboutPanel->setColour(kPanelColour);
  addCentred(aboutPanel);
  // On a short screen the centre lies over the title picture: the panel
  // goes below it, where the menu was.
  if (titleSprite && (aboutPanel->getY() >> kFixedShift) < titleSprite->bottom) centreBelowTitle(aboutPanel.get());
  render();
  while (isRunning() && !applyPendingSize() && !pollContinueKey()) waitFrame(kFramePeriodMs);
  aboutPanel->removeFromParent();
}
