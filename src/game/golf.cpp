// golf.cpp -- the game object: construction, resize hand-over, the state machine of the game loop, the title state.
#include "game/golf.h"

#include "game/saved_game.h"
#include "runtime/device.h"

namespace {
// The overhead map is 512 pixels across: a Q15 scale of size x 64 fills it to the size.
constexpr int32_t kMapScalePerPixel = 64;
// The title picture's centre line from the top of the screen.
constexpr int32_t kTitleY = 64;
// The power meter's column: its centre three quarters across, 12 pixels to
// each side; its top this far above the bottom edge.
constexpr int32_t kMeterHalfWidth = 12;
constexpr int32_t kMeterAboveBottom = 108;
}  // namespace

Golf::Golf() {
  settings = ByteArray(saved_game::kBytes);
  ballBody = make<Vphob>();
  lastLie = make<Vector>();
  courseLoader = make<Vswf>();
  tmpVector = make<Vector>();
  golferBaseFrame = kMaleBaseFrame;
}

void Golf::setSize(int32_t w, int32_t h) {
  // Start-up's size goes to the game whatever the input source; a later one
  // only when the source lets it through (a recording keeps it for the
  // frame's start, a replay has its own).
  bool sized = packedWidth(pendingSize.load(std::memory_order_acquire)) != 0;
  if (sized && !input().takesWindowSize(w, h)) return;
  askSize(w, h);
}

void Golf::askSize(int32_t w, int32_t h) {
  // Compared with the size last asked for, not with width and height: the
  // game thread may be replacing those at this very moment.
  uint64_t asked = packSize(w, h);
  if (asked == pendingSize.load(std::memory_order_acquire)) return;
  minZoom.store(w > h ? w * kMapScalePerPixel : h * kMapScalePerPixel, std::memory_order_relaxed);
  // Never asked before means never sized: start-up, before the game thread exists.
  bool first = packedWidth(pendingSize.exchange(asked, std::memory_order_acq_rel)) == 0;
  if (first) Viewport::setSize(w, h);
}

bool Golf::applyPendingSize() {
  int32_t heldWidth = 0;
  int32_t heldHeight = 0;
  if (input().heldSize(&heldWidth, &heldHeight)) askSize(heldWidth, heldHeight);
  bool resized = resizeToPending();
  input().frameSized(resized ? width : 0, resized ? height : 0);
  return resized;
}

bool Golf::resizeToPending() {
  uint64_t asked = pendingSize.load(std::memory_order_acquire);
  int32_t w = packedWidth(asked);
  int32_t h = packedHeight(asked);
  if (w == width && h == height) return false;
  // The panels come back when the states that own them show them again, at
  // their places for the new size.
  hidePanel(aimHelp);
  hidePanel(mapHelp);
  hidePanel(gameMenu);
  hidePanel(clubList);
  if (titleSprite) titleSprite->setPosition(w / 2, kTitleY);
  Viewport::setSize(w, h);
  // A running meter stays in sight on a turned phone: it goes on where the
  // new size puts it.
  if (powerMeter && powerMeter->hasParent()) placePowerMeter();
  if (courseView) {
    courseView->setSize(w, h);
    configureCourseView();
  }
  if (mapView) {
    mapView->setScale(w > h ? w * kMapScalePerPixel : h * kMapScalePerPixel);
    clampMapPosition();
    // A map on the screen that the new size's smallest zoom leaves with the
    // ball or the flag off the screen or under a panel is fitted to them again.
    if (mapView->hasParent() && ballSprite && pinSprite && !mapMarkersClear(mapClearTop())) fitMapToBallAndPin();
  }
  return true;
}

void Golf::placePowerMeter() {
  powerMeter->setPosition((width >> 2) + (width >> 1) - kMeterHalfWidth, height - kMeterAboveBottom);
}

void Golf::attachDisplay(Ref<Vdisplay> d) {
  Viewport::attachDisplay(d);
  state = StateTitle;
}

void Golf::run() {
  if (!images) {
    images = make<Vilib>(display, String::literal("golf"), 0);
    setup();
  }
  if (!isRunning()) return;
  while (isRunning()) {
    applyPendingSize();
    // The meter and the ball run by themselves: they hold, neither filling
    // nor flying, while the player is away. The hold takes nothing a
    // recording keeps (no key, no size, no stop seen through the session's
    // isRunning), so a replay, which never holds, stays in step.
    bool runsByItself = state == StateSwingPower || state == StateBallInPlay || state == StateBallOnMap;
    do {
      if (keepAsked.load(std::memory_order_relaxed) && keepAsked.exchange(false)) saveLie();
    } while (runsByItself && Viewport::isRunning() && device().holdWhileAway());
    switch (state) {
      case StateBallInPlay:
        ballInPlayStep();
        break;
      case StateHoleStart:
        startHole();
        if (lieToResume) resumeLie();
        break;
      case StateMapView:
        mapViewStep();
        break;
      case StateAiming:
        aimingStep();
        break;
      case StateTitle:
        titleStep();
        break;
      case StateMenu:
        menuStep();
        break;
      case StateSwingPower:
        stepPowerMeter();
        break;
      case StateSwing:
        swingSequence();
        break;
      case StatePutt:
        puttSequence();
        break;
      case StateBallOnMap:
        ballOnMapStep();
        break;
      case StateWaterDrop:
        waterDropStep();
        break;
      case StateScorecard:
        // Leaving the card goes straight on to the next state: no render, no wait.
        if (scorecardStep()) continue;
        break;
      default:
        break;
    }
    render();
    waitFrame(kFramePeriodMs);
  }
  // However the game was left (Exit, the window closed, a signal, the end
  // of a script), the hole in progress is kept.
  saveLie();
}

void Golf::titleStep() {
  setColour(kSkyTopColour);
  setGradientColour(kSkyBottomColour);
  titleSprite = make<Vsprite>();
  titleSprite->setImage(images, golf_images::kTitle);
  titleSprite->setPosition(width / 2, kTitleY);
  addChild(titleSprite);
  state = StateMenu;
}

void Golf::releaseScene() {
  // Every sprite the game keeps, on the screen or off it (panels, the card,
  // the map and the course view wait between uses).
  keptSprites.dismantleAll();
  dismantle();
}

const char* gameStateName(int32_t state) {
  switch (state) {
    case StateBallInPlay: return "StateBallInPlay";
    case StateHoleStart: return "StateHoleStart";
    case StateMapView: return "StateMapView";
    case StateWaterDrop: return "StateWaterDrop";
    case StateAiming: return "StateAiming";
    case StateTitle: return "StateTitle";
    case StateBallOnMap: return "StateBallOnMap";
    case StateMenu: return "StateMenu";
    case StateScorecard: return "StateScorecard";
    case StateSwingPower: return "StateSwingPower";
    case StateSwing: return "StateSwing";
    case StatePutt: return "StatePutt";
    default: return "";
  }
}
