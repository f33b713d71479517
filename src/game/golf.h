// golf.h -- Golf: the game object, root viewport of the scene, and its game loop.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/vdisplay.h"
#include "engine/viewport.h"

// The game states; only these are ever set.
enum GameState : int32_t {
  StateBallInPlay = 0,
  StateHoleStart = 2,
  StateMapView = 4,
  StateWaterDrop = 5,
  StateAiming = 6,
  StateTitle = 7,
  StateBallOnMap = 8,
  StateMenu = 9,
  StateScorecard = 10,
  StateSwingPower = 11,
  StateSwing = 12,
  StatePutt = 13,
};

// One instance exists, made at start-up. The window thread calls only
// setSize and the viewport's input operations; run() and everything it
// calls execute on the game thread.
class Golf : public Viewport {
 public:
  static constexpr int32_t kFramePeriodMs = 16;
  static constexpr int32_t kTitleTopColour = static_cast<int32_t>(0xFF005995);
  static constexpr int32_t kTitleBottomColour = static_cast<int32_t>(0xFF3399FF);

  // Called on the window thread: records the size for the next frame. Only
  // the very first size (start-up, before the game thread exists) is applied
  // at once.
  void setSize(int32_t w, int32_t h) override;
  // Attaches the display and enters the title state.
  void attachDisplay(Ref<Vdisplay> d) override;
  // The game thread's body: one state step, a redraw and a paced wait per frame.
  void run() override;
  // The game thread's half of a resize, first thing in every frame; true
  // when it resized.
  bool applyPendingSize();

  int32_t state = 0;
  // Written by the window thread, read at the start of the next frame.
  std::atomic<int32_t> pendingWidth{0};
  std::atomic<int32_t> pendingHeight{0};
  // Q15 scale at which the 512-pixel overhead map fills the larger side.
  std::atomic<int32_t> minZoom{0};

 private:
  void titleStep();
};
