// menu_screen_test.cpp -- the game menu's texts in each built font over the panel colour, as a screenshot.
#include <gtest/gtest.h>

#include <string>

#include "engine/vfont.h"
#include "engine/viewport.h"
#include "engine/vmenu.h"
#include "engine/vtext.h"
#include "runtime/device.h"
#include "headless/png_writer.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int32_t kPanelColour = static_cast<int32_t>(0x80008080);
const char* const kItems[] = {"New game", "Resume game", "Sound on", "Male player", "Help", "About", "Exit"};

// Returns the largest sum of red, green and blue, from 0 to 765, inside the sprite's rectangle,
// whose right and bottom edges are exclusive. The edges are used as screen coordinates without
// clipping, so the sprite must lie within the 240x320 buffer. An empty rectangle gives 0.
int brightestIn(const IntArray& pixels, const Vsprite& s) {
  int best = 0;
  for (int y = s.top; y < s.bottom; ++y) {
    for (int x = s.left; x < s.right; ++x) {
      int p = pixels[y * kWidth + x];
      int grey = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
      if (grey > best) best = grey;
    }
  }
  return best;
}

// Draws the menu in each font over the title gradient and writes it to
// menu-fonts.png in the test process's own folder (kept after a failure) to look at.
TEST(MenuScreen, EveryFontShowsTheMenuReadably) {
  // The folder and the stack margin are shared by the whole process, so both are remembered and
  // put back at the end.
  std::string savedFolder = device().programFolder();
  device().setProgramFolder(TOLVANE_DATA_DIR);
  int32_t savedMargin = Vsprite::stackMargin;
  Vsprite::stackMargin = 2;
  Vtext::defaultTextColour = static_cast<int32_t>(0xFFFFFFFF);

  Ref<Viewport> screen = make<Viewport>();
  screen->setSize(kWidth, kHeight);
  screen->setColour(static_cast<int32_t>(0xFF005995));
  screen->setGradientColour(static_cast<int32_t>(0xFF3399FF));

  int top = 4;
  Ref<Vmenu> menus[3];
  int m = 0;
  for (const char* name : {"f10.bin", "f13.bin", "f16.bin"}) {
    Ref<Vfont> font = make<Vfont>();
    ASSERT_TRUE(font->load(String::literal(name))) << name;
    // Set before this round's menu is built, so that its texts and its measured size belong to
    // this font.
    Vtext::setDefaultFont(font);
    Ref<Vmenu> menu = make<Vmenu>();
    menu->setColour(kPanelColour);
    for (const char* item : kItems) menu->addItem(String::literal(item));
    // The width is known only once the items are in. A menu 100 wide would start at (240 - 100) /
    // 2 = 70.
    menu->setPosition((kWidth - menu->getWidth()) / 2, top);
    top += menu->getHeight() + 6;
    EXPECT_LE(menu->getWidth(), kWidth) << name;
    screen->addChild(menu);
    menus[m++] = menu;
  }
  EXPECT_LE(top, kHeight) << "the three menus fit one screen";
  screen->render();
  // Written before the brightness checks, so the picture is there to look at when one of them
  // fails.
  EXPECT_TRUE(writePng(scratchPath("menu-fonts.png"), screen->frameBuffer.data, kWidth, kHeight));

  for (Ref<Vmenu>& menu : menus) {
    // A fresh menu has its first item selected, and the siblings after it are the dimmed ones.
    Vsprite* selected = menu->getFirstChild().get();
    int bright = brightestIn(screen->frameBuffer, *selected);
    EXPECT_EQ(bright, 3 * 255) << "the selected item is drawn in full white";
    for (Vsprite* item = selected->nextSibling.get(); item; item = item->nextSibling.get()) {
      EXPECT_LT(brightestIn(screen->frameBuffer, *item), bright) << "dimmed items are darker";
      // The bar is 480. The gradient's brightest colour sums to 0x33 + 0x99 + 0xFF = 459, so the
      // background alone cannot pass for text.
      EXPECT_GT(brightestIn(screen->frameBuffer, *item), 3 * 0xA0) << "and still readable";
    }
    menu->removeAllChildren();
  }
  screen->removeAllChildren();
  // The default font outlives the test's own handles, so it is cleared to keep the last font from
  // carrying over into other tests.
  Vtext::setDefaultFont(nullptr);
  Vsprite::stackMargin = savedMargin;
  device().setProgramFolder(savedFolder);
}

}  // namespace
