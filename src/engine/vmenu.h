// vmenu.h -- Vmenu, the engine's menu: stacked text items, one selected, driven by keys and stylus taps.
#pragma once

#include <cstdint>

#include "engine/vsprite.h"
#include "engine/vtext.h"
#include "runtime/string.h"

// Every list of the game is one: the game menu, the club list and the key
// help panels. The selected item is shown at full opacity, the others at
// half; each item's tag is the key code that selects it.
class Vmenu : public Vsprite {
 public:
  static constexpr int32_t kSelectedOpacity = 0x8000;
  static constexpr int32_t kDimmedOpacity = 0x4000;

  // A new text item with the given tag. On a "PocketPC" a key prefix such
  // as the "1 " of "1 Club" is dropped: only a keypad needs it.
  virtual Ref<Vtext> addItem(Ref<String> itemText, int32_t itemTag);
  // The same, tagged with the text's first character (before any prefix is dropped).
  virtual Ref<Vtext> addItem(Ref<String> itemText);
  // Stacks the item below the others; the first item added is selected.
  virtual void addItemSprite(Ref<Vsprite> item);
  virtual void dimSelected();
  virtual Ref<Vsprite> getSelected() { return selected; }
  // Up and Down move the selection (wrapping) and answer 0; Action or Enter
  // answer the selected item's tag; a tap first selects the item under it;
  // any other code selects the item it tags and is answered unchanged.
  virtual int32_t handleKey(int32_t code, int32_t stylusX, int32_t stylusY);
  virtual void selectByTag(int32_t itemTag);
  virtual void highlightSelected();
  // A missing index leaves the old item selected but dimmed.
  virtual void selectIndex(int32_t index);
  virtual int32_t selectedIndex();

  // Set at set-up when the platform is "PocketPC".
  static bool pocketPcPlatform;

  Ref<Vsprite> selected;

 private:
  void select(Vsprite* item);
};
