// map_view.cpp -- the overhead map: opened from the aiming screen, fitted to ball and pin, panned, zoomed and left.
#include "game/golf.h"

namespace {
// A margin of 32 map pixels round ball and pin.
constexpr Fixed kFitMargin = 0x100000;
// At most 2 screen pixels per map pixel when fitted.
constexpr Fixed kMaxFitScale = 0x10000;
// Panning moves the map 32 screen pixels.
constexpr Fixed kPanStep = 0x100000;
constexpr Fixed kZoomInLimit = 0x40000;
constexpr Fixed kZoomOutLimit = 0x1000;
constexpr Fixed kZoomIn = 0xC000;   // x 1.5
constexpr Fixed kZoomOut = 21845;   // x 2/3
constexpr int32_t kMapSideShift = 9;  // 512 map pixels

// Keeps one axis of the map on the screen of size screenFixed (Q15 pixels):
// a map as wide as the screen or wider covers it edge to edge; a narrower
// one (2.0 at most fills 1024 pixels, less than the largest screens) is
// centred wherever it was.
Fixed clampAxis(Fixed pos, Fixed side, Fixed screenFixed) {
  if (side < screenFixed) return (screenFixed - side) >> 1;
  if (pos > 0) return 0;
  if (pos + side < screenFixed) return screenFixed - side;
  return pos;
}
}  // namespace

void Golf::openMap(int32_t newState) {
  state = newState;
  mapBall->setPositionFixed(ballSprite->getWorldX(), ballSprite->getWorldZ());
  courseView->removeFromParent();
  addChild(mapView);
  fitMapToBallAndPin();
  if (!overlaysHidden && newState == StateMapView) {
    mapHelp->selectByTag(kKeyMenu);
    showPanel(mapHelp);
  }
  waitFrame(0);
}

void Golf::fitMapToBallAndPin() {
  Fixed bx = ballSprite->getWorldX();
  Fixed bz = ballSprite->getWorldZ();
  Fixed px = pinSprite->getWorldX();
  Fixed pz = pinSprite->getWorldZ();
  Fixed left = (bx < px ? bx : px) - kFitMargin;
  Fixed right = (bx > px ? bx : px) + kFitMargin;
  Fixed top = (bz < pz ? bz : pz) - kFitMargin;
  Fixed bottom = (bz > pz ? bz : pz) + kFitMargin;
  Fixed extentX = right - left;
  Fixed extentZ = bottom - top;
  // The margins keep both extents at least 64 map pixels: no division by 0.
  Fixed s = extentX > extentZ ? (width << kFixedShift) / (extentX >> kFixedShift) : (height << kFixedShift) / (extentZ >> kFixedShift);
  Fixed least = minZoom.load(std::memory_order_relaxed);
  if (s < least) s = least;
  if (s > kMaxFitScale) s = kMaxFitScale;
  Fixed cx = (left + right) >> 1;
  Fixed cz = (top + bottom) >> 1;
  mapView->setPosition(width / 2 - (fixedMul(cx, s) >> kFixedShift), height / 2 - (fixedMul(cz, s) >> kFixedShift));
  mapView->setScale(s);
  clampMapPosition();
}

void Golf::clampMapPosition() {
  Fixed side = mapView->getScale() << kMapSideShift;
  mapView->setPositionFixed(clampAxis(mapView->getX(), side, width << kFixedShift),
                            clampAxis(mapView->getY(), side, height << kFixedShift));
}

void Golf::zoomMap(Fixed factor) {
  Fixed s = mapView->getScale();
  int32_t inv = fixedReciprocal(s);
  Fixed x = mapView->getX();
  Fixed y = mapView->getY();
  Fixed scaled = fixedMul(s, factor);
  Fixed least = minZoom.load(std::memory_order_relaxed);
  if (scaled < least) scaled = least;
  mapView->setScale(scaled);
  Fixed ox = fixedMul(inv * (width / 2 - (x >> kFixedShift)), scaled);
  Fixed oy = fixedMul(inv * (height / 2 - (y >> kFixedShift)), scaled);
  mapView->setPositionFixed(width * 0x4000 - ox, height * 0x4000 - oy);
  clampMapPosition();
}

void Golf::mapViewStep() {
  updateWind();
  for (;;) {
    int32_t code = nextKey();
    if (!overlaysHidden) {
      if (!mapHelp->hasParent()) {
        mapHelp->selectByTag(kKeyMenu);
        showPanel(mapHelp);
      }
      code = menuKey(mapHelp, code);
      if (code == kKeyMenu) {
        hidePanel(mapHelp);
      } else if (code == kKeySecondSoft || code == kKeyHelpToggle) {
        overlaysHidden = 1;
        hidePanel(mapHelp);
        code = kKeyNone;
      }
    }
    if (code == kKeyNone) return;
    Fixed s = mapView->getScale();
    switch (code) {
      case kKeyLeft:
      case kKeypadLeft:
        mapView->moveBy(kPanStep, 0);
        clampMapPosition();
        break;
      case kKeyRight:
      case kKeypadRight:
        mapView->moveBy(-kPanStep, 0);
        clampMapPosition();
        break;
      case kKeyUp:
      case kKeypadUp:
        mapView->moveBy(0, kPanStep);
        clampMapPosition();
        break;
      case kKeyDown:
      case kKeypadDown:
        mapView->moveBy(0, -kPanStep);
        clampMapPosition();
        break;
      case kKeyZoomIn:
        if (s < kZoomInLimit) zoomMap(kZoomIn);
        break;
      case kKeyZoomOut:
        if (s > kZoomOutLimit) zoomMap(kZoomOut);
        break;
      case kKeySecondSoft:
      case kKeyHelpToggle:
        overlaysHidden = 0;
        showPanel(mapHelp);
        break;
      default:
        state = StateAiming;
        leaveMap();
        return;
    }
  }
}

void Golf::closeMap() {
  hidePanel(mapHelp);
  mapView->removeFromParent();
}

void Golf::leaveMap() {
  // The "Out of bounds" message is read on the map and goes with it.
  if (messageText) {
    messageText->removeFromParent();
    messageText = nullptr;
  }
  closeMap();
  addChild(courseView);
  wipeLeftToRight();
  if (!overlaysHidden) showPanel(aimHelp);
  flushKeys();
}
