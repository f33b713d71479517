// vmenu.cpp -- menu items, selection by opacity, and the keys and taps that move it.
#include "engine/vmenu.h"

#include "runtime/keys.h"

// Marks one stacked child as selected by opacity alone. Opacity feeds each sprite's state hash, so
// a new selection is repainted at the next layout with no invalidate call here. Changes go dim,
// replace, highlight, in that order, as dimming acts on whatever is selected at that moment. Keys
// and taps arrive at handleKey, which moves the selection and answers a code; taps are matched
// against bounds that layout must have computed already.
bool Vmenu::pocketPcPlatform = false;

Ref<Vtext> Vmenu::addItem(Ref<String> itemText, int32_t itemTag) {
  Ref<String> shown = itemText;
  if (pocketPcPlatform && itemText->length() >= 2 && itemText->text[1] == ' ') {
    shown = itemText->substring(2);
  }
  Ref<Vtext> item = make<Vtext>(shown);
  item->setTag(itemTag);
  addItemSprite(item);
  return item;
}

Ref<Vtext> Vmenu::addItem(Ref<String> itemText) {
  return addItem(itemText, static_cast<int8_t>(itemText->text[0]));
}

void Vmenu::addItemSprite(Ref<Vsprite> item) {
  if (selected) {
    item->setOpacity(kDimmedOpacity);
  } else {
    selected = item;
  }
  addStacked(item);
}

void Vmenu::dimSelected() {
  if (selected) selected->setOpacity(kDimmedOpacity);
}

void Vmenu::highlightSelected() {
  // With nothing selected the first child takes over, so select(nullptr) picks the first item, or
  // stays at none in an empty menu.
  if (!selected) selected = firstChild;
  if (selected) selected->setOpacity(kSelectedOpacity);
}

void Vmenu::select(Vsprite* item) {
  dimSelected();
  selected = item;
  highlightSelected();
}

void Vmenu::selectByTag(int32_t itemTag) {
  // Every match is visited, so of several items with one tag the last wins.
  for (Vsprite* item = firstChild.get(); item; item = item->nextSibling.get()) {
    if (item->getTag() == itemTag && item != selected.get()) select(item);
  }
}

void Vmenu::selectIndex(int32_t index) {
  dimSelected();
  Vsprite* item = firstChild.get();
  for (int32_t i = 0; item && i < index; ++i) item = item->nextSibling.get();
  if (index >= 0 && item) {
    selected = item;
    highlightSelected();
  }
}

// With no selection the walk runs off the end and the answer is the number of children, not -1.
int32_t Vmenu::selectedIndex() {
  int32_t index = 0;
  for (Vsprite* item = firstChild.get(); item && item != selected.get(); item = item->nextSibling.get()) {
    ++index;
  }
  return index;
}

int32_t Vmenu::handleKey(int32_t code, int32_t stylusX, int32_t stylusY) {
  // Stylus position (0, 0) means a plain key press. A tap that meets no item still falls through
  // and answers the item already selected.
  if (code == kKeyAction && (stylusX != 0 || stylusY != 0) && left <= stylusX && stylusX < right) {
    for (Vsprite* item = firstChild.get(); item; item = item->nextSibling.get()) {
      if (item->top <= stylusY && stylusY < item->bottom) {
        select(item);
        break;
      }
    }
  }
  switch (code) {
    case kKeyUp: {
      Vsprite* previous = nullptr;
      Vsprite* last = nullptr;
      for (Vsprite* item = firstChild.get(); item; item = item->nextSibling.get()) {
        if (item->nextSibling.get() == selected.get()) previous = item;
        last = item;
      }
      // On the first item no previous is found, so of three items Up goes from index 0 to index 2.
      select(previous ? previous : last);
      return 0;
    }
    case kKeyDown: {
      Vsprite* next = selected ? selected->nextSibling.get() : nullptr;
      select(next ? next : firstChild.get());
      return 0;
    }
    case kKeyAction:
    case kKeyLineFeed:
      return selected ? static_cast<int8_t>(selected->getTag()) : 0;
    case kKeyNone:
      return kKeyNone;
    default:
      // Here the first item with the tag wins, unlike selectByTag.
      for (Vsprite* item = firstChild.get(); item; item = item->nextSibling.get()) {
        if (item->getTag() == code) {
          select(item);
          break;
        }
      }
      return code;
  }
}
