// vmenu_test.cpp -- menus: selection by opacity, wrapping, tags, taps and the key-prefix rule.
#include "engine/vmenu.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/device.h"
#include "runtime/keys.h"
#include "test_font.h"

namespace {

// Drives a three-item menu through handleKey and the select calls, then reads the outcome from the
// returned key, the selected text and the opacity, where 0x8000 marks the highlighted item and
// 0x4000 a dimmed one. The default font and the platform flag are static state shared by every
// menu, so SetUp and TearDown bracket each test. The last test uses no fixture: it draws real
// fonts into a buffer and measures the gaps between words.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Vtext::setDefaultFont(makeFixedFont(4, 10));
    menu = make<Vmenu>();
    for (const char* item : {"N New game", "R Resume game", "S Sound on"}) {
      menu->addItem(String::literal(item));
    }
    // Gives the items their screen bounds, which the stylus tests rely on; 0x8000 is scale 1 in
    // Q15.
    menu->layout(0, 0, 0x8000);
  }
  void TearDown() override {
    // Parent and child hold each other: a tree is freed only once dismantled.
    menu->removeAllChildren();
    Vtext::setDefaultFont(nullptr);
    // The flag is static, so a value left on would change the items of whichever test runs next.
    Vmenu::pocketPcPlatform = false;
  }
  // The cast holds because addItem makes every child a Vtext; the menu must have a selection, as
  // the handle is dereferenced unchecked.
  std::string selectedText() { return static_cast<Vtext*>(menu->getSelected().get())->getText()->text; }

  Ref<Vmenu> menu;
};

TEST_F(MenuTest, FirstItemSelectedOthersHalf) {
  EXPECT_EQ(selectedText(), "N New game");
  Vsprite* first = menu->getFirstChild().get();
  EXPECT_EQ(first->getOpacity(), 0x8000);
  EXPECT_EQ(first->nextSibling->getOpacity(), 0x4000);
  EXPECT_EQ(first->nextSibling->getTag(), 'R');
  EXPECT_EQ(menu->getHeight(), 30) << "items stack";
}

// Arrow keys are used up and return 0, while the action key returns the tag of the selected item.
// The selection runs through indices 0, 2, 0 and 1 here.
TEST_F(MenuTest, UpAndDownWrap) {
  EXPECT_EQ(menu->handleKey(kKeyUp, 0, 0), 0);
  EXPECT_EQ(selectedText(), "S Sound on") << "Up on the first selects the last";
  EXPECT_EQ(menu->getFirstChild()->getOpacity(), 0x4000);
  EXPECT_EQ(menu->handleKey(kKeyDown, 0, 0), 0);
  EXPECT_EQ(selectedText(), "N New game") << "Down on the last selects the first";
  EXPECT_EQ(menu->handleKey(kKeyDown, 0, 0), 0);
  EXPECT_EQ(menu->selectedIndex(), 1);
  EXPECT_EQ(menu->handleKey(kKeyAction, 0, 0), 'R');
  EXPECT_EQ(menu->handleKey(kKeyLineFeed, 0, 0), 'R') << "Enter typed as a character acts too";
}

// A matching key and an unknown one both come back unchanged, so the return value alone does not
// tell whether the selection moved.
TEST_F(MenuTest, KeysSelectByTagOrComeBackUnchanged) {
  EXPECT_EQ(menu->handleKey('S', 0, 0), 'S');
  EXPECT_EQ(selectedText(), "S Sound on");
  EXPECT_EQ(menu->handleKey('Q', 0, 0), 'Q');
  EXPECT_EQ(selectedText(), "S Sound on") << "an unknown key leaves the selection";
  EXPECT_EQ(menu->handleKey(kKeyNone, 0, 0), 0);

  menu->addItem(String::literal("S Second S"));
  // Moves off the S items first, so that the check below can only pass if selectByTag('S') selects
  // again.
  menu->selectByTag('N');
  menu->selectByTag('S');
  EXPECT_EQ(selectedText(), "S Second S") << "of two items with one tag the last wins";
}

