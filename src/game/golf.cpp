// golf.cpp -- the game object: resize hand-over, the state machine of the game loop, the title state.
#include "game/golf.h"

namespace {
// The overhead map is 512 pixels across: a Q15 scale of size x 64 fills it to the size.
constexpr int32_t kMapScalePerPixel = 64;
}  // namespace

void Golf::setSize(int32_t w, int32_t h) {
  // Compared with the size last asked for, not with width and height: the
  // game thread may be replacing those at this very moment.
  if (w == pendingWidth.load(std::memory_order_relaxed) && h == pendingHeight.load(std::memory_order_acquire)) return;
  minZoom.store(w > h ? w * kMapScalePerPixel : h * kMapScalePerPixel, std::memory_order_relaxed);
  // Never asked before means never sized: start-up, before the game thread exists.
  bool first = pendingWidth.exchange(w, std::memory_order_relaxed) == 0;
  pendingHeight.store(h, std::memory_order_release);
  if (first) Viewport::setSize(w, h);
}

bool Golf::applyPendingSize() {
  int32_t h = pendingHeight.load(std::memory_order_acquire);
  int32_t w = pendingWidth.load(std::memory_order_relaxed);
  if (w == width && h == height) return false;
  Viewport::setSize(w, h);
  return true;
}

void Golf::attachDisplay(Ref<Vdisplay> d) {
  Viewport::attachDisplay(d);
  state = StateTitle;
}

void Golf::run() {
  if (!isRunning()) return;
  while (isRunning()) {
    applyPendingSize();
    switch (state) {
      case StateTitle:
        titleStep();
        break;
      default:
        break;
    }
    render();
    waitFrame(kFramePeriodMs);
  }
}

void Golf::titleStep() {
  setColour(kTitleTopColour);
  setGradientColour(kTitleBottomColour);
  state = StateMenu;
}