TEST_F(MenuTest, TapSelectsTheItemUnderTheStylus) {
  // Items are 10 pixels high: y 15 lies on the second.
  EXPECT_EQ(menu->handleKey(kKeyAction, 3, 15), 'R');
  EXPECT_EQ(menu->getFirstChild()->getOpacity(), 0x4000);
  // y 25 is level with the third item, so getting 'R' rather than 'S' shows that x counts too.
  EXPECT_EQ(menu->handleKey(kKeyAction, 500, 25), 'R') << "a tap beside the menu acts on the selection";
  EXPECT_EQ(menu->handleKey(kKeyAction, 0, 0), 'R') << "(0, 0) is no tap";
}

TEST_F(MenuTest, SelectIndexBeyondTheEndDimsTheOldItem) {
  menu->selectIndex(2);
  EXPECT_EQ(selectedText(), "S Sound on");
  // An index past the end still dims the current item but picks no new one; getSelected keeps
  // returning it until highlightSelected restores its opacity.
  menu->selectIndex(7);
  EXPECT_EQ(selectedText(), "S Sound on");
  EXPECT_EQ(menu->getSelected()->getOpacity(), 0x4000);
  menu->highlightSelected();
  EXPECT_EQ(menu->getSelected()->getOpacity(), 0x8000);
}

TEST_F(MenuTest, PocketPcDropsTheKeyPrefixButKeepsTheTag) {
  // Only items added from here on are affected. "1 Club" loses its key and space, while "Exit" has
  // no space after its first letter and stays whole.
  Vmenu::pocketPcPlatform = true;
  Ref<Vtext> club = menu->addItem(String::literal("1 Club"));
  Ref<Vtext> plain = menu->addItem(String::literal("Exit"));
  EXPECT_STREQ(club->getText()->text, "Club");
  EXPECT_EQ(club->getTag(), '1');
  EXPECT_STREQ(plain->getText()->text, "Exit");
  EXPECT_EQ(plain->getTag(), 'E');
}

// The game's menu items drawn highlighted (opaque, with the drop shadow)
// in each built font over the menu's blue: between two words at least
// three columns stay clear of ink and shadow, or the words run together.
TEST(BuiltFontMenu, AHighlightedItemKeepsItsWordGaps) {
  std::string saved = device().programFolder();
  device().setProgramFolder(TOLVANE_DATA_DIR);
  const int32_t background = 0x0E7EA8;
  for (const char* name : {"f10.bin", "f13.bin", "f16.bin"}) {
    Ref<Vfont> font = make<Vfont>();
    ASSERT_TRUE(font->load(String::literal(name))) << name;
    Vtext::setDefaultFont(font);
    Ref<Vmenu> menu = make<Vmenu>();
    const char* items[] = {"New game", "Resume game", "Sound off", "Male player", "Female player"};
    for (const char* item : items) menu->addItem(String::literal(item));
    for (int32_t index = 0; index < 5; ++index) {
      menu->selectIndex(index);
      menu->layout(0, 0, 0x8000);
      Vtext* item = static_cast<Vtext*>(menu->getSelected().get());
      ASSERT_EQ(item->getOpacity(), 0x8000);
      // The menu is laid out from (0, 0), so its right and bottom edges are also the size of the
      // buffer.
      const int32_t w = menu->right, h = menu->bottom;
      IntArray pixels(w * h);
      for (int32_t i = 0; i < w * h; ++i) pixels[i] = background;
      item->draw(pixels, w, h, item->left, item->top, item->right, item->bottom);
      auto clear = [&](int32_t x) {
        for (int32_t y = item->top; y < item->bottom; ++y) {
          if ((pixels[y * w + x] & 0xFFFFFF) != background) return false;
        }
        return true;
      };
      int32_t pen = item->left;
      for (const char* c = items[index]; *c; ++c) {
        if (*c == ' ') {
          // The longest clear run from the column before the space to the one after it.
          int32_t longest = 0, run = 0;
          // With the space at pen 20 and 4 wide, this scans columns 19 to 24, so clear columns
          // inside the neighbouring letter cells count towards the gap.
          for (int32_t x = pen - 1; x <= pen + font->charWidth(' '); ++x) {
            run = clear(x) ? run + 1 : 0;
            if (run > longest) longest = run;
          }
          EXPECT_GE(longest, 3) << name << " \"" << items[index] << "\"";
        }
        pen += font->charWidth(*c);
      }
    }
    menu->removeAllChildren();
  }
  Vtext::setDefaultFont(nullptr);
  device().setProgramFolder(saved);
}

}  // namespace
